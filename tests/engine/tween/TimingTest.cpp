// When tweens finish on the virtual clock, where they end, and which clock they follow.

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace Engine;

namespace {

// One fresh set is built for each case. Some tweens keep a reference to it, so they have to be
// over before it goes out of scope at the end of the loop body.
struct Targets {
  SceneObject* object = nullptr;
  SceneObject* child = nullptr;
  CanvasGroup* group = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  // Stands in for a property in the cases that work through a getter or setter.
  float value = 0;
};

// A case makes a tween of 0.5 s and reads the result back as a plain list of floats, so that
// numbers, vectors and colours go through one comparison. The end values are compared exactly,
// without a tolerance.
struct KindCase {
  const char* name;
  std::function<TweenPtr(Targets&)> make;
  std::function<std::vector<float>(Targets&)> read;
  std::vector<float> end;
};

std::vector<float> V(Vector2 v) { return {v.x, v.y}; }
std::vector<float> V(Vector3 v) { return {v.x, v.y, v.z}; }
std::vector<float> V(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Every kind of tween, 0.5 s long: at 30 frames per second the 15th frame is the first at or after
// 0.5 s, so the 14th still shows a value on the way and the 15th the exact end value.
TEST_F(TweenTest, EveryKindEndsExactlyAtTheFirstFrameAtOrAfterItsDuration) {
  // Cases that read more than they animate also check what must stay alone: the image fade expects
  // the red, green and blue set below to be unchanged.
  const std::vector<KindCase> cases = {
      {"canvas group fade",
       [](Targets& t) { return Tweens::Fade(t.group, 0.25f, 0.5f); },
       [](Targets& t) { return std::vector<float>{t.group->Alpha()}; },
       {0.25f}},
      {"image fade",
       [](Targets& t) { return Tweens::Fade(t.image, 0.0f, 0.5f); },
       [](Targets& t) { return V(t.image->GetColor()); },
       {0.2f, 0.4f, 0.6f, 0.0f}},
      {"text fade",
       [](Targets& t) { return Tweens::Fade(t.text, 0.3f, 0.5f); },
       [](Targets& t) { return std::vector<float>{t.text->Alpha()}; },
       {0.3f}},
      {"colour",
       [](Targets& t) { return Tweens::ColorTo(t.image, Color(1, 0, 0.5f, 0.5f), 0.5f); },
       [](Targets& t) { return V(t.image->GetColor()); },
       {1, 0, 0.5f, 0.5f}},
      {"material parameter",
       [](Targets& t) { return Tweens::MaterialFloat(t.image, "_FadePosition", 1, 0.5f); },
       [](Targets& t) { return std::vector<float>{t.image->GetMaterialFloat("_FadePosition")}; },
       {1}},
      {"anchored move",
       [](Targets& t) { return Tweens::MoveAnchored(t.object, Vector2(120.3f, -40), 0.5f); },
       [](Targets& t) { return V(t.object->Rect().AnchoredPosition()); },
       {120.3f, -40}},
      {"local move",
       [](Targets& t) { return Tweens::MoveLocal(t.child, Vector2(7, 9), 0.5f); },
       [](Targets& t) { return V(t.child->Rect().LocalPosition()); },
       {7, 9}},
      {"rotation",
       [](Targets& t) { return Tweens::Rotate(t.object, 90, 0.5f); },
       [](Targets& t) { return std::vector<float>{t.object->Rect().LocalRotation()}; },
       {90}},
      {"scale",
       [](Targets& t) { return Tweens::Scale(t.object, Vector3(1.1f, 1.1f, 1), 0.5f); },
       [](Targets& t) { return V(t.object->Rect().LocalScale()); },
       {1.1f, 1.1f, 1}},
      {"getter and setter",
       [](Targets& t) { return Tweens::To([&t] { return t.value; }, [&t](float v) { t.value = v; }, 3.5f, 0.5f); },
       [](Targets& t) { return std::vector<float>{t.value}; },
       {3.5f}},
      {"vector getter and setter",
       [](Targets& t) {
         // The setter adds both parts of the vector into one number, so the end (1, 2) reads back
         // as 3 and an ignored y would show.
         return Tweens::To([&t] { return Vector2(t.value, 0); }, [&t](Vector2 v) { t.value = v.x + v.y; },
                           Vector2(1, 2), 0.5f);
       },
       [](Targets& t) { return std::vector<float>{t.value}; },
       {3}},
      {"value with a setter",
       [](Targets& t) { return Tweens::Value(0, 1, 0.5f, [&t](float v) { t.value = v; }); },
       [](Targets& t) { return std::vector<float>{t.value}; },
       {1}},
      {"punch",
       [](Targets& t) { return Tweens::PunchPosition(t.object, Vector2(15, 0), 0.5f, 10, 1); },
       [](Targets& t) { return V(t.object->Rect().AnchoredPosition()); },
       {10, 20}},
      {"shake",
       [](Targets& t) { return Tweens::ShakePosition(t.object, 0.5f, 3); },
       [](Targets& t) { return V(t.object->Rect().AnchoredPosition()); },
       {10, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame counts below hold only if each case starts with the clock at its beginning.
    Time::Reset();
    Time::SetTargetFrameRate(30);
    Targets t;
    t.object = Object(c.name);
    // This is also the expected end of the punch and the shake, which return to where they began.
    t.object->Rect().SetAnchoredPosition(Vector2(10, 20));
    t.child = t.object->AddChild("Child");
    t.group = t.object->AddComponent<CanvasGroup>();
    t.image = t.object->AddComponent<Image>();
    t.image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    t.text = t.child->AddComponent<Text>();
    int completions = 0;
    TweenPtr tween = c.make(t);
    // The callback is added after the tween is made but before the first frame, so no completion
    // can be missed.
    tween->OnComplete([&] { ++completions; });
    Frames(14);
    // Frame 14 is at about 0.467 s. For the punch and the shake this also means that they are
    // still away from their start so close to the end.
    EXPECT_NE(c.read(t), c.end);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween->IsPlaying());
    Frame();
    EXPECT_EQ(c.read(t), c.end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsActive());  // auto-killed
    // The extra frames would reveal a second completion or a tween that runs on.
    Frames(3);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, FadesStartFromTheCurrentValueWhenTheyStart) {
  auto* group = Object()->AddComponent<CanvasGroup>();
  group->SetAlpha(1);
  TweenPtr fade = Tweens::Fade(group, 1.0f, 1.0f)->SetEase(Ease::Linear);
  // A fade that had kept the opacity of 1 from when it was made would have nothing to do. Starting
  // from 0.4 it reaches 0.4 + 0.6 * 0.5 = 0.7 halfway.
  group->SetAlpha(0.4f);  // hidden after the fade was made, before it started
  RunUntil(0.5);
  EXPECT_NEAR(group->Alpha(), 0.7f, 1e-4);
  RunUntil(1.0);
  EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(TweenTest, EasesMapProgressAndKeepTheEndsExact) {
  struct EaseCase {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutQuad, 0.75f, 0.875f},
  };
  // The values follow from the usual curves: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
  // InOutCubic at 0.25 is 4 * 0.25 cubed = 0.0625.
  for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4) << static_cast<int>(c.ease);
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}) {
    // The ends are compared exactly because a curve built on sine or cosine could miss them by a
    // rounding error, and a tween would then stop beside its target. Progress beyond 1 is held at
    // 1.
    EXPECT_EQ(EaseValue(e, 0), 0.0f);
    EXPECT_EQ(EaseValue(e, 1), 1.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
  }
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndCanBeChanged) {
  float a = 0, b = 0;
  Tweens::Value(0, 1, 1, [&](float v) { a = v; });
  // The default is taken when a tween is made, so the first one keeps OutQuad, 0.75 at half time,
  // and only the second is linear.
  Tweens::SetDefaultEase(Ease::Linear);
  Tweens::Value(0, 1, 1, [&](float v) { b = v; });
  RunUntil(0.5);
  EXPECT_NEAR(a, 0.75f, 1e-4);
  EXPECT_NEAR(b, 0.5f, 1e-4);
}

TEST_F(TweenTest, DelayedCallsFireAtTheFirstFrameAtOrAfterTheirDelay) {
  struct DelayCase {
    int fps;
    float delay;
    int frame;
  } cases[] = {{30, 0.5f, 15}, {60, 0.5f, 30}, {30, 0.3f, 9}, {30, 0.2f, 6}, {30, 0.075f, 3}, {60, 0.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.delay << " s");
    Time::Reset();
    Time::SetTargetFrameRate(c.fps);
    std::int64_t firedAt = -1;
    Tweens::DelayedCall(c.delay, [&] { firedAt = Time::FrameCount(); });
    // Five more frames are run because a repeated call would overwrite the recorded frame and be
    // noticed.
    Frames(c.frame + 5);
    EXPECT_EQ(firedAt, c.frame);
  }
}

// The loading dots: each step schedules the next from inside its own callback. At 30 fps 0.25 s is
// 7.5 frames; the steps must still land at 0.25, 0.5, 0.75 and 1.0 s, not drift a frame per step.
TEST_F(TweenTest, ChainedDelayedCallsDoNotDrift) {
  std::vector<std::int64_t> frames;
  // The function refers to itself and to the list by reference, so both must outlive the last
  // scheduled call.
  std::function<void()> step = [&] {
    frames.push_back(Time::FrameCount());
    if (frames.size() < 4) Tweens::DelayedCall(0.25f, step, true);
  };
  Tweens::DelayedCall(0.25f, step, true);
  Frames(40);
  // Counted from the exact due time the steps fall at 7.5, 15, 22.5 and 30 frames, rounded up.
  // Counted from the frame each one fired on they would come at 8, 16, 24 and 32.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{8, 15, 23, 30}));
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeStands) {
  Time::SetTimeScale(0);
  bool game = false, real = false;
  Tweens::DelayedCall(0.5f, [&] { game = true; });
  Tweens::DelayedCall(
      0.5f, [&] { real = true; }, true);
  float value = 0;
  Tweens::Value(0, 1, 0.5f, [&](float v) { value = v; })->SetUpdate(true);
  // Fifteen frames are 0.5 s of real time, while no game time passes at a scale of 0.
  Frames(15);
  EXPECT_TRUE(real);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(game);
  Time::SetTimeScale(1);
  // The game-time call has gained nothing while time stood still, so it needs its full 15 frames
  // from here.
  Frames(14);
  EXPECT_FALSE(game);
  Frame();
  EXPECT_TRUE(game);
}

TEST_F(TweenTest, ADelayWaitsBeforeTheStartValueIsRead) {
  float value = 5;
  bool started = false;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 0.5f)
      ->SetDelay(0.5f)
      ->SetEase(Ease::Linear)
      ->OnStart([&] { started = true; });
  Frames(14);
  EXPECT_FALSE(started);
  value = 8;  // changed during the delay: the tween starts from here
  Frame();
  EXPECT_TRUE(started);
  RunUntil(0.75);
  // RunUntil stops on frame 23, about 0.767 s, so the value is 8 + 2 * 0.267 / 0.5, about 9.07. A
  // start read before the delay would have been 5.
  EXPECT_NEAR(value, 8 + 2 * (Time::GameTime() - 0.5) / 0.5, 1e-4);
  RunUntil(1.0);
  EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, AMissingTargetIsReportedAndAnswersADeadTween) {
  LogCapture log;
  // The cast picks the overload for canvas groups, which a bare nullptr could not do.
  TweenPtr t = Tweens::Fade(static_cast<CanvasGroup*>(nullptr), 1, 0.2f);
  // The result is a tween object that is already over, not a null pointer, so a chain of setters
  // can follow without a check. The test has to stop here if it is null, as the next lines use it.
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->IsActive());
  t->SetEase(Ease::Linear)->OnComplete([] { FAIL(); })->SetLoops(2);
  Frames(10);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fade: the target is missing"));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}
