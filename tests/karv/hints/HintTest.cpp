// The hint window on its own, over the test room's model and hint asset: which entry is chosen, how
// an entry fills the window, content errors in the asset, the frame rate, the last button and the
// handle during a drag, and the web layout's cool-down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "karv/hints/MobHint.h"
#include "karv/hints/WebHint.h"
#include "karv/hints/WebHintButton.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"

using Engine::Headless;
using namespace Karv;
using TestRoom::Flags;

namespace {

// Full path of the phone layout's window, without a closing slash: Part() adds one. The web
// layout's window is its sibling WebHint.
constexpr const char* WINDOW = "Canvas/Stage/Hint";
constexpr const char* CONTENT = "Canvas/Stage/Hint/Window/HintContent/ScrollView/Viewport/Content/";

// The stage with the hint button and the window (two pictures in it, for the box and the key), the
// dialog manager, and a web layout's window with its button beside them.
const char* const SCENE = R"(<scene>
  <object name="Managers"><AlertBoxManager/></object>
  <object name="Canvas"><CanvasScaler mode="fit" reference="720,1280" letterbox="true"/>
    <object name="Stage" anchor="stretch"><CanvasGroup/>
      <instance template="templates/HintButton.xml" anchor="top-left" pivot="0,1" pos="12,-6"/>
      <instance template="templates/Hint.xml">
        <MobHint/>
        <into path="Window/HintContent/ScrollView/Viewport/Content/HintPicturesContainer">
          <object name="BoxOpened" size="240,170"><HintPicture/><Image raycast="false"/></object>
          <object name="GetItemKey" size="240,170"><HintPicture/><Image raycast="false"/></object>
        </into>
      </instance>
      <object name="WebHintButton" anchor="top-left" pivot="0,1" pos="12,-106" size="88,88"><Image/><WebHintButton/>
        <object name="TimerGraph" anchor="stretch"><Image fill="radial" fill-amount="0" raycast="false"/></object>
      </object>
      <instance template="templates/Hint.xml" name="WebHint">
        <WebHint hint-button="../WebHintButton"/>
      </instance>
    </object>
  </object>
</scene>)";

// The log is a member, so it captures from construction on, SetUp's Open included, and is not
// emptied between Open calls: a test that opens several stages needs messages that differ. Tests
// steer the choice of an entry by setting flags on the model the window was given in Init.
struct HintWindow : ::testing::Test {
  // Taken before SetUp changes the root, so TearDown can put back what was there for the tests
  // that follow.
  std::string previousAssets = Engine::Assets::Root();
  std::unique_ptr<Headless> stage;
  std::unique_ptr<RoomModel> model;
  Engine::LogCapture log;

  void SetUp() override { Open(); }
  void TearDown() override {
    model.reset();
    stage.reset();
    Engine::Assets::SetRoot(previousAssets);
  }

  // A fresh stage with these hints (the test room's own when none is given), the window initialised.
  void Open(const TextAsset* hints = nullptr) {
    model.reset();
    // The old stage is destroyed first; a plain assignment would construct the new one while the
    // old still existed.
    stage.reset();
    stage = std::make_unique<Headless>();
    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    Engine::Scene* managers = TestRoom::LoadItemManagers(hints ? *hints : TextAsset::Load(TestRoom::HINTS_ASSET));
    // Moved to the persistent scene before "Main" is loaded, so that the managers are not lost
    // with the scene they came in.
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
    GameSettings::language = LanguageType::En;
    ASSERT_TRUE(stage->LoadXml(SCENE, "Main"));
    model = TestRoom::NewModel();
    RoomConfiguration configuration = TestRoom::Configuration();
    Window().Init(*model, configuration);
    // The web layout's window waits, hidden, for the test that initialises it.
    Headless::Find("Canvas/Stage/WebHint")->SetActive(false);
    stage->RunFrames(1);
  }

  // Looked up on each call, since Open replaces the stage and with it the window; a reference kept
  // across Open would dangle.
  static MobHint& Window() { return *Headless::Find(WINDOW)->GetComponent<MobHint>(); }
  static Engine::SceneObject* Part(const std::string& path) { return Headless::Find(std::string(WINDOW) + "/" + path); }
  // Takes a path from the scene's top, unlike Part(). An object that does not exist counts as not
  // shown, and so does an active one under a hidden parent.
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  static std::string Body() {
    return Headless::Find(std::string(CONTENT) + "Hint")->GetComponent<Engine::Text>()->GetText();
  }
  static Engine::ScrollView& Scroll() {
    return *Part("Window/HintContent/ScrollView")->GetComponent<Engine::ScrollView>();
  }
  // Replaces the settings as a whole, so the others return to their defaults. With ads skipped
  // HintClick opens the entry directly; the web layout's test leaves this out and so meets the
  // question dialog first.
  static void SkipAds() {
    KarvSettings settings;
    settings.skipAdMode = true;
    KarvSettingManager::SetSettings(settings);
  }
};

}  // namespace

TEST_F(HintWindow, TheHintIsTheFirstEntryWhoseFlagIsUnsetAndWhoseConditionHolds) {
  struct Case {
    std::vector<Flags> set;
    int dial;
    int index;  // -1: no entry applies
    const char* location;
    bool showImage;
  } cases[] = {
      {{}, 2, 0, "The box", true},
      {{Flags::BoxOpened}, 2, 2, "Inside the box", true},  // the dial's entry waits while the dial is at 2
      {{Flags::BoxOpened}, 3, 1, "The dial", false},
      {{Flags::BoxOpened, Flags::GetItemKey}, 3, 3, "The floor", true},
      {{Flags::BoxOpened, Flags::GetItemKey, Flags::GetItemCoin, Flags::LampMade, Flags::DoorOpened}, 2, -1, "", false},
  };
  // Entries are tried in asset order. With only BoxOpened set, dial 3 gives entry 1 and dial 2
  // passes over it to entry 2; GetItemKey then retires both, so that dial 3 leads to entry 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << ", dial " << c.dial);
    // Flags of the previous case must not carry over, so the model is new, and the window has to
    // be initialised again to read it.
    model = TestRoom::NewModel();
    RoomConfiguration configuration = TestRoom::Configuration();
    Window().Init(*model, configuration);
    // Set after Init, so GetHint passes only if it reads the model's present state, not one taken
    // at the start.
    for (Flags flag : c.set) model->SetFlag(flag);
    model->SetCustom(TestRoom::CustomFlags::Dial, c.dial);
    HintData data = Window().GetHint();
    EXPECT_EQ(data.Empty(), c.index < 0);
    if (c.index < 0) continue;
    EXPECT_EQ(data.index, c.index);
    EXPECT_EQ(data.location, c.location);
    EXPECT_EQ(data.showImage, c.showImage);
  }
  GameSettings::language = LanguageType::Ja;
  model = TestRoom::NewModel();
  RoomConfiguration configuration = TestRoom::Configuration();
  Window().Init(*model, configuration);
  HintData ja = Window().GetHint();
  EXPECT_EQ(ja.location, "箱");
  EXPECT_EQ(ja.name, "BoxOpened");
  // The doubled backslash stands for two characters, a backslash and an n. GetHint leaves them so;
  // they become a line break only when the entry is put into the window.
  EXPECT_EQ(ja.content, "部屋の左にある箱を調べてみよう。\\nふたはタップすると開きます。") << "as written in the asset";
}

TEST_F(HintWindow, AnEntryShowsItsPictureOnlyWhenItHasOneAndDoesNotRefuseIt) {
  struct Case {
    HintData data;
    const char* pictureShown;  // nullptr: none, and the container hidden
  } cases[] = {
      {HintData(0, "BoxOpened", "The box", "Open it.", true), "BoxOpened"},
      {HintData(1, "GetItemKey", "The dial", "Turn it.", false), nullptr},     // image="false", though a picture exists
      {HintData(3, "GetItemCoin", "The floor", "Look down.", true), nullptr},  // no picture of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.name);
    Window().SetHint(c.data);
    // Both pictures are checked in each case, so one left on by the case before is caught:
    // BoxOpened, shown by the first, has to be off in the second.
    for (const char* flag : {"BoxOpened", "GetItemKey"})
      EXPECT_EQ(Part(std::string("Window/HintContent/ScrollView/Viewport/Content/HintPicturesContainer/") + flag)
                    ->ActiveSelf(),
                c.pictureShown && std::string(c.pictureShown) == flag)
          << flag;
    EXPECT_EQ(Part("Window/HintContent/ScrollView/Viewport/Content/HintPicturesContainer")->ActiveSelf(),
              c.pictureShown != nullptr);
  }
}

TEST_F(HintWindow, TheBodyIsTrimmedLineByLineUnderItsHeadingWhichIsKeptAsWritten) {
  // The blank first and last lines disappear, the spaces and the tab around the others go, and the
  // written backslash and n part "Open" from "the lid." as a real break would. Only the heading
  // keeps its outer spaces.
  Window().SetHint(HintData(0, "BoxOpened", " The box ", "  \n  Open\\n   the lid.  \n\t then look   \n  "));
  EXPECT_EQ(Body(), "<size=20><b> The box </b></size>\nOpen\nthe lid.\nthen look");
}

TEST_F(HintWindow, ALanguageSwitchReSetsTheOpenEntry) {
  SkipAds();
  Window().HintClick();
  ASSERT_TRUE(Window().IsShown());
  GameSettings::language = LanguageType::Ja;
  Window().UpdateLanguage();
  EXPECT_EQ(Body(), "<size=20><b>箱</b></size>\n部屋の左にある箱を調べてみよう。\nふたはタップすると開きます。");
  EXPECT_EQ(Part("Window/HintContent/Title")->GetComponent<Engine::Text>()->GetText(), "ヒント");
}

TEST_F(HintWindow, ContentErrorsAreReportedWithTheirLineAndGiveNoHint) {
  struct Case {
    const char* entry;
    const char* message;
  } cases[] = {
      {R"(<hint name="NoSuchFlag"><title><en>T</en></title><content><en>C</en></content></hint>)",
       "hints-bad.xml:3: the hint entry names \"NoSuchFlag\", which is no flag of the room"},
      {R"(<hint><title><en>T</en></title><content><en>C</en></content></hint>)",
       "hints-bad.xml:3: the hint entry names \"\", which is no flag of the room"},
      {R"(<hint name="GetItemKey"><title><en>T</en></title><content><en>C</en></content>
  <condition><neq key="Lever" value="2"/></condition></hint>)",
       "hints-bad.xml:4: the condition names \"Lever\", which is no custom state of the room"},
      {R"(<hint name="GetItemKey"><title><en>T</en></title><content><en>C</en></content>
  <condition><neq key="Dial" value="two"/></condition></hint>)",
       "hints-bad.xml:4: the condition's value \"two\" is not a decimal integer"},
      {R"(<hint name="GetItemKey"><title><en>T</en></title><content><en>C</en></content>
  <condition><neq key="Dial" value="99999999999"/></condition></hint>)",
       "hints-bad.xml:4: the condition's value \"99999999999\" is not a decimal integer"},
      {R"(<hint name="GetItemKey"><title><en>T</en></title><content><en>C</en></content>
  <condition><unset flag="NoSuchFlag"/></condition></hint>)",
       "hints-bad.xml:4: the condition names \"NoSuchFlag\", which is no flag of the room"},
      {R"(<hint name="GetItemKey"><title><ja>T</ja></title><content><en>C</en></content></hint>)",
       "hints-bad.xml:3: the hint entry has no <title><en> text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const TextAsset hints = TextAsset::FromText(
        "hints-bad.xml",
        std::string("<hints>\n") +
            R"(  <hint name="BoxOpened"><title><en>The box</en></title><content><en>Open it.</en></content></hint>)" +
            "\n  " + c.entry + "\n</hints>\n");
    Open(&hints);
    model->SetFlag(Flags::BoxOpened);
    SkipAds();
    Window().HintClick();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message)) << log.Dump();
    EXPECT_FALSE(Window().IsShown()) << "nothing is shown, nothing is asked for";
    EXPECT_FALSE(Shown("Canvas/Stage/DialogBox"));
  }
}

// A step the player got past another way: its entry gives way once the flag it names is set.
TEST_F(HintWindow, AnEntryWithAnUnsetConditionGivesWayOnceThatFlagIsSet) {
  const TextAsset hints = TextAsset::FromText(
      "hints-unset.xml",
      "<hints>\n"
      R"(  <hint name="GetItemKey"><condition><unset flag="GetItemCoin"/></condition>)"
      R"(<title><en>The dial</en></title><content><en>Turn it.</en></content></hint>)"
      "\n"
      R"(  <hint name="LampMade"><title><en>The lamp</en></title><content><en>Make it.</en></content></hint>)"
      "\n</hints>\n");
  Open(&hints);
  EXPECT_EQ(Window().GetHint().name, "GetItemKey");
  // Sets the flag named by the condition, not the entry's own GetItemKey, which stays unset: the
  // entry can give way only through its condition.
  model->SetFlag(Flags::GetItemCoin);
  EXPECT_EQ(Window().GetHint().name, "LampMade");
  EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "hints-unset.xml")) << log.Dump();
}

TEST_F(HintWindow, AMissingHintAssetIsReportedAndTheButtonShowsNothing) {
  const TextAsset missing = TextAsset::Load("texts/no-such-hints.xml");
  Open(&missing);
  EXPECT_TRUE(log.Contains("texts/no-such-hints.xml")) << log.Dump();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "the hint asset holds no hint entry"));
  SkipAds();
  Window().HintClick();
  EXPECT_FALSE(Window().IsShown());
  EXPECT_FALSE(Shown("Canvas/Stage/DialogBox"));
}

TEST_F(HintWindow, ClosingRestoresTheRateFromBeforeTheWindowWasFirstShown) {
  Engine::Time::SetTargetFrameRate(30);
  Window().Show();
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
  EXPECT_TRUE(Shown(WINDOW));
  Window().Show();  // shown again while open: the rate to return to stays 30
  Window().Close();
  EXPECT_FALSE(Shown(WINDOW));
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);
  // A new rate, different from both earlier ones, shows whether the second Close writes anything:
  // a remembered 30 would overwrite it.
  Engine::Time::SetTargetFrameRate(45);
  Window().Close();  // closed again: the rate is left alone
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 45);
}

TEST_F(HintWindow, DraggingALongEntryShowsTheHandleAndHidesTheLastButtonForGood) {
  SkipAds();
  model->SetFlag(Flags::BoxOpened);  // the key's long entry
  Window().HintClick();
  stage->RunFrames(2);
  Engine::SceneObject* last = Part("Window/HintContent/LastButton");
  Engine::SceneObject* handle = Window().ScrollBar();
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(last->ActiveSelf());
  EXPECT_FALSE(handle->ActiveSelf()) << "the handle hides while nobody drags";

  Engine::Vector2 at = Engine::Input::VisibleRect(*Part("Window/HintContent/ScrollView")).Center();
  ASSERT_EQ(Engine::Input::PressTarget(at), Part("Window/HintContent/ScrollView"));
  Engine::Input::PointerDown(at);
  stage->RunFrames(1);
  EXPECT_TRUE(handle->ActiveSelf());
  // Four steps of 20, each with its own frame, move the pointer by 80 in all; the release below
  // happens at that same point, so it adds no movement.
  for (int step = 1; step <= 4; ++step) {
    Engine::Input::PointerMove({at.x, at.y + 20.0f * step});
    stage->RunFrames(1);
  }
  // The position runs from 1 at the start of the entry down towards 0, so reading on lowers it
  // past the limit at which the button hides.
  EXPECT_LT(Scroll().VerticalNormalizedPosition(), Hint::LAST_BUTTON_HIDE_POSITION);
  EXPECT_FALSE(last->ActiveSelf());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "HideLastButton"));
  Engine::Input::PointerUp({at.x, at.y + 80});
  stage->RunFrames(1);
  EXPECT_FALSE(handle->ActiveSelf());

  // Back at the start, where the button was visible at first, a rule that looked only at the
  // position would show it again.
  Scroll().SetVerticalNormalizedPosition(1);
  stage->RunFrames(3);
  EXPECT_FALSE(last->ActiveSelf()) << "it does not come back for this entry";
}

TEST_F(HintWindow, AShortEntryAfterALongOneHasNoLastButton) {
  SkipAds();
  model->SetFlag(Flags::BoxOpened);
  Window().HintClick();  // the key's long entry
  stage->RunFrames(2);
  ASSERT_TRUE(Part("Window/HintContent/LastButton")->ActiveSelf());
  Window().Close();
  // Retires both entries for the key, 1 and 2, which leaves entry 3 as the first that applies.
  model->SetFlag(Flags::GetItemKey);
  Window().HintClick();  // the floor's short entry
  stage->RunFrames(3);
  EXPECT_EQ(Window().CurrentIndex(), 3);
  EXPECT_FALSE(Window().IsScrollable());
  EXPECT_FALSE(Part("Window/HintContent/LastButton")->ActiveSelf());
}

TEST_F(HintWindow, TheWebLayoutRemovesItselfOnThePhone) {
  Engine::SceneObject* web = Headless::Find("Canvas/Stage/WebHint");
  ASSERT_NE(web, nullptr);
  RoomConfiguration configuration = TestRoom::Configuration();
  web->GetComponent<WebHint>()->Init(*model, configuration);
  EXPECT_FALSE(web->ActiveSelf());
  // The object can still be read after Init, but is gone once this frame has run, so web must not
  // be used from here on.
  stage->RunFrames(1);
  EXPECT_EQ(Headless::Find("Canvas/Stage/WebHint"), nullptr);
}

TEST_F(HintWindow, TheWebLayoutPacesHintsWithItsCoolDown) {
  WebHint& web = *Headless::Find("Canvas/Stage/WebHint")->GetComponent<WebHint>();
  WebHintButton& button = *Headless::Find("Canvas/Stage/WebHintButton")->GetComponent<WebHintButton>();
  auto* graph = Headless::Find("Canvas/Stage/WebHintButton/TimerGraph")->GetComponent<Engine::Image>();
  auto* image = Headless::Find("Canvas/Stage/WebHintButton")->GetComponent<Engine::Image>();
  // Init would remove the object on this platform, as the test above shows; InitWindow sets the
  // window up without removing it.
  web.InitWindow(*model);  // the web platform's initialisation
  Engine::Time::SetTargetFrameRate(30);

  web.PlayRewardAndShowHint(0);
  stage->RunFor(0.3);
  ASSERT_TRUE(Shown("Canvas/Stage/DialogBox"));
  ASSERT_TRUE(stage->Tap("Canvas/Stage/DialogBox/Window/Mob/Choice1")) << stage->Error();
  stage->RunFor(0.3);
  EXPECT_EQ(web.CurrentIndex(), 0);
  EXPECT_TRUE(Shown("Canvas/Stage/WebHint"));
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 30) << "the web layout leaves the frame rate alone";
  ASSERT_TRUE(web.IsCoolingDown());
  web.Close();

  stage->RunFor(60);
  EXPECT_EQ(graph->FillAmount(), 0) << "the graph stays empty until the player asks during the cool-down";
  // Asked during the cool-down, entry 1 is not offered: a message takes the dialog's place, the
  // button goes half transparent and the current entry stays 0.
  web.PlayRewardAndShowHint(1);
  stage->RunFor(0.3);
  EXPECT_TRUE(button.IsCoolTime());
  EXPECT_FLOAT_EQ(image->Alpha(), 0.5f);
  ASSERT_TRUE(Shown("Canvas/Stage/MessageAlertBox"));
  EXPECT_EQ(Headless::Find("Canvas/Stage/MessageAlertBox/Window/Text")->GetComponent<Engine::Text>()->GetText(),
            "In a few more moments the next hint will be available.");
  EXPECT_EQ(web.CurrentIndex(), 0);
  ASSERT_TRUE(stage->Tap("Canvas/Stage/MessageAlertBox/Window/Button")) << stage->Error();
  stage->RunFor(65);
  // Since the offer was accepted 0.3 + 60 + 0.3 + 65 = 125.6 s have passed of 190, about 0.66. The
  // graph counts from the hint, not from the later request, which would give 65.3 / 190, about
  // 0.34; the tolerance of 0.01 allows 1.9 s for taps and frames.
  EXPECT_NEAR(graph->FillAmount(), 125.6 / 190, 0.01);

  // Brings the sum to 191.6 s, just past the 190, so the button and graph are back to their
  // resting state.
  stage->RunFor(66);
  EXPECT_FALSE(web.IsCoolingDown());
  EXPECT_FALSE(button.IsCoolTime());
  EXPECT_EQ(graph->FillAmount(), 0);
  EXPECT_FLOAT_EQ(image->Alpha(), 1);
  web.PlayRewardAndShowHint(1);
  stage->RunFor(0.3);
  EXPECT_TRUE(Shown("Canvas/Stage/DialogBox")) << "after 190 s the next hint is offered";
}
