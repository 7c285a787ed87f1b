/*
 * Drives the Preferences store through real files: values by kind, the save and backup cycle,
 * damaged or unreadable stores, batched saves and a process killed while saving. Preferences is
 * one store reached through static functions, so opening the same path again stands for a restart:
 * it drops what is in memory and shows what reached the disk. LogCapture holds the log lines that
 * tell a recovery from an error. Checks that give up rights, set a limit or might block run under
 * InChild, where a nonzero result names the check that failed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoreContents.h"
#include "engine/testing/InChild.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so tests that
// care whether it is there ask fs::exists.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The folder must be there already, as a stream creates the file but not its parents. Binary mode
// and truncation make the file hold exactly the given bytes.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Looks at file names only and does not go into subfolders. The order is whatever the directory
// yields, so callers count the result or index it only when it holds one entry.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
  }
  return out;
}

// Gives a test its own folder and a store path inside it. The "game" folder of that path is not
// made here: either Open() creates it, or a test that plants files first does.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal. If it fails, the fatal assertion keeps the test body from running.
    char tmpl[] = "/tmp/prefs-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = (dir / "game" / "prefs.json").string();
  }
  void TearDown() override {
    // The store outlives the fixture, so it is moved off the file before the folder goes.
    Preferences::OpenInMemory();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup still reaches the line
    // that turns the echo back on.
    fs::remove_all(dir, ec);
    Log::SetEcho(true);
  }
  fs::path dir;
  std::string path;
};

TEST_F(PrefsTest, ValuesByKeyKeepTheirKind) {
  Preferences::OpenInMemory();
  EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
  EXPECT_EQ(Preferences::GetString("missing", "x"), "x");
  // Asking with a fallback, as above, must not create the key.
  EXPECT_FALSE(Preferences::HasKey("missing"));

  Preferences::SetInt("DoorOpened", 1);
  Preferences::SetString("current_face", "Door");
  EXPECT_EQ(Preferences::GetInt("DoorOpened"), 1);
  EXPECT_EQ(Preferences::GetString("current_face"), "Door");
  // Read as the other kind: the fallback.
  EXPECT_EQ(Preferences::GetString("DoorOpened", "none"), "none");
  EXPECT_EQ(Preferences::GetInt("current_face", -1), -1);
  EXPECT_TRUE(Preferences::HasInt("DoorOpened"));
  EXPECT_FALSE(Preferences::HasString("DoorOpened"));

  // Setting the other kind replaces the value.
  Preferences::SetString("DoorOpened", "yes");
  EXPECT_FALSE(Preferences::HasInt("DoorOpened"));
  EXPECT_EQ(Preferences::GetString("DoorOpened"), "yes");
  // The comparison depends on order, and "DoorOpened" must appear once although it held an integer
  // and then a text.
  EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"DoorOpened", "current_face"}));

  Preferences::DeleteKey("DoorOpened");
  EXPECT_FALSE(Preferences::HasKey("DoorOpened"));
  Preferences::SetInt("a", 1);
  Preferences::DeleteAll();
  EXPECT_TRUE(Preferences::Keys().empty());

  // In memory: flushes are counted, nothing is written.
  Preferences::Save();
  EXPECT_EQ(Preferences::SaveCount(), 1);
  EXPECT_EQ(Preferences::WriteCount(), 0);
  EXPECT_EQ(Preferences::Path(), "");
  EXPECT_FALSE(Preferences::IsPersistent());
}

TEST_F(PrefsTest, SavedValuesComeBackAndThePreviousGenerationIsTheBackup) {
  Preferences::Open(path);
  EXPECT_TRUE(Preferences::IsPersistent());
  Preferences::SetInt("gen", 1);
  Preferences::SetInt("max", INT_MAX);
  Preferences::SetInt("min", INT_MIN);
  // The empty string is a key like any other and must survive the file too.
  Preferences::SetInt("", 5);
  Preferences::SetInt("item \"quoted\"\\_number", 2);
  // Quotes, backslash, newline, tab and raw control bytes all need escaping in JSON, so this text
  // checks the writer and the reader against each other.
  Preferences::SetString("言語", "日本語 \"quoted\"\n\ttab\\\x01\x1f\r");
  Preferences::SetString("empty", "");
  Preferences::Save();
  EXPECT_TRUE(fs::exists(path));
  // The temporary file must be gone after a save.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  Preferences::SetInt("gen", 2);
  Preferences::Save();
  EXPECT_EQ(Preferences::WriteCount(), 2);

  Preferences::Open(path);
  EXPECT_EQ(Preferences::GetInt("gen"), 2);
  EXPECT_EQ(Preferences::GetInt("max"), INT_MAX);
  EXPECT_EQ(Preferences::GetInt("min"), INT_MIN);
  EXPECT_EQ(Preferences::GetInt("", 0), 5);
  EXPECT_EQ(Preferences::GetInt("item \"quoted\"\\_number"), 2);
  EXPECT_EQ(Preferences::GetString("言語"), "日本語 \"quoted\"\n\ttab\\\x01\x1f\r");
  EXPECT_TRUE(Preferences::HasString("empty"));
  // Five integers (gen, max, min, the empty key and the item) and two texts.
  EXPECT_EQ(Preferences::Keys().size(), 7u);

  // The backup is a complete store of its own. The second save left generation 1 there while
  // generation 2 took the main name.
  Preferences::Open(Preferences::BackupPath());
  EXPECT_EQ(Preferences::GetInt("gen"), 1);
}

TEST_F(PrefsTest, SaveWithoutChangeDoesNotWriteAndUnsavedValuesAreNotKept) {
  Preferences::Open(path);
  Preferences::SetInt("a", 1);
  Preferences::Save();
  Preferences::SetInt("a", 1);  // same value
  Preferences::Save();
  // Both calls count as saves, but the second found nothing changed, so only one write follows.
  EXPECT_EQ(Preferences::SaveCount(), 2);
  EXPECT_EQ(Preferences::WriteCount(), 1);
  Preferences::SetInt("b", 2);  // never saved
  Preferences::Open(path);
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(PrefsTest, TextsThatAreNotUtf8AreStoredWithBytesReplaced) {
  LogCapture log;
  Preferences::Open(path);
  // \xc3 opens a two-byte sequence, but "(" cannot continue it. Only the \xc3 is replaced, by the
  // three bytes EF BF BD of U+FFFD, and "(b" stays.
  Preferences::SetString("bad\xff", "a\xc3(b");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not UTF-8"));
  EXPECT_EQ(Preferences::GetString("bad\xff"), "a\xEF\xBF\xBD(b");  // found under the same key
  Preferences::SetInt("n\xfe", 3);
  EXPECT_EQ(Preferences::GetInt("n\xfe"), 3);
  Preferences::Save();
  Preferences::Open(path);
  // The file holds the replaced form of the key, so that spelling finds it. The raw "n\xfe" below
  // still works after reloading because lookups replace bytes in the same way as setters.
  EXPECT_EQ(Preferences::GetString("bad\xEF\xBF\xBD"), "a\xEF\xBF\xBD(b");
  EXPECT_EQ(Preferences::GetInt("n\xfe"), 3);
  Preferences::DeleteKey("n\xfe");
  EXPECT_FALSE(Preferences::HasKey("n\xfe"));
}

struct DamageCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string content;
  const char* reason;  // a fragment of the logged line
};

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamageTest, DamagedStoreIsSetAsideLoggedAndTheBackupLoaded) {
  const DamageCase& c = GetParam();
  for (bool withBackup : {true, false}) {
    SCOPED_TRACE(withBackup ? "with a sound backup" : "without a backup");
    // Both turns share one fixture folder. Without this the second would find the first one's
    // backup and set-aside copy, and neither the empty store nor the single copy would hold.
    fs::remove_all(dir / "game");
    fs::create_directories(dir / "game");
    if (withBackup) WriteFile(path + ".bak", R"({"ints":{"gen":41},"strings":{"face":"Desk"}})");
    WriteFile(path, c.content);

    LogCapture log;
    Preferences::Open(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << log.Dump();
    const auto aside = DamagedCopies(dir / "game");
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), c.content);
    EXPECT_TRUE(log.Contains(LogLevel::Error, aside[0].string())) << log.Dump();
    // Set aside means moved: the damaged text no longer sits under the store's name.
    EXPECT_FALSE(fs::exists(path));
    if (withBackup) {
      EXPECT_EQ(Preferences::GetInt("gen"), 41);
      EXPECT_EQ(Preferences::GetString("face"), "Desk");
    } else {
      EXPECT_TRUE(Preferences::Keys().empty());
    }
    // The next save writes a sound store again and leaves the damaged copy alone.
    Preferences::SetInt("gen", 42);
    Preferences::Save();
    Preferences::Open(path);
    EXPECT_EQ(Preferences::GetInt("gen"), 42);
    // Still one copy, so the reopening just above found a sound store and set nothing more aside.
    EXPECT_EQ(DamagedCopies(dir / "game").size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamageTest,
    ::testing::Values(
        DamageCase{"Garbage", "\x01\x02 not json", "parse error"},
        DamageCase{"Truncated", R"({"ints":{"gen":4)", "parse error"}, DamageCase{"Empty", "", "parse error"},
        DamageCase{"TopLevelArray", "[1,2]", "top level"},
        DamageCase{"TextWhereIntegerBelongs", R"({"ints":{"gen":"4"}})", "\"gen\" is not a 32-bit integer"},
        DamageCase{"FractionalInteger", R"({"ints":{"gen":1.5}})", "not a 32-bit integer"},
        DamageCase{"IntegerTooLarge", R"({"ints":{"gen":4294967296}})", "not a 32-bit integer"},
        DamageCase{"NumberOutOfRange", "{\n\"ints\": {\"gen\": 1e400}}", "line 2: "},
        DamageCase{"IntegerWhereTextBelongs", R"({"strings":{"face":3}})", "\"face\" is not a text"},
        DamageCase{"KeyOfBothKinds", R"({"ints":{"k":1},"strings":{"k":"v"}})", "both an integer and a text"},
        DamageCase{"IntsNotAnObject", R"({"ints":[1]})", "\"ints\" is not an object"},
        DamageCase{"HostileNesting", std::string(100000, '[') + std::string(100000, ']'), "nests too deeply"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, HugeFileIsRefusedWithoutReadingIt) {
  fs::create_directories(dir / "game");
  {
    // The inner scope closes the stream, so the file has its full size before Open() looks at it:
    // 64 MiB plus the one byte.
    std::ofstream out(path, std::ios::binary);
    out.seekp(64 * 1024 * 1024);
    out.put('x');  // a sparse file: large, cheap to make
  }
  LogCapture log;
  Preferences::Open(path);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "too large")) << log.Dump();
  EXPECT_TRUE(Preferences::Keys().empty());
  EXPECT_EQ(DamagedCopies(dir / "game").size(), 1u);
}

TEST_F(PrefsTest, MissingStoreWithBackupLoadsTheBackup) {
  // What a kill between the two renames of a save leaves behind.
  fs::create_directories(dir / "game");
  WriteFile(path + ".bak", R"({"ints":{"gen":9}})");
  LogCapture log;
  Preferences::Open(path);
  EXPECT_EQ(Preferences::GetInt("gen"), 9);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "backup")) << log.Dump();
  // Falling back to the backup is worth a warning here, not an error, since no data was found
  // damaged.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // No value was set since Open(), yet this save must write: values taken from the backup count as
  // not yet stored.
  Preferences::Save();  // the recovered values become the store again
  EXPECT_TRUE(fs::exists(path));
  // There was no main file to turn into a backup, so the old backup must stay as it was.
  EXPECT_EQ(ReadFile(path + ".bak"), R"({"ints":{"gen":9}})");
}

TEST_F(PrefsTest, DamagedStoreAndBackupAreBothSetAside) {
  fs::create_directories(dir / "game");
  WriteFile(path, "{broken");
  WriteFile(path + ".bak", R"({"ints":{"gen":"x"}})");
  LogCapture log;
  Preferences::Open(path);
  EXPECT_TRUE(Preferences::Keys().empty());
  // One copy for the store and one for the backup, which is judged as strictly as the store.
  EXPECT_EQ(DamagedCopies(dir / "game").size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, path + ".bak")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "start empty")) << log.Dump();
}

TEST_F(PrefsTest, FreshInstallationIsEmptyAndQuiet) {
  LogCapture log;
  Preferences::Open(path);
  EXPECT_TRUE(fs::is_directory(dir / "game"));
  EXPECT_TRUE(Preferences::Keys().empty());
  // Neither store nor backup is the normal first start, so not even a warning may appear.
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(PrefsTest, UnwritableFolderIsLoggedAndPlayGoesOnInMemory) {
  // A regular file in the middle of the path makes creating the folder fail for root as well,
  // which taking away permissions would not.
  WriteFile(dir / "blocker", "a file where the folder should be");
  const std::string blocked = (dir / "blocker" / "game" / "prefs.json").string();
  LogCapture log;
  Preferences::Open(blocked);
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "blocker").string())) << log.Dump();
  EXPECT_FALSE(Preferences::IsPersistent());
  Preferences::SetInt("gen", 3);
  Preferences::Save();
  Preferences::SetInt("gen", 4);
  Preferences::Save();
  EXPECT_EQ(Preferences::GetInt("gen"), 4);
  EXPECT_EQ(Preferences::WriteCount(), 0);
  // One error for the folder, not one per save.
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
}

TEST_F(PrefsTest, FolderRemovedWhilePlayingIsMadeAgain) {
  Preferences::Open(path);
  Preferences::SetInt("gen", 1);
  Preferences::Save();
  // Takes the store and its backup along with the folder, so the next save has to rebuild the path
  // before it can write.
  fs::remove_all(dir / "game");
  Preferences::SetInt("gen", 2);
  Preferences::Save();
  Preferences::Open(path);
  EXPECT_EQ(Preferences::GetInt("gen"), 2);
}

TEST_F(PrefsTest, DefaultPathFollowsDataDirThenXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // setenv may invalidate what getenv returned, so the values are copied first. Afterwards the old
  // pointers serve only to tell a variable that was unset from one that was empty.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  // A data folder given by the caller wins, whatever the environment holds.
  EXPECT_EQ(Preferences::DefaultPath("paint", "/d"), "/d/paint/prefs.json");
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(Preferences::DefaultPath("paint"), "/xdg/paint/prefs.json");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(Preferences::DefaultPath("paint"), "/home/p/.local/share/paint/prefs.json");
  // An id cannot climb out of the data folder.
  EXPECT_EQ(Preferences::DefaultPath("../x", "/d"), "/d/.._x/prefs.json");
  // With no slash to replace, ".." would still name the parent folder, so a fixed name takes its
  // place.
  EXPECT_EQ(Preferences::DefaultPath("..", "/d"), "/d/game/prefs.json");

  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

// A child saves generation after generation as fast as it can and is killed at a random moment;
// whatever the moment, a fresh Open() finds one whole generation, no older than the last one the
// child reported finished.
TEST_F(PrefsTest, KillDuringSaveLoopLeavesALoadableStore) {
  // All these integers and the text carry the same generation number, so a store mixed from two
  // saves would show.
  constexpr int KEYS = 50;
  // A fixed seed repeats the numbers of saves waited for; the exact moment of each kill still
  // varies.
  std::mt19937 random(12345);
  int lastSeen = 0;
  for (int round = 0; round < 10; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      Log::SetEcho(false);
      Preferences::Open(path);
      // Goes on from the generation the last round left on disk and never ends by itself, so the
      // numbers keep rising across rounds.
      for (int gen = Preferences::GetInt("gen") + 1;; ++gen) {
        for (int k = 0; k < KEYS; ++k) Preferences::SetInt("k" + std::to_string(k), gen);
        Preferences::SetString("text", "generation " + std::to_string(gen));
        Preferences::SetInt("gen", gen);
        Preferences::Save();
        // Reported only after Save() has returned, so a number read from the pipe belongs to a
        // finished save. _exit leaves without running the test program's own exit handlers.
        if (write(pipeFds[1], &gen, sizeof gen) != sizeof gen) _exit(1);
      }
    }
    // With the parent's copy of the write end closed, a child that dies shows at once as end of
    // file instead of after the full wait.
    close(pipeFds[1]);
    // Let it finish a random number of saves, then kill it wherever it is (a child that stops
    // reporting for 10 s fails the test rather than hanging it).
    const int wanted = std::uniform_int_distribution<int>(1, 15)(random);
    int finished = 0;
    bool reporting = true;
    for (int i = 0; i < wanted && reporting; ++i) {
      pollfd ready{pipeFds[0], POLLIN, 0};
      reporting = poll(&ready, 1, 10000) == 1 &&
                  read(pipeFds[0], &finished, sizeof finished) == static_cast<ssize_t>(sizeof finished);
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is truly gone, so nothing touches the files while the store is opened
    // below.
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    // Checked only after the child is killed and reaped, so a failure here leaves no process
    // behind.
    ASSERT_TRUE(reporting) << "the saving child stopped reporting";
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    Preferences::Open(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    // Never only the backup: the store keeps its name while its next generation is put in place.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    const int gen = Preferences::GetInt("gen", -1);
    // The child may be ahead of the reports read: with 3 read it may have finished 7, so any later
    // generation is fine and an earlier one means a lost save.
    ASSERT_GE(gen, finished) << "round " << round;
    // At least one report is read per round, so the store must have moved on since the last one.
    ASSERT_GT(gen, lastSeen);
    for (int k = 0; k < KEYS; ++k) ASSERT_EQ(Preferences::GetInt("k" + std::to_string(k)), gen);
    ASSERT_EQ(Preferences::GetString("text"), "generation " + std::to_string(gen));
    lastSeen = gen;
  }
}

// A count and its flag set in one frame reach the disk together, at the batch's end, in one write.
TEST_F(PrefsTest, SavesWithinABatchAreOneWriteAtItsEnd) {
  Preferences::Open(path);
  {
    // Saves are held back while a batch is open. The inner batch's end writes Tube_number and
    // GetItemTube together, and "Other", saved after it, waits for the end of this one.
    Preferences::SaveBatch frame;
    Preferences::SetInt("Tube_number", 1);
    Preferences::Save();
    {
      Preferences::SaveBatch command;
      Preferences::SetInt("GetItemTube", 1);
      Preferences::Save();
      EXPECT_EQ(Preferences::WriteCount(), 0);
    }
    EXPECT_EQ(Preferences::WriteCount(), 1) << "an inner batch's end writes what is due";
    Preferences::SetInt("Other", 1);
    Preferences::Save();
    EXPECT_EQ(Preferences::WriteCount(), 1);
    std::string problem;
    Store::Unread why{};
    // Reads the file directly, because Preferences::Open() would replace the values in memory,
    // "Other" among them, in the middle of the batch.
    const auto onDisk = Store::ReadStore(path, problem, why);
    ASSERT_TRUE(onDisk) << problem;
    EXPECT_EQ(onDisk->ints.count("Tube_number") + onDisk->ints.count("GetItemTube"), 2u);
    EXPECT_EQ(onDisk->ints.count("Other"), 0u);
  }
  // One write at the inner end and one at the outer, for three calls of Save().
  EXPECT_EQ(Preferences::WriteCount(), 2);
  EXPECT_EQ(Preferences::SaveCount(), 3);
  { Preferences::SaveBatch nothingDue; }
  EXPECT_EQ(Preferences::WriteCount(), 2);
  Preferences::Open(path);
  EXPECT_EQ(Preferences::GetInt("Tube_number"), 1);
  EXPECT_EQ(Preferences::GetInt("GetItemTube"), 1);
  EXPECT_EQ(Preferences::GetInt("Other"), 1);
}

// As another user, the store is there but cannot be read: that is an error, not damage. The file is
// not moved, the backup does not stand in for it, and nothing is saved over either.
TEST_F(PrefsTest, AStoreThatCannotBeReadIsLeftAloneAndNoGameStartsOnTheBackup) {
  fs::create_directories(dir / "game");
  WriteFile(path, R"({"ints":{"gen":5}})");
  WriteFile(path + ".bak", R"({"ints":{"gen":4}})");
  ::chmod(path.c_str(), 0);
  ::chmod(dir.c_str(), 0777);
  ::chmod((dir / "game").c_str(), 0777);
  // Runs in a child because the rights given up cannot be regained. The open folder modes set
  // above let the other user enter and rename files there, so an untouched store shows restraint
  // and not a lack of rights.
  const int code = InChild([&] {
    // Root reads a file whatever its mode, so it must become another user first. The group goes
    // before the user, since without root the change of group would be refused.
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    LogCapture log;
    Preferences::Open(path);
    if (!log.Contains(LogLevel::Error, path + " cannot be read")) return 11;
    if (Preferences::HasKey("gen")) return 12;  // not the backup's 4
    if (Preferences::IsPersistent()) return 13;
    // A changed value and a save must still leave both files as they are; the parent compares them
    // afterwards.
    Preferences::SetInt("gen", 1);
    Preferences::Save();
    return 0;
  });
  EXPECT_EQ(code, 0);
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(ReadFile(path), R"({"ints":{"gen":5}})");
  EXPECT_EQ(ReadFile(path + ".bak"), R"({"ints":{"gen":4}})");
  EXPECT_TRUE(DamagedCopies(dir / "game").empty());
}

TEST_F(PrefsTest, AKeptDamagedCopyIsNeverOverwritten) {
  fs::create_directories(dir / "game");
  // Every name of this second and the next is taken already, counter included.
  const std::time_t now = std::time(nullptr);
  // Two seconds are filled because the clock may tick between here and Open().
  for (std::time_t t : {now, now + 1}) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    // Must match the stamp the store puts in its names: 03:04:05 UTC on 2 January 2024 gives
    // 20240102T030405Z.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = path + ".damaged-" + stamp;
    WriteFile(base, "kept");
    for (int i = 1; i < 1000; ++i) WriteFile(base + "-" + std::to_string(i), "kept");
  }
  WriteFile(path, "{new damage");
  Preferences::Open(path);
  int kept = 0, fresh = 0;
  for (const fs::path& copy : DamagedCopies(dir / "game")) {
    const std::string text = ReadFile(copy);
    kept += text == "kept";
    fresh += text == "{new damage";
  }
  // Two seconds with 1000 names each: the bare stamp and the counters 1 to 999.
  EXPECT_EQ(kept, 2000);
  EXPECT_EQ(fresh, 1);
}

TEST_F(PrefsTest, TheStrayTemporaryFileOfAnInterruptedSaveIsCleanedAtStart) {
  fs::create_directories(dir / "game");
  WriteFile(path + ".tmp", R"({"ints":{"gen":)");
  Preferences::Open(path);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // And a FIFO in its place cannot make a save wait.
  ASSERT_EQ(::mkfifo((path + ".tmp").c_str(), 0600), 0);
  // Opening a FIFO for writing normally waits for a reader, and there is none. One counted write
  // shows that the save got past it.
  EXPECT_EQ(InChild([&] {
              Preferences::SetInt("gen", 2);
              Preferences::Save();
              return Preferences::WriteCount() == 1 ? 0 : 1;
            }),
            0);
}

TEST_F(PrefsTest, AFifoInPlaceOfTheStoreDoesNotHangTheStart) {
  fs::create_directories(dir / "game");
  WriteFile(path + ".bak", R"({"ints":{"gen":4}})");
  // Opening a FIFO for reading normally waits for a writer, so a plain open here would never
  // return.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(InChild([&] {
              LogCapture log;
              Preferences::Open(path);
              if (!log.Contains(LogLevel::Error, "not a regular file")) return 1;
              // Unlike a store that cannot be read for lack of rights, this one is replaced by its
              // backup.
              return Preferences::GetInt("gen") == 4 ? 0 : 2;
            }),
            0);
}

// Past a file-size limit a write fails: the store says so and keeps the old file, and the process
// lives on (the limit's signal would end it).
TEST_F(PrefsTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
  Preferences::Open(path);
  Preferences::SetInt("gen", 1);
  Preferences::Save();
  const std::string before = ReadFile(path);
  // The limit applies to the whole process and a lowered hard limit cannot be raised again without
  // privilege, so it stays in the child.
  EXPECT_EQ(InChild([&] {
              // Opening again starts the write count afresh; the check for 0 below relies on it,
              // as the parent has already written once.
              Preferences::Open(path);
              rlimit limit{4096, 4096};
              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 20;
              LogCapture log;
              // 100000 characters cannot fit in the 4096 bytes allowed, so the write fails
              // partway.
              Preferences::SetString("big", std::string(100000, 'x'));
              Preferences::Save();
              if (!log.Contains(LogLevel::Error, "could not be saved")) return 21;
              return Preferences::WriteCount() == 0 ? 0 : 22;
            }),
            0);
  EXPECT_EQ(ReadFile(path), before);
}

}  // namespace
