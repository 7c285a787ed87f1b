// The content check on the test room, which passes, and on copies of it broken in one place each:
// every kind of fault must be reported where it is, and nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/check/ContentCheck.h"
#include "karv/room/RoomFace.h"
#include "engine/core/Assets.h"
#include "karv/settings/RoomIdentity.h"
#include "tests/karv/testroom/TestRoomContent.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"

namespace {

// A face whose navigation and label come from the scene file, so that a fixture can break them.
class FixtureFace : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  // Targets are copied without a check, so a fixture can name a face that does not exist. An empty
  // label or tap sets nothing up. The tap handler does nothing: its purpose is to give a picture a
  // tap region although the scene has no Button on it.
  void Init(Karv::RoomModel&) override {
    left = leftTo;
    right = rightTo;
    up = upTo;
    back = backTo;
    if (!label.empty()) Karv::BehaviourExtension::SetText(*this, label, labelJa, labelEn);
    if (!tap.empty()) AddOnClick(tap, [] {});
  }
  // The names given here are the attributes the fixtures write: right="Attic" fills rightTo, which
  // Init then copies to right. The base class's fields are kept by calling it first.
  void DescribeFields(Engine::Fields& f) override {
    RoomFace::DescribeFields(f);
    f.Add("left", leftTo).Add("right", rightTo).Add("up", upTo).Add("back", backTo);
    f.Add("label", label).Add("label-ja", labelJa).Add("label-en", labelEn).Add("tap", tap);
  }
  std::string leftTo, rightTo, upTo, backTo, label, labelJa, labelEn, tap;
};
// The fixtures' XML uses this name and not the class name, so the two must change together.
ENGINE_REGISTER_COMPONENT_AS(FixtureFace, "CheckFixtureFace");

constexpr const char* FIXTURE_SCENE = "CheckFixture";

// The test room's scene with `faces` added to the room view, `locks` to the input view and `lamp`
// into the lamp's close-up.
void WriteFixtureScene(const std::string& faces, const std::string& locks, const std::string& lamp = "") {
  // Every fixture is written under the same file name and replaces the one before, so a fixture
  // has to be checked before the next is written.
  const std::string folder = TestRoom::JoinedAssetFolder() + "/scenes/";
  std::ifstream in(folder + "Main.xml");
  std::stringstream main;
  main << in.rdbuf();
  std::string xml = main.str();
  for (const auto& [after, extra] : {std::pair<std::string, std::string>{"testroom/BoxZoom.xml\"/>", faces},
                                     std::pair<std::string, std::string>{"testroom/DoorLock.xml\"/>", locks},
                                     std::pair<std::string, std::string>{"<ItemZoom/>", lamp}}) {
    // Each anchor is looked up in the text as already extended, and the extra goes after its first
    // occurrence. If Main.xml could not be read, the text is empty and the first anchor already
    // fails here.
    const std::size_t at = xml.find(after);
    ASSERT_NE(at, std::string::npos) << after;
    xml.insert(at + after.size(), extra);
  }
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the check opens the file.
  std::ofstream(folder + FIXTURE_SCENE + ".xml") << xml;
}

// The test room as it registers itself, on the joined asset folder (which the fixture scenes are
// written into), with its messages under the item tests' name.
Karv::ContentCheckRoom Room() {
  Karv::ContentCheckRoom room = TestRoom::Content();
  room.assetFolder = TestRoom::JoinedAssetFolder();
  room.messages = Karv::TextAsset::FromText(TestRoom::ITEM_MESSAGES_NAME, TestRoom::Messages());
  return room;
}

// All findings as text, one a line, used in failure messages and for searches that don't depend on
// the number of findings.
std::string Lines(const Karv::ContentCheckResult& result) {
  std::string lines;
  for (const auto& finding : result.findings) lines += finding.Line() + "\n";
  return lines;
}

TEST(ContentCheck, TheTestRoomPassesWithASummaryLine) {
  // The asset root is global, so it is saved here and put back at the end for the tests that
  // follow. The checks between are EXPECT, which carry on after a failure and so still reach the
  // restoring call.
  const std::string previous = Engine::Assets::Root();
  Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
  std::ostringstream out, err;
  EXPECT_EQ(Karv::ContentCheck::RunRegistered(out, err), 0) << out.str();
  EXPECT_EQ(out.str(),
            "content check of Main: 3 faces, 1 input view and 3 close-ups in Japanese and English, nothing found\n");
  Engine::Assets::SetRoot(previous);
}

TEST(ContentCheck, AnIdentityTheGameCannotStartOnIsReported) {
  Karv::RoomIdentity identity;
  identity.windowTitle = "Attic Escape";
  identity.applicationIdentifier = "com.example.attic";
  std::vector<std::string> lines;
  for (const auto& finding : Karv::ContentCheck::CheckIdentity(&identity)) lines.push_back(finding.Line());
  // The two fields that were set bring no finding; only the empty titleName is listed.
  EXPECT_EQ(lines, std::vector<std::string>{
                       "the room's identity: titleName: not given (the room's name on the title screen)"});
  const auto none = Karv::ContentCheck::CheckIdentity(nullptr);
  // A null identity gives one finding for the whole, not one for each field. ASSERT stops the test
  // here on an empty list, before front() would read from it.
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none.front().Line(),
            "the room's identity: not declared: the room's library registers none (Karv::RoomIdentityRegistration)");
  identity.titleName = "ATTIC";
  EXPECT_TRUE(Karv::ContentCheck::CheckIdentity(&identity).empty());
}

// One row of the table: how the room is broken and what the single finding must contain. The
// where, what and why texts are matched as substrings, so a row can leave out the parts it doesn't
// care about. The lamp field comes last and has a default, which lets rows that don't touch the
// close-up omit it.
struct BrokenCase {
  const char* name;
  std::string faces, locks;                             // added to the scene
  std::function<void(Karv::ContentCheckRoom&)> change;  // of what the room hands in
  std::string where, what, why;                         // fragments of the one finding
  std::string lamp = "";                                // added to the lamp's close-up
};

// The room without the message of `key`, in its asset and in its code's table: only a key the
// framework makes from a name is left to find it.
void Forget(Karv::ContentCheckRoom& room, const std::string& key) {
  // Starts from the full messages again, so it replaces any earlier change to the room's message
  // text.
  std::string xml = TestRoom::Messages();
  const auto from = xml.find("<message key=\"" + key + "\">");
  // Erases from the opening tag through the end of its closing tag. The key must exist: with no
  // match, from is npos and erase throws std::out_of_range.
  xml.erase(from, xml.find("</message>", from) + std::string("</message>").size() - from);
  room.messages.text = xml;
  std::erase(room.messageKeys, key);
}

TEST(ContentCheck, EachBrokenCopyGetsExactlyItsFindingNamingWhereWhatAndWhy) {
  // For rows whose fault lies in the scene text alone.
  const auto none = [](Karv::ContentCheckRoom&) {};
  // Some rows hold correct values beside the broken one, to show that these stay silent:
  // left="Front" and back="PreviousFace" pass while right="Attic" is reported. One side below 88
  // is enough for a tap finding, as with 60 x 120. Sizes are taken after scaling but along the
  // button's own axes: 300 x 120 at 0.5 gives 150 x 60, and the quarter turn does not swap the
  // two. Long texts are quoted by their first 24 characters and three dots, while "Mind the step"
  // appears whole.
  const std::vector<BrokenCase> cases = {
      {"a table path the face lacks", "", "",
       [](Karv::ContentCheckRoom& room) {
         // Added beside the room's own tables, which stay and pass, so the one wrong path is all
         // there is to find.
         room.objectPathTables.push_back({"NMFront", "Front", {"Box/Handle"}});
       },
       "NMFront", "Box/Handle", "missing from the scene below testroom/Front.xml:4 Canvas/Stage/RoomView/Front"},
      {"a table of a unit the scene lacks", "", "",
       [](Karv::ContentCheckRoom& room) {
         // The unknown unit is the only finding: its path "Base" is not reported as missing on top
         // of it.
         room.objectPathTables.push_back({"NMAttic", "Attic", {"Base"}});
       },
       "NMAttic", "unit Attic", "is not a face, input view or close-up"},
      {"a face the room declares and the scene lacks", "", "",
       [](Karv::ContentCheckRoom& room) { room.faces.push_back("Attic"); }, "Canvas/Stage/RoomView", "face Attic",
       "is not a unit of the room view"},
      {"a navigation target that is no face",
       R"(<object name="Stray" anchor="stretch"><CheckFixtureFace left="Front" right="Attic" back="PreviousFace"/></object>)",
       "", none, "scenes/CheckFixture.xml:12 Canvas/Stage/RoomView/Stray", "right leads to Attic",
       "not a face of the room view"},
      {"a close-up used as a navigation target",
       R"(<object name="Stray" anchor="stretch"><CheckFixtureFace up="Lamp"/></object>)", "", none,
       "Canvas/Stage/RoomView/Stray", "up leads to Lamp", "not a face of the room view"},
      {"a scene's message key without its English text", "", "",
       [](Karv::ContentCheckRoom& room) {
         std::string xml = TestRoom::Messages();
         const std::string english = "<en>It is locked. {0}</en>";
         // A single space counts as no text. The message and its key stay in place, so the finding
         // is about the English text and not about a missing key.
         xml.replace(xml.find(english), english.size(), "<en> </en>");
         room.messages.text = xml;
         // The scene's key alone: the room's code names none.
         std::erase(room.messageKeys, "box.locked");
       },
       "testroom/BoxZoom.xml:3 Canvas/Stage/RoomView/BoxZoom RoomZoomFace message-key", "message key \"box.locked\"",
       "has no English text in test-room-item-messages.xml"},
      {"a code's message key the asset lacks", "", "",
       [](Karv::ContentCheckRoom& room) { room.messageKeys.push_back("door.rattles"); }, "the room's message-key table",
       "message key \"door.rattles\"", "missing from test-room-item-messages.xml"},
      {"a pickup's caption made from its item's name, which the asset lacks", "", "",
       [](Karv::ContentCheckRoom& room) { Forget(room, "get.item.coin"); }, "Canvas/Stage/RoomView/Back pickup",
       "message key \"get.item.coin\"", "missing from test-room-item-messages.xml"},
      {"a close-up description made from its item's name, which the asset lacks", "", "",
       [](Karv::ContentCheckRoom& room) { Forget(room, "zoom.item.lamp"); }, "the item Lamp's close-up description",
       "message key \"zoom.item.lamp\"", "missing from test-room-item-messages.xml"},
      {"a 60-unit button on a face",
       R"(<object name="Small" anchor="stretch"><CheckFixtureFace/>
            <object name="Knob" size="60,120"><Image color="#000000"/><Button/></object></object>)",
       "", none, "Canvas/Stage/RoomView/Small/Knob", "tap target 60 x 120", "smaller than 88 design units on a side"},
      {"a button drawn large in a group scaled down, turned a quarter",
       R"(<object name="Shrunk" anchor="stretch"><CheckFixtureFace/>
            <object name="Group" scale="0.5,0.5" rotation="90"><object name="Dial" size="300,120"><Image color="#000000"/><Button/></object></object></object>)",
       "", none, "Canvas/Stage/RoomView/Shrunk/Group/Dial", "tap target 150 x 60", "smaller than 88"},
      {"a picture too small for the tap region the face puts on it",
       R"(<object name="Picked" anchor="stretch"><CheckFixtureFace tap="Pin"/>
            <object name="Pin" size="50,50"><Image color="#000000"/></object></object>)",
       "", none, "scenes/CheckFixture.xml:13 Canvas/Stage/RoomView/Picked/Pin (its tap region)", "tap target 50 x 50",
       "smaller than 88"},
      {"a 60-unit key in an input view", "",
       R"(<object name="TinyLock" size="500,500"><RoomClip/><Image color="#ffffff"/>
            <object name="Key" size="200,60"><Image color="#000000"/><Button/></object></object>)",
       none, "Canvas/Stage/InputView/TinyLock/Key", "tap target 200 x 60", "smaller than 88"},
      {"a small switch on an item's own close-up", "", "", none, "Canvas/Stage/ItemView/Lamp/Switch",
       "tap target 40 x 80", "smaller than 88",
       R"(<object name="Switch" size="40,80"><Image color="#000000"/><Button/></object>)"},
      {"an English label that overflows its box",
       R"(<object name="Signed" anchor="stretch"><CheckFixtureFace label="Sign" label-ja="出口" label-en="This way out, past the shelf"/>
            <object name="Sign" size="200,50"><Text size="32"/></object></object>)",
       "", none, "Canvas/Stage/RoomView/Signed/Sign", "text \"This way out, past the s...\" in English",
       "its box is 200 x 50"},
      {"a scene's text that overflows in both languages", "",
       R"(<object name="Notice" size="500,500"><RoomClip/><Image color="#ffffff"/>
            <object name="Rule" size="120,40"><Text size="30" wrap="false">Mind the step</Text></object></object>)",
       none, "scenes/CheckFixture.xml:16 Canvas/Stage/InputView/Notice/Rule",
       "text \"Mind the step\" in Japanese and English", "design units, its box is 120 x 40"},
  };
  for (const BrokenCase& c : cases) {
    // Adds the row's name to any failure in this pass of the loop, since all rows share the same
    // checks.
    SCOPED_TRACE(c.name);
    // Rows that break only the room's data still get a file written, then a copy of Main.xml with
    // nothing added, which also clears the fixture of the row before.
    WriteFixtureScene(c.faces, c.locks, c.lamp);
    Karv::ContentCheckRoom room = Room();
    room.scene = FIXTURE_SCENE;
    // Applied last, to a room built anew for each row, so one row's change can't reach the next.
    c.change(room);
    const Karv::ContentCheckResult result = Karv::ContentCheck::Run(room);
    // The exact count proves that the fault brings no side findings, and it protects front() below
    // from an empty list. As an ASSERT it ends the whole test, so the rows after a failing one are
    // not run.
    ASSERT_EQ(result.findings.size(), 1u) << Lines(result);
    const Karv::ContentFinding& finding = result.findings.front();
    EXPECT_NE(finding.where.find(c.where), std::string::npos) << finding.Line();
    EXPECT_NE(finding.what.find(c.what), std::string::npos) << finding.Line();
    EXPECT_NE(finding.why.find(c.why), std::string::npos) << finding.Line();
  }
}

TEST(ContentCheck, FindingsArePrintedOneALineAndTheStatusSaysSo) {
  WriteFixtureScene(R"(<object name="Stray" anchor="stretch"><CheckFixtureFace left="Nowhere"/>
      <object name="Knob" size="40,40"><Image color="#000000"/><Button/></object></object>)",
                    "");
  Karv::ContentCheckRoom room = Room();
  room.scene = FIXTURE_SCENE;
  std::ostringstream out;
  // Two findings still give status 1: it says that something was found, not how much.
  EXPECT_EQ(Karv::ContentCheck::Report(room, out), 1);
  EXPECT_EQ(
      out.str(),
      "scenes/CheckFixture.xml:12 Canvas/Stage/RoomView/Stray: left leads to Nowhere: not a face of the room view\n"
      "scenes/CheckFixture.xml:13 Canvas/Stage/RoomView/Stray/Knob: tap target 40 x 40: smaller than 88 design "
      "units on a side\n");
}

// Bad input gets a clear finding, never a crash.
TEST(ContentCheck, AMissingSceneOrABrokenMessageAssetIsReported) {
  Karv::ContentCheckRoom room = Room();
  room.scene = "NoSuchRoom";
  Karv::ContentCheckResult result = Karv::ContentCheck::Run(room);
  // A scene that can't be loaded ends the check with this one finding. The faces and message keys
  // the room declares are not each reported as missing too.
  ASSERT_EQ(result.findings.size(), 1u) << Lines(result);
  EXPECT_EQ(result.findings.front().where, "scene NoSuchRoom");
  EXPECT_EQ(result.findings.front().what, "cannot be loaded");

  // A fresh room, which also brings back the default scene, Main.
  room = Room();
  // The text breaks off inside the English element, so the XML is not well formed. What the reader
  // logs about it is turned into a finding.
  room.messages.text = "<messages><message key=\"get.item.key\"><ja>鍵</ja><en>Key";
  result = Karv::ContentCheck::Run(room);
  // Searched and not counted, because a broken asset leaves many keys without a message. The
  // coin's key shows that the check carries on after the reading error: it does not occur in the
  // cut text, yet it is reported.
  const std::string lines = Lines(result);
  EXPECT_NE(lines.find("scene Main: logged while reading the message asset: test-room-item-messages.xml"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("message key \"get.item.coin\": missing from test-room-item-messages.xml"), std::string::npos)
      << lines;
}

}  // namespace
