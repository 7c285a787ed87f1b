// Sequences (order, joins, intervals, callbacks) and loops.

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace Engine;

namespace {
// Journal entries "what@frame".
struct Journal {
  std::vector<std::string> lines;
  // The returned function stores the journal's address and a copy of the text, so the journal must
  // stay in place for as long as a tween may call it. The frame number is read when the function
  // runs, not when the note is made.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { lines.push_back(what + "@" + std::to_string(Time::FrameCount())); };
  }
};
}  // namespace

TEST_F(TweenTest, APieceStartsWhenTheOneBeforeItEndsAndJoinsRunTogether) {
  Journal j;
  float a = 0, b = 0, c = 0;
  // The first Append covers 0 to 0.5 s and the Join shares its start at 0. The next Append runs
  // from 0.5 to 1.0 s and the interval carries the end to 1.5 s. InsertCallback takes a time from
  // the start of the sequence, so it fires first although it is added near the end.
  Tweens::Sequence()
      ->Append(Tweens::Value(0, 1, 0.5f, [&](float v) { a = v; })->OnComplete(j.Note("a")))
      ->Join(Tweens::Value(0, 1, 0.2f, [&](float v) { b = v; })->OnComplete(j.Note("b")))
      ->Append(Tweens::Value(0, 1, 0.5f, [&](float v) { c = v; })->OnStart(j.Note("c starts"))->OnComplete(j.Note("c")))
      ->AppendInterval(0.5f)
      ->AppendCallback(j.Note("callback"))
      ->InsertCallback(0.1f, j.Note("inserted"))
      ->OnComplete(j.Note("done"));
  // 30 fps: 0.1 s is frame 3, 0.2 s frame 6, 0.5 s 15, 1.0 s 30 and 1.5 s frame 45.
  Frames(50);
  // Where two entries share a frame their order matters too: the earlier piece completes before
  // the next one starts, and the last callback runs before the sequence's own completion.
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"inserted@3", "b@6", "a@15", "c starts@15", "c@30", "callback@45", "done@45"}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
}

// A long frame (a hitch) must not reorder what happens inside it.
TEST_F(TweenTest, OneLongFrameKeepsTheOrderOfEverythingInIt) {
  std::vector<std::string> order;
  auto* group = Object()->AddComponent<CanvasGroup>();
  float seenByCallback = -1;
  Tweens::Sequence()
      ->Append(Tweens::Value(0, 1, 1, [](float) {})->OnComplete([&] { order.push_back("long"); }))
      ->Insert(0.2f, Tweens::Fade(group, 0, 0.2f)->OnComplete([&] { order.push_back("fade"); }))
      ->InsertCallback(0.5f,
                       [&] {
                         order.push_back("middle");
                         seenByCallback = group->Alpha();
                       })
      ->AppendCallback([&] { order.push_back("end"); });
  TweenManager::Update();  // starts it
  // Three seconds pass in one step, far beyond the whole sequence of 1 s, so each event falls into
  // the next update.
  Time::Advance(Tween::ToNanos(3));
  TweenManager::Update();
  // The order follows the places in the sequence, not the order of adding: the fade ends at 0.2 +
  // 0.2 = 0.4 s, the callback stands at 0.5 s, the long piece ends at 1 s and the appended
  // callback comes after it.
  EXPECT_EQ(order, (std::vector<std::string>{"fade", "middle", "long", "end"}));
  EXPECT_EQ(seenByCallback, 0.0f);  // the fade had ended by 0.5 s
}

// Both fades are made before either has run, so the second can start from 0.3 only if it reads the
// opacity when its turn comes.
TEST_F(TweenTest, ChainedFadesTakeTheirStartWhenTheirTurnComes) {
  auto* group = Object()->AddComponent<CanvasGroup>();
  Tweens::Sequence()
      ->Append(Tweens::Fade(group, 0.3f, 0.5f)->SetEase(Ease::Linear))
      ->Append(Tweens::Fade(group, 1.0f, 0.5f)->SetEase(Ease::Linear));
  RunUntil(0.5);
  EXPECT_NEAR(group->Alpha(), 0.3f, 1e-4);
  RunUntil(0.75);
  // 0.75 s is 22.5 frames, so RunUntil stops on frame 23 at about 0.767 s. The expected value is
  // therefore worked out from the clock: 0.3 + 0.7 * 0.267 / 0.5 is about 0.673.
  EXPECT_NEAR(group->Alpha(), 0.3f + 0.7f * (Time::GameTime() - 0.5) / 0.5, 1e-3);
  RunUntil(1.0);
  EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(TweenTest, SequenceUpdatesRunEveryFrameItAdvances) {
  int updates = 0;
  SequencePtr s = Tweens::Sequence()->AppendInterval(0.5f)->OnUpdate([&] { ++updates; });
  // The frames after the 15th show that an ended sequence makes no more update calls.
  Frames(30);
  EXPECT_EQ(updates, 15);  // the 15th frame reaches 0.5 s and ends it
  EXPECT_FALSE(s->IsActive());
}

// The accepted-code and failed-code timings of the room's locks.
TEST_F(TweenTest, FreezeWaitPunchResumeTakesPointSevenSeconds) {
  SceneObject* buttons = Object("Buttons");
  buttons->Rect().SetAnchoredPosition(Vector2(40, 80));
  Journal j;
  // The note is called at once, before any frame has run, which gives the entry for frame 0.
  j.Note("freeze")();
  Tweens::Sequence()
      ->AppendInterval(0.2f)
      ->Append(Tweens::PunchPosition(buttons, Vector2(15, 0), 0.5f, 10, 1))
      ->AppendCallback(j.Note("resume"));
  Frames(25);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"freeze@0", "resume@21"}));  // 0.7 s is frame 21
  // The comparison is exact: after the punch the buttons must be back on their starting point.
  EXPECT_EQ(buttons->Rect().AnchoredPosition(), Vector2(40, 80));
}

TEST_F(TweenTest, LoopsRepeatACountOfTimesOrWithoutEnd) {
  float v = 0;
  int steps = 0, completions = 0;
  TweenPtr t = Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; })
                   ->SetEase(Ease::Linear)
                   ->SetLoops(3)
                   ->OnStepComplete([&] { ++steps; })
                   ->OnComplete([&] { ++completions; });
  // Frame 16 is one frame into the second loop, so the linear value is 1/15, about 0.067.
  Frames(16);
  EXPECT_EQ(steps, 1);
  EXPECT_LT(v, 0.1f);  // back at the start for the second loop
  Frames(29);          // 1.5 s: frame 45
  // The last loop counts as a step as well, so three loops make three steps, while the completion
  // comes once for the whole tween.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(v, 1);

  float y = 0;
  Tweens::Value(0, 1, 0.5f, [&](float x) { y = x; })->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
  Frames(15);
  EXPECT_NEAR(y, 1, 1e-4);
  Frames(15);
  EXPECT_EQ(y, 0);  // an even number of yoyo loops ends at the start

  float e = 0;
  TweenPtr endless = Tweens::Value(0, 1, 0.5f, [&](float x) { e = x; })->SetLoops(-1);
  // 300 frames are 10 s, which is 20 loops of 0.5 s.
  Frames(300);
  EXPECT_TRUE(endless->IsPlaying());
  EXPECT_EQ(endless->CompletedLoops(), 20);
  // A tween without an end has no total length and answers -1 when loops are included.
  EXPECT_EQ(endless->Duration(true), -1.0f);
}

// The cursor blink: opacity 1, wait 0.5 s, opacity 0, wait 0.5 s, for ever; paused while hidden.
TEST_F(TweenTest, AnEndlessBlinkKeepsItsBeatAndPausesWithItsObject) {
  SceneObject* unit = Object("Unit");
  auto* text = unit->AddComponent<Text>();
  Tweens::Sequence()
      ->AppendCallback([text] { text->SetAlpha(1); })
      ->AppendInterval(0.5f)
      ->AppendCallback([text] { text->SetAlpha(0); })
      ->AppendInterval(0.5f)
      ->SetLoops(-1)
      ->SetLink(unit);
  // Neither callback writes 0.5, so the first frame must show that the callback at time zero has
  // run.
  text->SetAlpha(0.5f);
  // 0.5 s is 15 frames: frames 1..14 lit, 15..29 dark, 30..44 lit, 45..59 dark, 60 lit again.
  for (int f = 1; f <= 60; ++f) {
    Frame();
    // Integer division numbers the half-second phases: frame 14 gives 0 and is lit, frame 15 gives
    // 1 and is dark, and frame 60 gives 4, the start of the third loop.
    EXPECT_EQ(text->Alpha(), (f / 15) % 2 == 0 ? 1.0f : 0.0f) << "frame " << f;
  }
  unit->SetActive(false);
  Frames(100);
  unit->SetActive(true);
  // The marker value again shows whether a callback has run. Frame 60 had just begun a lit phase,
  // so the next change is 15 counted frames away. The first frame after reactivation adds no time,
  // so 1 + 14 frames leave the marker alone and the one after them turns the text dark.
  text->SetAlpha(0.5f);
  Frame();  // starts its clock again, just inside a lit phase
  Frames(14);
  EXPECT_EQ(text->Alpha(), 0.5f);
  Frame();
  EXPECT_EQ(text->Alpha(), 0.0f);
}

TEST_F(TweenTest, ASequenceLoopStartsItsPiecesOverFromTheirFirstValues) {
  auto* group = Object()->AddComponent<CanvasGroup>();
  group->SetAlpha(1);
  SequencePtr pulse = Tweens::Sequence()
                          ->Append(Tweens::Fade(group, 0.3f, 0.5f)->SetEase(Ease::InOutSine))
                          ->Append(Tweens::Fade(group, 1.0f, 0.5f)->SetEase(Ease::InOutSine))
                          ->AppendInterval(0.5f)
                          ->SetLoops(-1);
  RunUntil(0.5);
  EXPECT_NEAR(group->Alpha(), 0.3f, 1e-4);
  // The second fade ended at 1.0 s, so 1.25 s lies within the closing interval, where the opacity
  // has to hold.
  RunUntil(1.25);
  EXPECT_EQ(group->Alpha(), 1.0f);
  RunUntil(2.0);  // the second loop's first fade has ended again
  EXPECT_NEAR(group->Alpha(), 0.3f, 1e-4);
  // The opacity is 0.3 at this moment, so a value near 1 one frame later means the fade started
  // over from its recorded first value and not from the current one.
  pulse->Restart();
  Frame();
  EXPECT_GT(group->Alpha(), 0.99f);
}

// One counter serves the piece, the callback and the sequence, so a single unwanted call from any
// of them fails the test.
TEST_F(TweenTest, KillingASequenceKillsItsPiecesWithoutCompletions) {
  int completions = 0;
  TweenPtr inner = Tweens::Value(0, 1, 1, [](float) {})->OnComplete([&] { ++completions; });
  SequencePtr s =
      Tweens::Sequence()->Append(inner)->AppendCallback([&] { ++completions; })->OnComplete([&] { ++completions; });
  EXPECT_TRUE(inner->IsNested());
  Frames(5);
  EXPECT_TRUE(inner->IsPlaying());
  EXPECT_EQ(TweenManager::PlayingCount(), 1);  // the sequence; its piece is driven by it
  s->Kill();
  EXPECT_FALSE(inner->IsActive());
  // Together with the first 5 frames this makes 1.5 s, well past the 1 s at which the callbacks
  // would have run.
  Frames(40);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, SequencesNestAndRefuseBadPieces) {
  Journal j;
  SequencePtr inner = Tweens::Sequence()->AppendInterval(0.2f)->AppendCallback(j.Note("inner"));
  SequencePtr outer = Tweens::Sequence()->AppendInterval(0.1f)->Append(inner)->AppendCallback(j.Note("outer"));
  // Each refused piece must leave the sequence usable and its timing as it was. The inner sequence
  // stays with its first owner and so reports once, not twice.
  outer->Append(outer);               // itself
  outer->Append(nullptr);             // nothing
  Tweens::Sequence()->Append(inner);  // already taken
  Frames(20);
  // The inner callback stands at 0.1 + 0.2 = 0.3 s, frame 9. The outer one follows at the same
  // time, so the nested sequence has to finish first.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"inner@9", "outer@9"}));
}

TEST_F(TweenTest, ADelayedSequenceAndAPrependedIntervalShiftEverything) {
  Journal j;
  // The prepended interval moves the pieces already added, a from 0 to 0.2 s and b from 0.1 to 0.3
  // s. The delay adds another 0.1 s, giving 0.3 and 0.4 s, or frames 9 and 12.
  Tweens::Sequence()
      ->AppendCallback(j.Note("a"))
      ->AppendInterval(0.1f)
      ->AppendCallback(j.Note("b"))
      ->PrependInterval(0.2f)
      ->SetDelay(0.1f);
  Frames(20);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a@9", "b@12"}));
}
