// Killing, keeping for reuse, restarting, and tweens tied to scene objects.

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/tween/TweenFixture.h"
#include "engine/core/Reset.h"

using namespace Engine;

TEST_F(TweenTest, KilledTweensNeverRunTheirCompletion) {
  auto* a = Object("A")->AddComponent<CanvasGroup>();
  auto* b = Object("B")->AddComponent<CanvasGroup>();
  std::vector<std::string> done;
  Tweens::Fade(a, 0, 0.2f)->OnComplete([&] { done.push_back("a1"); });
  Tweens::Fade(a, 0, 0.2f)->OnComplete([&] { done.push_back("a2"); });
  Tweens::Fade(b, 0, 0.2f)->OnComplete([&] { done.push_back("b"); });
  TweenPtr call = Tweens::DelayedCall(0.2f, [&] { done.push_back("call"); });
  Frame();
  EXPECT_TRUE(TweenManager::IsTweening(a));
  // Kill returns how many tweens it ended, here both fades on a. That leaves b's fade and the
  // delayed call, the two that PlayingCount reports next.
  EXPECT_EQ(TweenManager::Kill(a), 2);
  EXPECT_FALSE(TweenManager::IsTweening(a));
  EXPECT_TRUE(TweenManager::IsTweening(b));
  EXPECT_EQ(TweenManager::PlayingCount(), 2);
  // The frame counts in these tests work out at 1/30 s a frame, so the 11 frames so far make about
  // 0.37 s, enough for the surviving 0.2 s tweens to finish.
  Frames(10);
  EXPECT_EQ(done, (std::vector<std::string>{"b", "call"}));

  Tweens::DelayedCall(0.2f, [&] { done.push_back("late"); });
  Tweens::Sequence()->AppendInterval(0.1f)->AppendCallback([&] { done.push_back("seq"); });
  TweenManager::KillAll();
  EXPECT_EQ(TweenManager::PlayingCount(), 0);
  Frames(10);
  // Still "b" and "call" from before: neither the late call nor the sequence's callback ran after
  // KillAll.
  EXPECT_EQ(done.size(), 2u);
  EXPECT_FALSE(call->IsActive());
}

TEST_F(TweenTest, KillsCanCompleteInstead) {
  auto* g = Object()->AddComponent<CanvasGroup>();
  bool done = false;
  Tweens::Fade(g, 0.5f, 1)->OnComplete([&] { done = true; });
  bool other = false;
  // SetTarget is what ties this call to g, since a delayed call animates no object of its own.
  // Without it Kill(g, true) would count 1.
  Tweens::DelayedCall(5, [&] { other = true; })->SetTarget(g);
  Frame();
  // Passing true takes each tween to its end and runs its completion, so the 5 s call fires after
  // a single frame and the alpha lands on 0.5.
  EXPECT_EQ(TweenManager::Kill(g, true), 2);
  EXPECT_TRUE(other);
  TweenManager::KillAll(true);
  EXPECT_TRUE(done);
  EXPECT_EQ(g->Alpha(), 0.5f);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  std::vector<std::string> log;
  TweenPtr self, other, third;
  // The callbacks capture the handles by reference because the handles are still empty when the
  // lambdas are made. They are filled in before the first frame runs.
  self = Tweens::Value(0, 1, 0.5f, [](float) {})->OnUpdate([&] {
    log.push_back("self update");
    self->Kill();  // itself, mid-frame
  });
  self->OnComplete([&] { log.push_back("self done"); });
  other = Tweens::DelayedCall(0.1f, [&] {
    log.push_back("other");
    third->Kill();            // a tween later in the same frame
    TweenManager::KillAll();  // and everything, itself included
  });
  third = Tweens::DelayedCall(0.1f, [&] { log.push_back("third"); });
  Frames(10);
  // One "self update" shows that the kill took effect in the first frame. "third" is absent
  // although it was due in the same frame as "other", because "other" was created first and killed
  // it before its turn.
  EXPECT_EQ(log, (std::vector<std::string>{"self update", "other"}));
  EXPECT_FALSE(self->IsActive());
  EXPECT_FALSE(third->IsActive());
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenKeptForReuseCanBeRestartedAndAskedAboutLater) {
  SceneObject* button = Object("Button");
  int completions = 0;
  // SetAutoKill(false) keeps the tween active after it completes; Restart depends on that.
  TweenPtr shake = Tweens::PunchPosition(button, Vector2(-20, 0), 0.5f, 10, 1)->SetAutoKill(false)->OnComplete([&] {
    ++completions;
  });
  Frames(5);
  EXPECT_TRUE(shake->IsPlaying());
  // 5 + 10 frames make the full 0.5 s, which completes the punch and brings the button back to
  // where it started.
  Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(shake->IsActive());
  EXPECT_FALSE(shake->IsPlaying());
  EXPECT_TRUE(shake->IsComplete());
  EXPECT_EQ(button->Rect().AnchoredPosition(), Vector2(0, 0));

  shake->Restart();
  EXPECT_TRUE(shake->IsPlaying());
  Frames(2);
  EXPECT_NE(button->Rect().AnchoredPosition(), Vector2(0, 0));
  // 2 + 13 frames is again exactly 0.5 s, so a restart counts from zero and runs the completion a
  // second time.
  Frames(13);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(button->Rect().AnchoredPosition(), Vector2(0, 0));

  // Once it is killed the handle still answers, and a restart is refused aloud.
  shake->Kill();
  LogCapture log;
  shake->Restart();
  EXPECT_FALSE(shake->IsActive());
  EXPECT_FALSE(shake->IsPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Restart of a killed tween"));
  Frames(20);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, AFinishedTweenIsGoneButItsHandleStaysSafe) {
  TweenPtr blink = Tweens::DelayedCall(0.1f, [] {});
  Frames(5);
  EXPECT_FALSE(blink->IsActive());
  EXPECT_FALSE(blink->IsPlaying());
  // The manager has already let go of the tween, and the handle keeps the object alive. Each of
  // these calls must then do nothing, and none may register the tween again.
  blink->Pause();
  blink->Play();
  blink->Complete();
  blink->Kill();
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, PauseStopsTheClockOfATween) {
  float v = 0;
  TweenPtr t = Tweens::Value(0, 1, 1, [&](float x) { v = x; })->SetEase(Ease::Linear);
  Frames(15);
  t->Pause();
  // About 0.5, as 15 of the tween's 30 frames have run.
  float held = v;
  Frames(30);
  EXPECT_EQ(v, held);
  EXPECT_EQ(TweenManager::PlayingCount(), 0);
  t->Play();
  // 15 + 14 is one frame short of the end, and the next frame reaches 1 exactly. The 30 paused
  // frames therefore count for nothing.
  Frames(14);
  EXPECT_LT(v, 1);
  Frame();
  EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, ALinkedTweenPausesWhileItsObjectIsInactiveAndResumes) {
  SceneObject* parent = Object("Parent");
  SceneObject* cursor = parent->AddChild("Cursor");
  float v = 0;
  bool done = false;
  Tweens::Value(0, 1, 1, [&](float x) { v = x; })->SetEase(Ease::Linear)->SetLink(cursor)->OnComplete([&] {
    done = true;
  });
  Frames(15);
  parent->SetActive(false);  // an ancestor hides it
  float held = v;
  Frames(60);
  EXPECT_EQ(v, held);
  EXPECT_EQ(TweenManager::PlayingCount(), 0);
  parent->SetActive(true);
  // Only 14 of these frames move the tween, giving 15 + 14 = 29 of 30, so it finishes on the next
  // one.
  Frames(15);  // the first only starts the clock again
  EXPECT_FALSE(done);
  Frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, RestartOnEnableStartsOverWhenShownAgain) {
  SceneObject* button = Object("Button");
  auto* group = button->AddComponent<CanvasGroup>();
  TweenPtr pulse = Tweens::Fade(group, 0.2f, 1)
                       ->SetEase(Ease::Linear)
                       ->SetLoops(-1)
                       ->SetLink(button, LinkBehaviour::RestartOnEnable);
  button->SetActive(false);  // hidden straight away: nothing moves
  Frames(30);
  EXPECT_EQ(group->Alpha(), 1.0f);
  button->SetActive(true);
  Frame();  // the frame it is shown in starts the clock
  EXPECT_EQ(group->Alpha(), 1.0f);
  Frames(15);
  // Halfway through a linear fade from 1 to 0.2: 1 - 0.8 * 0.5 = 0.6. The clock-starting frame
  // adds nothing, so 15 frames are exactly 0.5 s.
  EXPECT_NEAR(group->Alpha(), 0.6f, 1e-3);
  button->SetActive(false);
  Frames(5);
  button->SetActive(true);
  Frame();  // back at the start value, the clock starting again
  EXPECT_EQ(group->Alpha(), 1.0f);
  Frames(15);
  EXPECT_NEAR(group->Alpha(), 0.6f, 1e-3);
  EXPECT_TRUE(pulse->IsPlaying());
}

TEST_F(TweenTest, OtherLinkBehaviours) {
  SceneObject* a = Object("A");
  SceneObject* b = Object("B");
  SceneObject* c = Object("C");
  float va = 0, vb = 0, vc = 0;
  TweenPtr ta = Tweens::Value(0, 1, 1, [&](float x) { va = x; })->SetLink(a, LinkBehaviour::KillOnDisable);
  TweenPtr tb = Tweens::Value(0, 1, 1, [&](float x) { vb = x; })->SetLink(b, LinkBehaviour::PauseOnDisable);
  TweenPtr tc = Tweens::Value(0, 1, 1, [&](float x) { vc = x; })->SetLink(c, LinkBehaviour::KillOnDestroy);
  Frame();
  a->SetActive(false);
  b->SetActive(false);
  c->SetActive(false);
  // Together with the frame before the objects were hidden this makes 30, the whole second that
  // the third tween needs.
  Frames(29);
  EXPECT_FALSE(ta->IsActive());
  EXPECT_FALSE(tb->IsPlaying());
  EXPECT_EQ(vc, 1);  // plays on while inactive
  b->SetActive(true);
  Frames(5);
  EXPECT_FALSE(tb->IsPlaying());  // stays paused until asked
  tb->Play();
  // The second tween had moved before it was paused, so 30 more frames are enough to finish it.
  Frames(30);
  EXPECT_EQ(vb, 1);
}

TEST_F(TweenTest, DestroyingTheLinkedObjectOrTheTargetKillsWithoutCompletion) {
  SceneObject* linked = Object("Linked");
  SceneObject* target = Object("Target");
  auto* group = target->AddComponent<CanvasGroup>();
  int completions = 0;
  float v = 0;
  // The four tweens reach their object by different routes: a link, a component as target, the
  // scene object itself as target, and a sequence given a target by hand. Each route has to notice
  // the destruction.
  TweenPtr a = Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; })->SetLink(linked)->OnComplete([&] { ++completions; });
  TweenPtr b = Tweens::Fade(group, 0, 0.5f)->OnComplete([&] { ++completions; });
  TweenPtr c = Tweens::MoveAnchored(target, Vector2(5, 5), 0.5f)->OnComplete([&] { ++completions; });
  SequencePtr d = Tweens::Sequence()->AppendInterval(0.5f)->SetTarget(group)->OnComplete([&] { ++completions; });
  Frames(3);
  linked->Destroy();
  target->Destroy();
  World::FlushDestroyed();
  // 3 + 20 frames is well past the 15 that 0.5 s takes, so a surviving tween would have completed
  // by now.
  Frames(20);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(b->IsActive());
  EXPECT_FALSE(c->IsActive());
  EXPECT_FALSE(d->IsActive());
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// A looping blink whose callback holds its own handle must not keep itself alive for ever.
TEST_F(TweenTest, KillingReleasesWhatCallbacksHold) {
  auto marker = std::make_shared<int>(1);
  std::weak_ptr<int> watch = marker;
  {
    SequencePtr blink = Tweens::Sequence();
    // The callback holds a copy of the handle of the sequence that owns it, a cycle that reference
    // counting alone never frees. Killing has to drop the callbacks to break it.
    blink->AppendCallback([blink, marker] { (void)blink; })->AppendInterval(0.5f)->SetLoops(-1);
    // Leaves the callback's copy as the owner, so the weak pointer expires only when the callback
    // itself is released.
    marker.reset();
    Frames(3);
    TweenManager::KillAll();
  }
  EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRewindBackToTheStart) {
  SceneObject* o = Object();
  int completions = 0;
  // Kept after completion so that Rewind and Play still have a tween to work on.
  TweenPtr move = Tweens::MoveAnchored(o, Vector2(30, 0), 1)->SetAutoKill(false)->OnComplete([&] { ++completions; });
  Frames(3);
  move->Complete();
  EXPECT_EQ(o->Rect().AnchoredPosition(), Vector2(30, 0));
  EXPECT_EQ(completions, 1);
  move->Rewind();
  EXPECT_EQ(o->Rect().AnchoredPosition(), Vector2(0, 0));
  Frames(40);
  EXPECT_EQ(o->Rect().AnchoredPosition(), Vector2(0, 0));  // rewound means paused
  move->Play();
  // A full 30 frames are needed, since Rewind put the tween back to zero; the second completion
  // comes at the end of them.
  Frames(30);
  EXPECT_EQ(completions, 2);

  // An endless tween completes by finishing the loop it is in.
  float v = 0;
  TweenPtr endless =
      Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; })->SetLoops(-1)->OnComplete([&] { ++completions; });
  // 40 frames are about 1.33 s, so with 0.5 s loops the tween is a third of the way through its
  // third loop.
  Frames(40);
  endless->Complete();
  EXPECT_EQ(v, 1);
  // The counter is shared with the move above: two completions from that and one from here.
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(endless->IsActive());
}

TEST_F(TweenTest, IsTweeningCanAskForPlayingOnly) {
  auto* g = Object()->AddComponent<CanvasGroup>();
  TweenPtr t = Tweens::Fade(g, 0, 1);
  EXPECT_TRUE(TweenManager::IsTweening(g));
  t->Pause();
  // A paused tween still counts as tweening its target unless the second argument asks for playing
  // ones only.
  EXPECT_TRUE(TweenManager::IsTweening(g));
  EXPECT_FALSE(TweenManager::IsTweening(g, true));
  EXPECT_FALSE(TweenManager::IsTweening(nullptr));
  t->Kill();
  EXPECT_FALSE(TweenManager::IsTweening(g));
}

// Leaving a scene from inside a callback (a curtain fade that loads the next scene) takes down
// objects that tweens later in the same frame still point at; they must notice, not touch them.
TEST_F(TweenTest, UnloadingASceneFromACallbackLeavesItsTweensUntouched) {
  Scene* room = World::AddScene(std::make_unique<Scene>("Room"));
  auto* door = room->CreateRoot("Door")->AddComponent<CanvasGroup>();
  SceneObject* tube = room->CreateRoot("Tube");
  // The curtain is made outside the room, so its own fade outlives the unload that it triggers.
  auto* curtain = Object("Curtain")->AddComponent<CanvasGroup>();
  int completions = 0;
  // Created first, so it runs ahead of the other two in each frame. It completes after 0.2 s,
  // while their 0.5 s tweens are still midway.
  Tweens::Fade(curtain, 1, 0.2f)->OnComplete([room] { World::UnloadScene(room); });
  Tweens::Fade(door, 0, 0.5f)->OnComplete([&] { ++completions; });
  Tweens::Sequence()->Append(Tweens::PunchPosition(tube, Vector2(5, 0), 0.5f))->AppendCallback([&] { ++completions; });
  Frames(30);
  EXPECT_EQ(completions, 1);  // the sequence's own callback still runs; its punch was skipped
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST(TweenCallbacks, AThrowingCallbackIsLoggedAndTweensGoOn) {
  // This test does not use the fixture, so it clears whatever earlier tests left in the global
  // modules.
  Engine::ResetAll();
  Engine::LogCapture log;
  bool later = false;
  Engine::Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("bad callback"); });
  // Due after the throwing call, so it fires only if the manager keeps updating once an exception
  // has come out of a callback.
  Engine::Tweens::DelayedCall(0.2f, [&] { later = true; });
  for (int i = 0; i < 10; ++i) {
    // Update takes no time step, so the clock has to be moved by hand before each call.
    Engine::Time::Advance(Engine::Time::FrameStepNanos());
    Engine::TweenManager::Update();
  }
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "bad callback")) << log.Dump();
}
