// The pieces every view and screen stands on: the view's injection, the scene controller's freeze,
// the fade effect and the path helpers.
#include <gtest/gtest.h>

#include "engine/container/LifetimeScope.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SceneController.h"
#include "karv/effects/UIEffect.h"
#include "karv/views/View.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;

namespace {

// Counts Init calls and keeps the last model it was given. The fields are static because the scene
// loader creates the instances and the tests hold no pointer to them; SetUp must therefore clear
// them for each test.
struct Recorder : View {
  static inline int inits = 0;
  static inline RoomModel* seen = nullptr;
  void Init(RoomModel& roomModel, RoomConfiguration&) override {
    ++inits;
    seen = &roomModel;
  }
};

// Supplies what a view's injection needs: the configuration as a ready instance, and the model as
// a type that the container builds from that configuration.
struct RoomScope : Engine::LifetimeScope {
  void Configure(Engine::Container& builder) override {
    builder.RegisterInstance(std::make_unique<RoomConfiguration>(TestRoom::Configuration()));
    builder.Register<RoomModel, RoomConfiguration>();
  }
};

// Keeps the inherited Configure, so it gives the scene a container in which no room model was
// registered.
struct EmptyScope : Engine::LifetimeScope {};

struct Foundation : ::testing::Test {
  void SetUp() override {
    // The reset comes first so that the registrations and counters below start from a fresh
    // engine; TearDown resets again so that scenes and tweens don't leak into the next test.
    Engine::ResetAll();
    Engine::ComponentRegistry::Register<Recorder>("Recorder");
    Engine::ComponentRegistry::Register<RoomScope>("RoomScope");
    Engine::ComponentRegistry::Register<EmptyScope>("EmptyScope");
    Recorder::inits = 0;
    Recorder::seen = nullptr;
  }
  void TearDown() override { Engine::ResetAll(); }
};

TEST_F(Foundation, EveryViewOfTheSceneIsInitialisedWithTheOneModelBeforeItStarts) {
  Engine::Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Main"><RoomScope/>
      <object name="A"><Recorder/></object><object name="B" active="false"><Recorder/></object>
    </object></scene>)"));
  // No frame has run since LoadXml, so both calls must have come from loading itself. That is how
  // the test shows that Init precedes the start of the views.
  EXPECT_EQ(Recorder::inits, 2);  // the inactive one too
  EXPECT_NE(Recorder::seen, nullptr);
}

TEST_F(Foundation, AViewWithoutARoomInItsContainerIsReportedAndNotInitialised) {
  // The capture has to exist before the scene loads, or a report made during loading would be
  // missed.
  Engine::LogCapture log;
  Engine::Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Main"><EmptyScope/><Recorder/></object></scene>)"));
  // The frame gives the view the chance to start, so a late initialisation would also show up in
  // the count.
  stage.RunFrames(1);
  EXPECT_EQ(Recorder::inits, 0);
  EXPECT_TRUE(log.Contains("has no room model"));
}

// Shared by several tests below. Inner is inactive and has the Text one level further down, for
// the path helpers; Fader starts inactive with alpha 0, for the fades; Go is the button for the
// freeze.
constexpr const char* STAGE_XML = R"(<scene><object name="Canvas"><CanvasScaler/><SceneController/>
    <object name="Stage" anchor="stretch"><CanvasGroup/>
      <object name="Go" size="200,200"><Image/><Button/></object>
      <object name="Panel"><object name="Inner" active="false"><object name="Deep"><Text/></object></object></object>
      <object name="Fader" active="false"><CanvasGroup alpha="0"/><UIEffect/></object>
    </object></object></scene>)";

TEST_F(Foundation, AFrozenStageTakesNoTapUntilItResumes) {
  Engine::Headless stage;
  ASSERT_TRUE(stage.LoadXml(STAGE_XML));
  stage.RunFrames(1);
  int clicks = 0;
  Engine::Headless::Find("Canvas/Stage/Go")->GetComponent<Engine::Button>()->AddListener([&] { ++clicks; });
  SceneController::Freeze();
  EXPECT_TRUE(SceneController::IsFreezing());
  stage.Tap("Canvas/Stage/Go");
  EXPECT_EQ(clicks, 0);
  SceneController::Resume();
  EXPECT_FALSE(SceneController::IsFreezing());
  // The count must be 1 here, not 2: a tap made during the freeze is dropped, not kept and
  // delivered after Resume.
  stage.Tap("Canvas/Stage/Go");
  EXPECT_EQ(clicks, 1);
}

TEST_F(Foundation, UnloadingAnySceneStopsEveryTweenSoNoCallbackReachesTheNextScene) {
  Engine::Headless stage;
  ASSERT_TRUE(stage.LoadXml(STAGE_XML, "First"));
  stage.RunFrames(1);
  bool called = false;
  Engine::Tweens::DelayedCall(1.0f, [&] { called = true; });
  ASSERT_TRUE(stage.LoadXml(STAGE_XML, "Second"));
  // The call was due after 1 s and the second scene runs for 1.5 s, so a tween that survived the
  // change of scene would have fired by now.
  stage.RunFor(1.5);
  EXPECT_FALSE(called);
  EXPECT_EQ(Engine::TweenManager::PlayingCount(), 0);
}

TEST_F(Foundation, FadesStartFromTheCurrentAlphaAndTheLastOneWins) {
  Engine::Headless stage;
  ASSERT_TRUE(stage.LoadXml(STAGE_XML));
  stage.RunFrames(1);
  auto* fader = Engine::Headless::Find("Canvas/Stage/Fader");
  auto* effect = fader->GetComponent<UIEffect>();
  auto* group = fader->GetComponent<Engine::CanvasGroup>();
  // The callbacks add 1, 10 and 100, so the sum tells which of them ran: 10 means the first fade
  // out alone, while 11 would mean that the interrupted fade in had finished too.
  int finished = 0;
  effect->FadeIn([&] { ++finished; });
  EXPECT_TRUE(fader->ActiveSelf());
  stage.RunFor(0.1);
  // This proves that the fade in was under way before the next call interrupts it, so the fade out
  // starts from a partial alpha instead of from 0 or 1.
  EXPECT_GT(group->Alpha(), 0.2f);
  effect->FadeOut([&] { finished += 10; });  // stops the fade in: its finish never runs
  // A fade out lets taps through from its first moment. When it ends, the object is inactive and
  // the group blocks again, ready for the next time it is shown.
  EXPECT_FALSE(group->BlocksRaycasts());
  stage.RunFor(0.3);
  EXPECT_EQ(finished, 10);
  EXPECT_FALSE(fader->ActiveSelf());
  EXPECT_TRUE(group->BlocksRaycasts());
  // A fade out of an object already inactive still ends with its finish.
  effect->FadeOut([&] { finished += 100; });
  stage.RunFor(0.3);
  // 10 from the first fade out plus 100 from this one; callers that wait for the finish don't hang
  // on a hidden object.
  EXPECT_EQ(finished, 110);
}

TEST_F(Foundation, PathHelpersFindLogAndSetTextsInTheCurrentLanguage) {
  Engine::Headless stage;
  ASSERT_TRUE(stage.LoadXml(STAGE_XML));
  stage.RunFrames(1);
  auto* controller = Engine::Headless::Find("Canvas")->GetComponent<SceneController>();
  Engine::LogCapture log;
  // The paths are relative to the controller's own object, Canvas. A path that leads nowhere is
  // logged and the call returns normally.
  BehaviourExtension::SetVisible(*controller, "Stage/Nowhere", true);
  EXPECT_TRUE(log.Contains("Stage/Nowhere is not found."));
  EXPECT_FALSE(BehaviourExtension::IsVisible(*controller, "Stage/Panel/Inner"));
  BehaviourExtension::SetVisible(*controller, "Stage/Panel/Inner", true);
  EXPECT_TRUE(BehaviourExtension::IsVisible(*controller, "Stage/Panel/Inner"));

  GameSettings::language = LanguageType::En;
  BehaviourExtension::SetText(*controller, "Deep", "深い", "Deep");  // not a path below: by name in the scene
  // The Text sits on Deep, not on Inner, so this also shows that the helper looks below the named
  // object. In English it appends the last argument: "Deep" becomes "Deep!".
  BehaviourExtension::AddText(*controller, "Stage/Panel/Inner", "！", "!");
  EXPECT_EQ(Engine::Headless::Find("Canvas/Stage/Panel/Inner/Deep")->GetComponent<Engine::Text>()->GetText(), "Deep!");

  // Depth first below "Stage": a path that only exists below one of its children.
  EXPECT_EQ(BehaviourExtension::FindIncludesInactive(*controller, "Inner/Deep"),
            Engine::Headless::Find("Canvas/Stage/Panel/Inner/Deep"));
  // A failed search gives a null pointer, which callers have to check.
  EXPECT_EQ(BehaviourExtension::FindIncludesInactive(*controller, "Missing"), nullptr);
}

}  // namespace

namespace {

TEST_F(Foundation, AButtonNamedInTheSceneFilePopsWhilePressed) {
  Engine::Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Canvas"><CanvasScaler/>
      <object name="Pop" size="200,200"><CanvasGroup/><UIEffect/><Image/>
        <PointerTrigger on-down="UIEffect.PopIn" on-up="UIEffect.PopOut"/></object></object></scene>)"));
  stage.RunFrames(1);
  auto* pop = Engine::Headless::Find("Canvas/Pop");
  Engine::Vector2 centre = Engine::Input::WindowToWorld({360, 640});
  // PointerDown returns the object it hit. The test stops here if the point misses Pop, because
  // the scale checks would then say nothing about the trigger.
  ASSERT_EQ(Engine::Input::PointerDown(centre), pop);
  stage.RunFrames(1);
  // One frame is enough to reach the full 1.1, and one frame after the release the scale is back
  // at 1. The handlers are named only as text in the scene, so this also checks that those names
  // resolve.
  EXPECT_FLOAT_EQ(pop->Rect().LocalScale().x, 1.1f);
  Engine::Input::PointerUp(centre);
  stage.RunFrames(1);
  EXPECT_FLOAT_EQ(pop->Rect().LocalScale().x, 1.0f);
}

}  // namespace
