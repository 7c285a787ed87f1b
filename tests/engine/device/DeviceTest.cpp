/*
 * Checks four things: reading a language code from locale variables, deciding which addresses may
 * be opened, handing an address to an external program, and swapping the device the rest of the
 * engine asks for. The first two run as tables over functions that take their input as arguments.
 * The opener tests start real child processes on a small shell script, so they wait for the
 * children before reading what the script wrote. The last tests change state shared by the whole
 * process, and their fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

using namespace Engine;

namespace {

// A name absent from env reads as an unset variable, while an empty string reads as one that is
// set but empty.
struct LanguageCase {
  std::map<std::string, std::string> env;
  std::string expected;
};

TEST(DeviceLanguage, ReadsTheMessagesLocaleInItsOrderOfPrecedence) {
  const LanguageCase cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "fr_FR@euro"}}, "fr"},
      {{{"LANG", "pt-BR"}}, "pt"},
      {{{"LANG", "JA_JP"}}, "ja"},
      {{{"LANG", "C"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "../../x"}}, "en"},
      {{}, "en"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, "ja"},  // empty values do not count
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, "ja"},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", ":ja_JP"}}, "ja"},  // first readable entry
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "C"}}, "ja"},         // nothing readable in the list
      {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, "en"},                  // "C" asks for untranslated programs
  };
  for (const auto& c : cases) {
    // Answers as the C function does, with null for an unset name. The pointer leads into the map
    // of the case, which outlives the call.
    auto getenv = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::ostringstream where;
    for (auto& [k, v] : c.env) where << k << "=" << v << " ";
    EXPECT_EQ(Device::LanguageFromEnvironment(getenv), c.expected) << where.str();
  }
  // With nothing set, the second argument is the answer. The row with an empty environment shows
  // that it is "en" when left out.
  EXPECT_EQ(Device::LanguageFromEnvironment([](const char*) -> const char* { return nullptr; }, "ja"), "ja");
}

TEST(DeviceUrl, OnlyWebAndMailAddressesAreOpenable) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/app?id=com.karv.paintroom", true},
      {"HTTP://example.com", true},
      {"mailto:someone@example.com", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--x", false},
      {"ftp://example.com", false},
      {"example.com", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(Device::IsOpenableUrl(url), ok) << url;
}

// A stand-in for xdg-open that writes its argument count and arguments, one a line.
struct FakeOpener : ::testing::Test {
  std::filesystem::path dir;
  std::filesystem::path script;
  std::filesystem::path record;

  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/karv-device-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    script = dir / "opener";
    record = dir / "args.txt";
    // printf repeats its format for each argument, so one address gives "1", then the address. An
    // address split in two would begin with "2".
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
    // The script is started as a program, so it needs the execute bit that a newly written file
    // lacks.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Gives an empty string when the script has not run, since there is no file to read.
  std::string Recorded() const {
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(FakeOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
  SystemDevice device("com.example.x", script.string());
  // Characters a shell would act on must arrive untouched.
  const std::string url = "https://example.com/p?a=1&b=$(touch${IFS}x);`touch${IFS}x`|cat>x\"'";
  ASSERT_TRUE(device.OpenUrl(url));
  device.WaitForChildren();
  EXPECT_EQ(Recorded(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
  EXPECT_EQ(device.RunningChildren(), 0);
}

TEST_F(FakeOpener, RefusesOtherAddressesWithoutStartingTheOpener) {
  SystemDevice device("com.example.x", script.string());
  LogCapture log;
  EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
  // Gives an opener started by mistake time to write its record, so that the missing file below
  // proves something.
  device.WaitForChildren();
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "file:///etc/passwd")) << log.Dump();
}

TEST_F(FakeOpener, ReportsAnOpenerThatFailsOrIsMissing) {
  // Rewriting the file in place keeps the execute permission given in SetUp.
  std::ofstream(script) << "#!/bin/sh\nexit 3\n";
  SystemDevice device("com.example.x", script.string());
  LogCapture log;
  // True means that the program was started. Its exit status is known once it has been reaped, so
  // the warning is looked for after the wait.
  EXPECT_TRUE(device.OpenUrl("https://example.com"));
  device.WaitForChildren();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "exit status 3")) << log.Dump();

  device.SetOpener((dir / "no-such-program").string());
  EXPECT_FALSE(device.OpenUrl("https://example.com"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not start")) << log.Dump();
}

TEST_F(FakeOpener, ReapingNeverWaitsForARunningOpener) {
  // The opener runs until the test lets it go, so reaping meets it still running.
  std::ofstream(script) << "#!/bin/sh\nwhile [ ! -e '" << (dir / "go").string() << "' ]; do sleep 0.01; done\n";
  SystemDevice device("com.example.x", script.string());
  ASSERT_TRUE(device.OpenUrl("https://example.com"));
  device.ReapChildren();
  EXPECT_EQ(device.RunningChildren(), 1);
  // Creating this file ends the script's loop. It has to come before WaitForChildren, which would
  // otherwise wait on a script that cannot finish.
  std::ofstream(dir / "go") << "";
  device.WaitForChildren();
  EXPECT_EQ(device.RunningChildren(), 0);
}

struct DeviceService : ::testing::Test {
  void TearDown() override {
    Device::Set(nullptr);
    Device::ClearQuitRequest();
  }
};

TEST_F(DeviceService, ATestDoubleReplacesTheSystemDeviceAndRecords) {
  auto owned = std::make_unique<RecordingDevice>();
  // Taken before the move, because ownership then passes to Device. It is used only until the
  // device is replaced below.
  RecordingDevice* fake = owned.get();
  fake->language = "ja";
  fake->networkReachable = false;
  Device::Set(std::move(owned));

  IDevice& d = Device::Get();
  EXPECT_EQ(d.SystemLanguage(), "ja");
  EXPECT_FALSE(d.IsNetworkReachable());
  auto before = d.UtcNow();
  fake->AdvanceClock(std::chrono::hours(4));
  EXPECT_EQ(d.UtcNow() - before, std::chrono::hours(4));

  EXPECT_TRUE(d.OpenUrl("https://example.com/dev"));
  EXPECT_FALSE(d.OpenUrl("ssh://example.com"));
  d.Quit();
  EXPECT_EQ(fake->openedUrls, std::vector<std::string>{"https://example.com/dev"});
  EXPECT_EQ(fake->refusedUrls, std::vector<std::string>{"ssh://example.com"});
  EXPECT_EQ(fake->quitRequests, 1);
  EXPECT_FALSE(Device::QuitRequested()) << "the double only records";

  // Null does not leave the engine without a device: the next Get answers with a system one.
  Device::Set(nullptr);
  EXPECT_NE(dynamic_cast<SystemDevice*>(&Device::Get()), nullptr);
}

TEST_F(DeviceService, SystemQuitRaisesTheFlagTheFrameLoopReads) {
  Device::Set(std::make_unique<SystemDevice>("com.example.app"));
  EXPECT_EQ(Device::Get().ApplicationIdentifier(), "com.example.app");
  int handled = 0;
  Device::SetQuitHandler([&] { ++handled; });
  EXPECT_FALSE(Device::QuitRequested());
  Device::Get().Quit();
  Device::Get().Quit();
  EXPECT_TRUE(Device::QuitRequested());
  EXPECT_EQ(handled, 1) << "the loop is told once";
  // The handler refers to a local of this test, so it must be gone before the test returns.
  Device::SetQuitHandler(nullptr);
  Device::ClearQuitRequest();
  EXPECT_FALSE(Device::QuitRequested());
}

}  // namespace
