/*
 * Checks that assets are read only from regular files inside the asset root. Each test plants
 * something under an ordinary asset name, a pipe, a folder or a symbolic link, and expects the
 * read to be refused, except for a link that stays inside the root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/testing/InChild.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A scratch asset folder, and a file outside it that no asset may reach.
struct AssetFiles : ::testing::Test {
  // `top` is the whole scratch folder, removed at the end; `dir`, inside it, is the asset root.
  fs::path top, dir;
  std::string previousRoot;
  void SetUp() override {
    previousRoot = Assets::Root();
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char tmpl[] = "/tmp/assets-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    top = tmpl;
    dir = top / "assets";
    fs::create_directories(dir / "texts");
    std::ofstream(top / "secret.txt") << "outside";
    std::ofstream(dir / "texts" / "real.xml") << "<messages/>";
    Assets::SetRoot(dir.string());
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot);
    fs::remove_all(top);
  }
};

TEST_F(AssetFiles, AFifoOrAFolderInAFilesPlaceIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir / "texts" / "pipe.xml").c_str(), 0600), 0);
  fs::create_directories(dir / "texts" / "folder.xml");
  // In a child that an alarm ends, so that a blocking open fails the test instead of hanging it.
  const int failures = InChild([] {
    int failed = 0;
    for (const char* name : {"texts/pipe.xml", "texts/folder.xml"}) {
      LogCapture log;
      std::string text = "untouched";
      // Counts a name as failed if the read succeeds, touches the text or logs no such error.
      failed += Assets::ReadText(name, text) || text != "untouched" ||
                !log.Contains(LogLevel::Error, std::string(name) + ": it is not a regular file");
    }
    return failed;
  });
  EXPECT_EQ(failures, 0) << "(142: the read hung)";
}

TEST_F(AssetFiles, ASymbolicLinkMayNotLeadOutOfTheFolder) {
  fs::create_symlink(top / "secret.txt", dir / "texts" / "out.xml");
  // "up/secret.txt" reads like a path below the root; only following the link shows that it
  // leaves.
  fs::create_directory_symlink(top, dir / "up");
  fs::create_symlink(dir / "texts" / "real.xml", dir / "texts" / "alias.xml");
  LogCapture log;
  Log::SetEcho(false);
  std::string text;
  EXPECT_FALSE(Assets::ReadText("texts/out.xml", text));
  EXPECT_FALSE(Assets::ReadText("up/secret.txt", text));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(Assets::Resolve("up/secret.txt"), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "texts/out.xml (to " + (top / "secret.txt").string() + ")")) << log.Dump();
  // A link that stays inside is fine.
  EXPECT_TRUE(Assets::ReadText("texts/alias.xml", text));
  EXPECT_EQ(text, "<messages/>");
  Log::SetEcho(true);
}

}  // namespace
