/*
 * Checks how message boxes show, keep and clear the text of an observable message. The fixture
 * owns that observable and one scene; Make places a box under a frame and lets it follow, and Run
 * moves real time forward in frames. Most checks then follow one path: set a message, run to just
 * before the five seconds end, run one more frame and see the text go. The last tests connect a
 * box through Init to a room model instead, which turns message keys into text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "karv/messages/MessageBox.h"
#include "karv/messages/MobMessageBox.h"
#include "karv/messages/WebMessageBox.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/utils/FixedWidthLayout.h"
#include "engine/core/Reset.h"

using namespace Karv;
using Engine::Time;

namespace {

// Time is counted in nanoseconds here; this is one millisecond, so 100 * MS is the length of one
// test frame.
constexpr std::int64_t MS = 1'000'000;

struct MessageBoxFixture : ::testing::Test {
  Observable<std::string> currentMessage{""};
  // The world owns the scene and the scene owns the text; both pointers are only borrowed and go
  // stale once their objects are destroyed.
  Engine::Scene* scene = nullptr;
  Engine::Text* text = nullptr;

  void SetUp() override {
    Engine::ResetAll();
    scene = Engine::World::AddScene(std::make_unique<Engine::Scene>("Main"));
  }
  void TearDown() override {
    // The layout service is set for the whole Text class, so a test that installs one would
    // otherwise change the line breaks of later tests.
    Engine::Text::SetLayoutService(nullptr);
    Engine::ResetAll();
  }

  template <class Box>
  Box* Make() {
    // The box gets a parent of its own because the web layout removes the whole frame, not just
    // the box.
    Engine::SceneObject* frame = scene->CreateRoot("MessageFrame");
    Engine::SceneObject* object = frame->AddChild("MessageBox");
    text = object->AddComponent<Engine::Text>();
    Box* box = object->AddComponent<Box>();
    box->Follow(currentMessage);
    return box;
  }

  // Frames of 100 ms of real time.
  void Run(std::int64_t nanos) {
    // Time advances before the components update, so each update sees the new time. The length is
    // rounded up to whole frames: 4900 ms is 49 frames, 50 ms would be one.
    for (std::int64_t t = 0; t < nanos; t += 100 * MS) {
      Time::Advance(100 * MS);
      Engine::World::UpdateComponents();
    }
  }
};

struct MessageBoxTimeScale : MessageBoxFixture, ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(MessageBoxTimeScale, OpensOnAMessageAndClosesAfterExactlyFiveSecondsOfRealTime) {
  Time::SetTimeScale(GetParam());
  MessageBox* box = Make<MessageBox>();
  currentMessage.SetValue("The drawer is locked.");
  EXPECT_EQ(text->GetText(), "The drawer is locked.");
  EXPECT_TRUE(box->IsClosePending());

  // 4.9 s leaves the text up and the next frame, at exactly 5.0 s, clears it. The pair pins the
  // limit to within one frame.
  Run(4900 * MS);
  EXPECT_EQ(text->GetText(), "The drawer is locked.");
  Run(100 * MS);
  EXPECT_EQ(text->GetText(), "");
  EXPECT_FALSE(box->IsClosePending());
}
// With scale 0 the game time stands still, so a close that counted scaled time would never come.
INSTANTIATE_TEST_SUITE_P(GameTimeScaledOrStopped, MessageBoxTimeScale, ::testing::Values(1.0f, 0.0f));

TEST_F(MessageBoxFixture, TheSameMessageAgainDoesNotExtendAndEmptyIsIgnored) {
  Make<MessageBox>();
  currentMessage.SetValue("It is dark.");
  Run(2000 * MS);
  currentMessage.SetValue("It is dark.");
  Run(1000 * MS);
  currentMessage.SetValue("");
  EXPECT_EQ(text->GetText(), "It is dark.");
  // 2000 + 1000 + 1900 ms is 4.9 s after the first message. Had the repeat at 2 s restarted the
  // count, the text would stay until 7 s and the last check would fail.
  Run(1900 * MS);
  EXPECT_EQ(text->GetText(), "It is dark.");
  Run(100 * MS);
  EXPECT_EQ(text->GetText(), "");
}

TEST_F(MessageBoxFixture, ANewMessageReplacesTheShownOneAndRestartsTheFiveSeconds) {
  Make<MessageBox>();
  currentMessage.SetValue("first");
  Run(4000 * MS);
  currentMessage.SetValue("second");
  EXPECT_EQ(text->GetText(), "second");
  // "second" arrived at 4 s, so the clock now reads 8.9 s. The close of "first" was due at 5 s and
  // would have cleared the text long before this check.
  Run(4900 * MS);
  EXPECT_EQ(text->GetText(), "second");
  Run(100 * MS);
  EXPECT_EQ(text->GetText(), "");
}

TEST_F(MessageBoxFixture, CloseCancelsThePendingClose) {
  MessageBox* box = Make<MessageBox>();
  currentMessage.SetValue("first");
  Run(1000 * MS);
  box->Close();
  EXPECT_EQ(text->GetText(), "");
  EXPECT_FALSE(box->IsClosePending());
  Run(2000 * MS);
  currentMessage.SetValue("second");
  Run(4000 * MS);  // 7 s after "first": its close is gone, "second" has 1 s left
  EXPECT_EQ(text->GetText(), "second");
}

TEST_F(MessageBoxFixture, ABoxWithoutTextOrRemovedFromTheSceneIsHarmless) {
  Engine::SceneObject* object = scene->CreateRoot("Bare");
  MessageBox* bare = object->AddComponent<MessageBox>();
  bare->Follow(currentMessage);
  // The capture starts after Follow, so the error it finds comes from the arrival of a message,
  // not from subscribing.
  Engine::LogCapture log;
  currentMessage.SetValue("hello");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the message box Bare has no Text component")) << log.Dump();

  const std::size_t subscribers = currentMessage.SubscriberCount();
  object->Destroy();
  // Destroy only marks the object; the flush carries it out. The subscriber count is therefore
  // compared after the flush.
  Engine::World::FlushDestroyed();
  EXPECT_EQ(currentMessage.SubscriberCount(), subscribers - 1) << "the box's subscription ends with it";
  log.Clear();
  const std::uint64_t version = Engine::World::ChangeVersion();
  currentMessage.SetValue("after the box is gone");  // must not reach the destroyed box
  // Six seconds is longer than a message stays, so a close left pending by the removed box would
  // show up in the log or in the change version.
  Run(6000 * MS);
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
  EXPECT_EQ(Engine::World::ChangeVersion(), version) << "nothing on screen may change";
  EXPECT_EQ(currentMessage.GetValue(), "after the box is gone");
}

TEST_F(MessageBoxFixture, PhoneLayoutKeepsJapaneseStopsOffTheLineStart) {
  // At five characters per line, the first five kana fill a line and the stop would begin the
  // next. The box breaks before the fifth kana so that it moves down together with the stop.
  Engine::Text::SetLayoutService(FixedWidthLayout(5));
  MobMessageBox* box = Make<MobMessageBox>();
  currentMessage.SetValue("あいうえお。かきく");
  EXPECT_EQ(text->GetText(), "あいうえ\nお。かきく");

  // The shown text now differs from the message, so the same message restarts the 5 s.
  Run(3000 * MS);
  currentMessage.SetValue("あいうえお。かきく");
  // That is 7 s after the first showing but only 4 s after the repeat, so the text is still up;
  // one more second completes the five.
  Run(4000 * MS);
  EXPECT_EQ(text->GetText(), "あいうえ\nお。かきく");
  Run(1000 * MS);
  EXPECT_EQ(text->GetText(), "");

  // English is never re-broken, so the same message again neither changes it nor extends its 5 s.
  GameSettings::language = LanguageType::En;
  currentMessage.SetValue("Abcde. Fgh");
  EXPECT_EQ(text->GetText(), "Abcde. Fgh");
  Run(3000 * MS);
  currentMessage.SetValue("Abcde. Fgh");
  // 3 + 2 s makes five since the first showing, so the repeat in between has added nothing.
  Run(2000 * MS);
  EXPECT_EQ(text->GetText(), "");
  currentMessage.SetValue("Abcde. Fgh");
  box->Close();
  EXPECT_EQ(text->GetText(), "");
}

TEST_F(MessageBoxFixture, RoomModelMessagesReachTheBoxAfterInit) {
  Engine::Preferences::OpenInMemory();
  TestRoom::LoadManagers();
  auto model = TestRoom::NewModel();
  RoomConfiguration configuration = TestRoom::Configuration();
  // The message is placed in the model before the box subscribes. Init must not replay it, which
  // the empty text below confirms.
  model->currentMessage.SetValue("shown before the box existed", false);

  Engine::SceneObject* object = scene->CreateRoot("MessageBox");
  text = object->AddComponent<Engine::Text>();
  auto* box = object->AddComponent<MobMessageBox>();
  box->Init(*model, configuration);
  EXPECT_EQ(text->GetText(), "");  // no immediate call

  GameSettings::language = LanguageType::En;
  model->ShowMessage("box.locked");
  // Without this check, the comparison below would also pass if both texts were empty.
  EXPECT_FALSE(text->GetText().empty());
  EXPECT_EQ(text->GetText(), model->currentMessage.GetValue());
}

TEST_F(MessageBoxFixture, WebLayoutRemovesItsBranchOnInit) {
  Engine::Preferences::OpenInMemory();
  TestRoom::LoadManagers();
  auto model = TestRoom::NewModel();
  RoomConfiguration configuration = TestRoom::Configuration();
  WebMessageBox* box = Make<WebMessageBox>();
  Engine::SceneObject* frame = scene->Find("MessageFrame");
  ASSERT_NE(frame, nullptr);
  box->Init(*model, configuration);
  // Init hides the frame at once, but the frame stays in the scene until the flush. After that,
  // box and text point to destroyed objects and must not be used.
  EXPECT_FALSE(frame->ActiveSelf());
  Engine::World::FlushDestroyed();
  EXPECT_EQ(scene->Find("MessageFrame"), nullptr);
  // Both sources the box could have heard, the model and the fixture's observable, still send
  // after its removal; neither may reach it.
  model->ShowMessage("box.locked");
  currentMessage.SetValue("nobody listens");
}
