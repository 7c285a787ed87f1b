/*
 * Checks the loading and lookup of message and hint texts, and the string helpers for trimming,
 * snake case and placeholders. The fixture hands XML assets to a text manager before its scene
 * joins the world; loading happens as the scene is added, and the static lookups then go to that
 * manager. Faults in an asset show up as log entries with asset name and line, so tests about
 * loading start their log capture before the scene is added. The helpers at the end need no scene
 * and run from tables of cases.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "karv/settings/GameSettings.h"
#include "karv/services/TextAssetManager.h"
#include "karv/base/TextUtil.h"
#include "engine/core/Reset.h"

using namespace Karv;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Ends in a slash because file names are appended directly; it also serves as an asset root
// further down.
const std::string DATA = std::string(PROJECT_SOURCE_TREE) + "/tests/karv/utils/data/";

// Reads a whole file as raw bytes, so that its UTF-8 text and line ends reach the parser
// unchanged.
TextAsset DataAsset(const std::string& file) {
  std::ifstream in(DATA + file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // Copying through rdbuf leaves the state of the stream itself alone, while a file that failed to
  // open has its fail bit set. A missing file therefore fails the test here, by name.
  EXPECT_TRUE(in.good() || in.eof()) << file;
  // The file name becomes the asset's name, which is what logged faults begin with, as in
  // "malformed.xml:4:".
  return TextAsset::FromText(file, ss.str());
}

// Some tests leave GameSettings::language changed while others expect Japanese without setting it,
// so they depend on the reset between tests.
struct Texts : ::testing::Test {
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }

  // A loaded scene holding one text manager with the given assets.
  TextAssetManager* Make(const std::string& messageFile, const std::string& hintFile = "hints.xml") {
    auto scene = std::make_unique<Engine::Scene>("Test");
    Engine::SceneObject* root = scene->CreateRoot("Managers");
    auto* manager = root->AddComponent<TextAssetManager>();
    // An empty file name leaves that asset unset. Both assets must be given before AddScene, which
    // is when they are loaded.
    if (!messageFile.empty()) manager->SetMessageAsset(DataAsset(messageFile));
    if (!hintFile.empty()) manager->SetHintAsset(DataAsset(hintFile));
    Engine::World::AddScene(std::move(scene));
    // The world owns the manager through its scene, so the pointer holds until the next reset.
    return manager;
  }
};

}  // namespace

TEST_F(Texts, MessagesLoadTrimmedWithLineBreaksInTheAssetOrder) {
  LogCapture log;
  Make("messages.xml");
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();

  EXPECT_EQ(TextAssetManager::GetMessage("door.light_off"), "暗くて何も見えない。");
  EXPECT_EQ(TextAssetManager::GetMessage("get.item.blue_paint"), "青い絵の具を手に入れた。\n棚にしまってあった。");
  // The language is read at each lookup, so switching it needs no reload.
  GameSettings::language = LanguageType::En;
  EXPECT_EQ(TextAssetManager::GetMessage("door.light_off"), "It is too dark to see anything.");
  EXPECT_EQ(TextAssetManager::GetMessage("get.item.blue_paint"), "You got the blue paint.\nIt was on the shelf.");
  // Rich-text tags written escaped stay in the text; elements inside a text give their content.
  EXPECT_EQ(TextAssetManager::GetMessage("zoom.item.blue_paint"), "<b>Blue</b> paint.");
  EXPECT_EQ(TextAssetManager::GetMessage("spaced"), "Blue paint");
  GameSettings::language = LanguageType::Ja;
  EXPECT_EQ(TextAssetManager::GetMessage("zoom.item.blue_paint"), "青い絵の具。");
  // Only the first ja and en child count.
  EXPECT_EQ(TextAssetManager::GetMessage("first.only"), "一つ目");

  // Keys are listed once each in document order, whatever the language.
  EXPECT_EQ(TextAssetManager::GetAllMessageKeys(),
            (std::vector<std::string>{"door.light_off", "get.item.blue_paint", "zoom.item.blue_paint", "spaced",
                                      "first.only"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(Texts, AnyOtherLanguageValueGivesAnEmptyText) {
  Make("messages.xml");
  // Neither 0 for Ja nor 1 for En, so no text matches; the result is empty instead of falling back
  // to one of the two.
  GameSettings::language = static_cast<LanguageType>(7);
  EXPECT_EQ(TextAssetManager::GetMessage("door.light_off"), "");
}

TEST_F(Texts, UnknownKeyIsLoggedAndGivesAnEmptyText) {
  Make("messages.xml");
  LogCapture log;
  EXPECT_EQ(TextAssetManager::GetMessage("no.such.key"), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown message key: no.such.key")) << log.Dump();
}

TEST_F(Texts, HintElementsAreKeptInDocumentOrderWithTheirLines) {
  TextAssetManager* manager = Make("messages.xml");
  const auto& hints = TextAssetManager::GetHintNodeList();
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_STREQ(hints[0].attribute("flag").value(), "GetItemPaintTube");
  EXPECT_STREQ(hints[1].attribute("flag").value(), "DoorOpened");
  // The line is the hint's place in its asset file, not its index in the list, which is 1 here.
  EXPECT_EQ(manager->HintLine(hints[1]), 5);
}

TEST_F(Texts, MalformedAssetKeepsTheMessagesBeforeTheFaultAndNamesAssetAndLine) {
  LogCapture log;
  Make("malformed.xml");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed.xml:4:")) << log.Dump();

  LogCapture lookups;
  EXPECT_EQ(TextAssetManager::GetMessage("before.one"), "一");
  EXPECT_EQ(TextAssetManager::GetMessage("before.two"), "二");
  EXPECT_EQ(TextAssetManager::GetMessage("broken"), "");
  EXPECT_EQ(TextAssetManager::GetMessage("after"), "");
  EXPECT_TRUE(lookups.Contains(LogLevel::Error, "unknown message key: after"));
  // The hint asset itself is well formed, but a fault in the messages ends the load before the
  // hints are reached.
  EXPECT_TRUE(TextAssetManager::GetHintNodeList().empty());
}

// A repeated key is treated like a syntax fault: what came before it stays, while later messages
// and the hints are not loaded. Here "a" and "b" survive and "c" does not.
TEST_F(Texts, RepeatedKeyStopsLoadingThereAndKeepsTheFirstText) {
  LogCapture log;
  Make("repeated.xml");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "repeated.xml:5:")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"a\"")) << log.Dump();

  EXPECT_EQ(TextAssetManager::GetMessage("a"), "あ");
  EXPECT_EQ(TextAssetManager::GetMessage("b"), "い");
  EXPECT_EQ(TextAssetManager::GetMessage("c"), "");
  EXPECT_EQ(TextAssetManager::GetAllMessageKeys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(TextAssetManager::GetHintNodeList().empty());
}

// Unlike a syntax fault or a repeated key, an incomplete message does not end the load. One
// without a key is left out, one without a language keeps the text it has, and later messages and
// the hints still load.
TEST_F(Texts, MessageWithoutKeyOrLanguageIsReportedAndTheRestLoads) {
  LogCapture log;
  Make("incomplete.xml");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "incomplete.xml:2: a message without a key")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "incomplete.xml:3: the message \"only.ja\" has no <en>")) << log.Dump();
  EXPECT_EQ(TextAssetManager::GetMessage("only.ja"), "日本語だけ");
  EXPECT_EQ(TextAssetManager::GetMessage("after"), "後");
  EXPECT_EQ(TextAssetManager::GetHintNodeList().size(), 2u);
}

TEST_F(Texts, MalformedHintAssetStopsTheHintListOnly) {
  LogCapture log;
  auto scene = std::make_unique<Engine::Scene>("Test");
  auto* manager = scene->CreateRoot("Managers")->AddComponent<TextAssetManager>();
  manager->SetMessageAsset(DataAsset("messages.xml"));
  manager->SetHintAsset(TextAsset::FromText("hints.xml", "<hints>\n<hint flag=\"A\"/>\n<hint flag=\"B\">\n</hints>"));
  Engine::World::AddScene(std::move(scene));

  EXPECT_TRUE(log.Contains(LogLevel::Error, "hints.xml:4:")) << log.Dump();
  ASSERT_EQ(TextAssetManager::GetHintNodeList().size(), 1u);
  EXPECT_STREQ(TextAssetManager::GetHintNodeList()[0].attribute("flag").value(), "A");
  EXPECT_EQ(TextAssetManager::GetMessage("door.light_off"), "暗くて何も見えない。");
}

TEST_F(Texts, EditorValuesNameAssetsBelowTheAssetFolder) {
  std::string previous = Engine::Assets::Root();
  Engine::Assets::SetRoot(DATA);
  Engine::Properties values;
  values.Set("message", "messages.xml");
  values.Set("hint", "hints.xml");
  auto scene = std::make_unique<Engine::Scene>("Test");
  scene->CreateRoot("Managers")->AddComponent(std::make_unique<TextAssetManager>(), "TextAssetManager", &values);
  Engine::World::AddScene(std::move(scene));
  // The old root returns before the lookups, so both files must have been read by the time
  // AddScene is done.
  Engine::Assets::SetRoot(previous);

  EXPECT_EQ(TextAssetManager::GetMessage("door.light_off"), "暗くて何も見えない。");
  EXPECT_EQ(TextAssetManager::GetHintNodeList().size(), 2u);
}

// No scene is made here. Lookups without a manager give empty results, so callers need no null
// check, and the log names the type with its namespace.
TEST_F(Texts, LookupWithoutAManagerNamesTheMissingType) {
  LogCapture log;
  EXPECT_EQ(TextAssetManager::GetMessage("door.light_off"), "");
  EXPECT_TRUE(TextAssetManager::GetHintNodeList().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Karv::TextAssetManager is not attached to any gameobjects")) << log.Dump();
}

TEST(TrimAndNewLine, Cases) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  one\\ntwo  ", "one\ntwo"},
      {"\n\t  indented text\r\n  ", "indented text"},
      {"\xE3\x80\x80全角の空白\xE3\x80\x80", "全角の空白"},  // ideographic spaces around
      {"a\\n\\nb", "a\n\nb"},
      {"keep \\t and \\ alone", "keep \\t and \\ alone"},
      {"ends with backslash\\", "ends with backslash\\"},
      {"   ", ""},
      {"", ""},
      {" \\n ", "\n"},  // the break is made after trimming
  };
  // A "\\n" in the table is a backslash and the letter n, which turns into a line break; a real
  // line break at either end is trimmed away. In " \\n " trimming leaves the two characters, and
  // only then do they become a break, which therefore survives.
  for (const Case& c : cases) EXPECT_EQ(TextAssetManager::TrimAndNewLine(c.in), c.out) << "input: " << c.in;
}

TEST(GetSnakeCase, Cases) {
  std::pair<const char*, const char*> cases[] = {
      {"BluePaint", "blue_paint"},
      {"TabletPen", "tablet_pen"},
      {"Palette", "palette"},
      {"DrawerKeyStained", "drawer_key_stained"},
      {"ColorWaterInput1Unlocked", "color_water_input1_unlocked"},
      {"ABCDef", "abcdef"},
      {"aBcD", "a_bc_d"},
      {"already_snake", "already_snake"},
      {"", ""},
  };
  // An underscore goes before a capital that follows a small letter or a digit, but not between
  // capitals: "Input1Unlocked" gives "input1_unlocked", while "ABCDef" gives "abcdef".
  for (auto [in, out] : cases) EXPECT_EQ(TextUtil::GetSnakeCase(in), out) << "input: " << in;
}

TEST(Format, Cases) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"{0} and {1}", {"a", "b"}, "a and b"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{{0}} is {0}", {"x"}, "{0} is x"},
      {"[{0,3}] [{0,-3}] [{0:D2}]", {"7"}, "[  7] [7  ] [7]"},
      // Broken placeholders leave the text as it is rather than losing the message.
      {"{1} missing", {"a"}, "{1} missing"},
      {"open { brace", {"a"}, "open { brace"},
      {"close } brace", {"a"}, "close } brace"},
      {"{x}", {"a"}, "{x}"},
      {"{0,zz}", {"a"}, "{0,zz}"},
      {"", {"a"}, ""},
  };
  // A width pads on the left and a negative one on the right, so "7" in {0,3} becomes two spaces
  // and 7. The D2 format has no effect on the value, which is already text. One bad placeholder,
  // such as index 1 with a single value, returns the whole text unchanged.
  for (const Case& c : cases) EXPECT_EQ(TextUtil::Format(c.text, c.values), c.expected) << c.text;
}
