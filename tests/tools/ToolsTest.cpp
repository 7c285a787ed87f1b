// The build-time tools as the build runs them: the headers they write from small fixtures, and the
// mistakes in the assets that must stop the build.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A scratch folder per test, removed after it.
class Tools : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test binaries running at the same time apart, and the test name
    // separates the tests within one process.
    dir = fs::temp_directory_path() / ("karv_tools_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a run that died before TearDown may have left files here.
    // The checks that no header was written need an empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // A failed ASSERT leaves only the test body, so this runs after failures too; what a test needs
  // to show must go into its failure message.
  void TearDown() override { fs::remove_all(dir); }

  // Runs the tool without a shell; answers its exit status and keeps what it wrote on stderr.
  int Run(const std::string& tool, const std::vector<std::string>& args) {
    // Every run reopens this one file with "w", so it holds the output of the latest run only.
    const fs::path errFile = dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The pointers refer to the child's own copy of the caller's strings, which lasts until
      // execv replaces the process. The const_cast is there because execv takes char* const[].
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      // The child must leave through _exit: returning would carry on the test run in a second
      // process, and exit would flush stdio buffers copied from the parent. 126 and 127 stay clear
      // of the 0, 1 and 2 the tests expect from the tools.
      if (!std::freopen(errFile.c_str(), "w", stderr)) ::_exit(126);
      ::execv(tool.c_str(), argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Read only after waitpid, when the child has finished writing.
    errors = Read(errFile);
    // A tool killed by a signal gives -1, which matches none of the expected statuses, so a crash
    // cannot pass for a reported error.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A file that cannot be opened reads as an empty string, so a header that was not written shows
  // up as a failed find.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // tool is started on it. Folders within the name must already exist.
    std::ofstream(dir / name) << text;
    return dir / name;
  }

  fs::path dir;
  // Replaced by every Run, so check it before the next one. In an assertion the streamed message
  // is built after Run has returned and shows that run's output.
  std::string errors;
};

const std::string DATA = TOOLS_DATA;

TEST_F(Tools, ObjectPathsWritesOneTablePerSceneWithFirstPathsAndTemplatesExpanded) {
  const std::string out = (dir / "Paths.h").string();
  ASSERT_EQ(Run(OBJECTPATHS_TOOL, {"--out", out, "--assets", DATA + "/objectpaths",
                                   DATA + "/objectpaths/faces/Shelf.xml", DATA + "/objectpaths/faces/Box.xml"}),
            0)
      << errors;
  const std::string header = Read(out);
  // The lines are searched for separately, so their order is not checked, except that the last one
  // fixes the order of the structs to that of the arguments.
  for (const char* line : {
           "struct NMShelf {",
           "static constexpr const char* base = \"Base\";",
           "static constexpr const char* boxRect = \"BoxRect\";",
           // The first "Image" only: the drawer's has no constant of its own, but is in ALL.
           "static constexpr const char* image = \"BoxRect/Image\";",
           // An instance keeps its own name and brings the template's children.
           "static constexpr const char* boxOpened = \"BoxOpened\";",
           "static constexpr const char* key = \"BoxOpened/Key\";",
           // A C++ keyword or a leading digit is made a name.
           "static constexpr const char* class_ = \"class\";",
           "\"DrawerRect/Image\"",
           "struct NMBox {",
           "static constexpr const char* _2Dots = \"2Dots\";",
           "#define OBJECT_PATH_TABLES(X) X(NMShelf) X(NMBox)",
       })
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
  // Visit skips a name already in seenNames before it reaches the loop that appends "_". Without
  // that skip the drawer's Image would come out as `image_`.
  EXPECT_EQ(header.find("image_ ="), std::string::npos) << header;

  // Unchanged input leaves the file untouched, so nothing that includes it is rebuilt.
  const auto written = fs::last_write_time(out);
  // Moved back an hour so that a rewrite shows even where file times are coarse or both runs fall
  // in the same instant.
  fs::last_write_time(out, written - std::chrono::hours(1));
  ASSERT_EQ(Run(OBJECTPATHS_TOOL, {"--out", out, "--assets", DATA + "/objectpaths",
                                   DATA + "/objectpaths/faces/Shelf.xml", DATA + "/objectpaths/faces/Box.xml"}),
            0);
  EXPECT_EQ(fs::last_write_time(out), written - std::chrono::hours(1));
}

TEST_F(Tools, ObjectPathsStopsOnAMissingTemplateOrABrokenScene) {
  // Two objects are opened and neither is closed, so the scene fails in main, before Walk is
  // called.
  const fs::path broken = Write("Broken.xml", "<object name=\"Broken\"><object name=\"Base\">");
  // This scene parses; it fails later, when LoadTemplate has looked through the asset folders.
  const fs::path missing =
      Write("Missing.xml", "<object name=\"Missing\"><instance template=\"templates/None.xml\"/></object>");
  const std::string out = (dir / "Paths.h").string();
  EXPECT_EQ(Run(OBJECTPATHS_TOOL, {"--out", out, "--assets", DATA + "/objectpaths", broken.string()}), 1);
  EXPECT_NE(errors.find("Broken.xml: not well-formed XML"), std::string::npos) << errors;
  EXPECT_EQ(Run(OBJECTPATHS_TOOL, {"--out", out, "--assets", DATA + "/objectpaths", missing.string()}), 1);
  EXPECT_NE(errors.find("templates/None.xml is in none of the asset folders"), std::string::npos) << errors;
  // main returns on any failure before it opens the output, so neither run may leave a header.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Tools, RoomNamesWritesMessageKeysAndSoundNames) {
  const std::string keys = (dir / "MessageKey.h").string(), sounds = (dir / "Sounds.h").string();
  ASSERT_EQ(Run(ROOMNAMES_TOOL,
                {"--messages", DATA + "/roomnames/messages.xml", "--message-keys", keys, "--sounds",
                 DATA + "/roomnames/sounds", "--clips", DATA + "/roomnames/clips.xml", "--sound-names", sounds}),
            0)
      << errors;
  const std::string keyHeader = Read(keys), soundHeader = Read(sounds);
  EXPECT_NE(keyHeader.find("static constexpr const char* first = \"first\";"), std::string::npos) << keyHeader;
  // The dot becomes "_" in the constant only; the value keeps the key as the messages file spells
  // it.
  EXPECT_NE(keyHeader.find("static constexpr const char* sub_room_white_hint = \"sub_room_white.hint\";"),
            std::string::npos);
  EXPECT_NE(keyHeader.find("ALL[] = {\"first\", \"sub_room_white.hint\"}"), std::string::npos) << keyHeader;
  EXPECT_NE(soundHeader.find("static constexpr const char* Click = \"Click\";"), std::string::npos) << soundHeader;
  EXPECT_NE(soundHeader.find("ALL[] = {\"Click\", \"Get\"}"), std::string::npos) << soundHeader;
}

// A room's sounds join the framework's (one of the same name replaces it), and its tables go into the
// room's namespace.
TEST_F(Tools, RoomNamesJoinsTheRoomsSoundFoldersInTheRoomsNamespace) {
  // Write creates no folders.
  fs::create_directories(dir / "room_sounds");
  Write("room_sounds/Get.wav", "");
  Write("room_sounds/Door.wav", "");
  const fs::path clips = Write("clips.xml", "<SoundManager clips=\"Click; Door; Get\"/>");
  const std::string keys = (dir / "MessageKey.h").string(), sounds = (dir / "Sounds.h").string();
  // The order matters: the erase below picks out the second --sounds pair by its position.
  const std::vector<std::string> args = {"--namespace",    "Attic",
                                         "--messages",     DATA + "/roomnames/messages.xml",
                                         "--message-keys", keys,
                                         "--sounds",       DATA + "/roomnames/sounds",
                                         "--sounds",       (dir / "room_sounds").string(),
                                         "--clips",        clips.string(),
                                         "--sound-names",  sounds};
  ASSERT_EQ(Run(ROOMNAMES_TOOL, args), 0) << errors;
  for (const std::string& header : {Read(keys), Read(sounds)}) {
    EXPECT_NE(header.find("namespace Attic {\n\nstruct "), std::string::npos) << header;
    // The first "};" closes the ALL array, the second the struct.
    EXPECT_NE(header.find("};\n};\n\n}  // namespace Attic\n"), std::string::npos) << header;
  }
  EXPECT_NE(Read(sounds).find("ALL[] = {\"Click\", \"Door\", \"Get\"}"), std::string::npos) << Read(sounds);

  // Without the room's folder, its sound is a clip without a file.
  std::vector<std::string> frameworkOnly = args;
  // Elements 8 and 9 are the second --sounds and its folder; the end, 10, is exclusive and stays.
  // The clips list still names Door.
  frameworkOnly.erase(frameworkOnly.begin() + 8, frameworkOnly.begin() + 10);
  EXPECT_EQ(Run(ROOMNAMES_TOOL, frameworkOnly), 1);
  EXPECT_NE(errors.find("the clip Door has no sound file"), std::string::npos) << errors;
  // Status 2 marks a bad argument, 1 bad assets. With no shell to split it, "no room" arrives as
  // one argument.
  EXPECT_EQ(
      Run(ROOMNAMES_TOOL, {"--namespace", "no room", "--sounds", DATA + "/roomnames/sounds", "--sound-names", sounds}),
      2);
  EXPECT_NE(errors.find("the namespace must be a C++ name, not no room"), std::string::npos) << errors;
}

TEST_F(Tools, RoomNamesStopsTheBuildOnAssetsThatContradictEachOther) {
  struct Case {
    const char* what;
    std::string messages;  // "" keeps the fixture's
    // Empty selects the fixture's clips.xml. The messages are written out as given, so a row about
    // clips passes `ok`.
    std::string clips;
    const char* error;
  };
  const std::string ok = Read(DATA + "/roomnames/messages.xml");
  const Case cases[] = {
      {"repeated key",
       "<m>\n<message key=\"a\"><ja>1</ja><en>1</en></message>\n<message key=\"a\"><ja>2</ja><en>2</en></message></m>",
       "", "messages.xml:3: the key \"a\" is repeated"},
      {"same constant",
       "<m><message key=\"a.b\"><ja>1</ja><en>1</en></message><message key=\"a_b\"><ja>2</ja><en>2</en></message></m>",
       "", "the key \"a_b\" makes the same constant as \"a.b\""},
      {"English missing", "<m><message key=\"a\"><ja>1</ja></message></m>", "", "the message \"a\" has no <en> text"},
      {"Japanese blank", "<m><message key=\"a\"><ja>  </ja><en>1</en></message></m>", "",
       "the message \"a\" has no <ja> text"},
      {"no key", "<m><message><ja>1</ja><en>1</en></message></m>", "", "a message without a key"},
      {"not a name", "<m><message key=\"a-b\"><ja>1</ja><en>1</en></message></m>", "", "makes no C++ name"},
      {"broken", "<m><message key=\"a\">", "", "not well-formed XML"},
      {"clip without file", ok, "<SoundManager clips=\"Click; Get; Door\"/>", "the clip Door has no sound file"},
      {"file without clip", ok, "<SoundManager clips=\"Click\"/>", "the sound file Get is missing from the clips list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path messages = Write("messages.xml", c.messages);
    const fs::path clips = c.clips.empty() ? fs::path(DATA + "/roomnames/clips.xml") : Write("clips.xml", c.clips);
    const std::string keys = (dir / "MessageKey.h").string();
    EXPECT_EQ(Run(ROOMNAMES_TOOL,
                  {"--messages", messages.string(), "--message-keys", keys, "--sounds", DATA + "/roomnames/sounds",
                   "--clips", clips.string(), "--sound-names", (dir / "Sounds.h").string()}),
              1);
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    // The clip rows have valid messages, so this also checks that no key header is written when
    // only the sounds are wrong.
    EXPECT_FALSE(fs::exists(keys));
  }
}

}  // namespace
