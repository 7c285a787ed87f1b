// Rotations the short way round, punches and shakes.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

using namespace Engine;

// A turn is measured from the start along the shorter arc and is not wrapped on the way, so 350 to
// 10 passes 360 and 10 to 350 passes 0. From 720 to 30 the shorter arc is +30, which gives 735
// halfway and would give 750 at the end, yet the last frame must hold the 30 that was asked for. A
// half turn from 0 to 180 has two equal ways and goes upwards through 90.
TEST_F(TweenTest, RotationsTakeTheShorterWayAndEndOnTheGivenAngle) {
  struct RotateCase {
    float from, to, halfway;
  } cases[] = {{350, 10, 360}, {10, 350, 0}, {-170, 170, -180}, {0, 180, 90}, {0, 90, 45}, {720, 30, 735}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    Time::Reset();
    SceneObject* o = Object();
    o->Rect().SetLocalRotation(c.from);
    Tweens::Rotate(o, c.to, 1.0f)->SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(o->Rect().LocalRotation(), c.halfway, 0.01f);
    Frames(15);
    EXPECT_EQ(o->Rect().LocalRotation(), c.to);
  }
}

// The target is an angle in the scene, so under a parent turned by 30 the child's own angle has to
// end at 100 - 30 = 70.
TEST_F(TweenTest, RotationInTheScenesFrameCountsTheParentsTurn) {
  SceneObject* parent = Object("Parent");
  parent->Rect().SetLocalRotation(30);
  SceneObject* child = parent->AddChild("Child");
  Tweens::Rotate(child, 100, 0.5f, RotateFrame::Scene);
  Frames(15);
  EXPECT_NEAR(child->Rect().WorldRotation(), 100, 1e-3);
  EXPECT_NEAR(child->Rect().LocalRotation(), 70, 1e-3);
}

namespace {
// The x offsets of a punch, one per frame, at 60 fps.
std::vector<float> PunchPath(TweenTest& test, Vector2 punch, float elasticity, bool snapping, Vector2 start) {
  // The caller picks the frame rate. At 60 fps the 30 samples match the 0.5 s of the punch, while
  // at 30 fps it ends with sample 15 and the rest show the object at rest. The samples are
  // relative to the start, and y is checked here on each frame because the punches passed in are
  // purely horizontal.
  SceneObject* o = test.Object();
  o->Rect().SetAnchoredPosition(start);
  Tweens::PunchPosition(o, punch, 0.5f, 10, elasticity, snapping);
  std::vector<float> xs;
  for (int i = 0; i < 30; ++i) {
    TweenTest::Frame();
    xs.push_back(o->Rect().AnchoredPosition().x - start.x);
    EXPECT_EQ(o->Rect().AnchoredPosition().y, start.y);
  }
  return xs;
}
}  // namespace

TEST_F(TweenTest, PunchesSwingAroundTheStartAndEndExactlyThere) {
  Time::SetTargetFrameRate(60);
  // 10.37 has no exact float form, so an end reached by adding and removing offsets could miss it
  // by a rounding error. The exact zero below holds only if the start itself is put back.
  std::vector<float> xs = PunchPath(*this, Vector2(15, 0), 1, false, Vector2(10.37f, -4));
  EXPECT_EQ(xs.back(), 0.0f);
  float most = *std::max_element(xs.begin(), xs.end());
  float least = *std::min_element(xs.begin(), xs.end());
  EXPECT_GT(most, 12);  // the first swing nearly reaches the full strength
  EXPECT_LE(most, 15);
  EXPECT_LT(least, -8);  // elasticity 1 swings back well past the start
  // The swings die down: the last third moves far less than the first.
  float early = 0, late = 0;
  for (int i = 0; i < 10; ++i) early = std::max(early, std::fabs(xs[i]));
  // The last sample, index 29, is left out because it is the resting position and not a swing.
  for (int i = 20; i < 29; ++i) late = std::max(late, std::fabs(xs[i]));
  EXPECT_LT(late, early / 2);
  // At 60 fps ten swings in 0.5 s cross the start several times.
  int crossings = 0;
  // A sample of exactly zero counts as not positive, so landing on zero from the positive side is
  // a crossing and from the negative side it is not.
  for (std::size_t i = 1; i < xs.size(); ++i)
    if ((xs[i - 1] > 0) != (xs[i] > 0)) ++crossings;
  EXPECT_GE(crossings, 6);
}

TEST_F(TweenTest, PunchWithoutElasticityNeverPassesTheStart) {
  std::vector<float> xs = PunchPath(*this, Vector2(-20, 0), 0, false, Vector2(0, 0));
  // The punch points to negative x, so a positive offset would be the far side of the start.
  for (float x : xs) EXPECT_LE(x, 0.0f);
  EXPECT_LT(*std::min_element(xs.begin(), xs.end()), -15);
  EXPECT_EQ(xs.back(), 0.0f);
}

TEST_F(TweenTest, SnappedPunchesMoveInWholeUnits) {
  std::vector<float> xs = PunchPath(*this, Vector2(15, 0), 1, true, Vector2(3, 4));
  // The start (3, 4) is whole, so an offset is whole exactly when the position is.
  for (float x : xs) EXPECT_EQ(x, std::round(x));
}

namespace {
std::vector<Vector2> ShakePath(TweenTest& test, std::uint32_t seed, bool fadeOut, float randomness = 90) {
  // Seeding right before the shake is made lets two calls in one test draw the same numbers.
  // Without it the second shake would carry on from where the first left the generator.
  Tweens::SetRandomSeed(seed);
  SceneObject* o = test.Object();
  o->Rect().SetAnchoredPosition(Vector2(50, 60));
  Tweens::ShakePosition(o, 1.0f, Vector2(3, 3), 10, randomness, false, fadeOut);
  std::vector<Vector2> path;
  // One second at 30 fps is 30 frames, so the last sample is the frame on which the shake ends.
  for (int i = 0; i < 30; ++i) {
    TweenTest::Frame();
    path.push_back(o->Rect().AnchoredPosition() - Vector2(50, 60));
  }
  return path;
}
}  // namespace

TEST_F(TweenTest, ShakesAreRepeatableWithASeedAndEndExactlyAtTheStart) {
  std::vector<Vector2> a = ShakePath(*this, 7, true);
  std::vector<Vector2> b = ShakePath(*this, 7, true);
  std::vector<Vector2> c = ShakePath(*this, 8, true);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.back(), Vector2(0, 0));
  EXPECT_EQ(c.back(), Vector2(0, 0));
  // The strength (3, 3) limits the length of the offset to 3, not to the diagonal of about 4.24.
  // The small excess allows for float rounding.
  for (const Vector2& p : a) EXPECT_LE(p.Length(), 3.0001f);
  float most = 0;
  for (const Vector2& p : a) most = std::max(most, p.Length());
  EXPECT_GT(most, 1.5f);
}

TEST_F(TweenTest, AFadingShakeDiesDownAndAPlainOneDoesNot) {
  // Takes the largest offset over samples from up to but not including to.
  auto peak = [](const std::vector<Vector2>& path, int from, int to) {
    float m = 0;
    for (int i = from; i < to; ++i) m = std::max(m, path[i].Length());
    return m;
  };
  std::vector<Vector2> fading = ShakePath(*this, 3, true);
  std::vector<Vector2> steady = ShakePath(*this, 3, false);
  // The late window stops before the final sample, which is zero for both kinds of shake and says
  // nothing about fading.
  EXPECT_LT(peak(fading, 22, 28), peak(fading, 0, 8) * 0.6f);
  EXPECT_GT(peak(steady, 22, 28), 2.0f);
  EXPECT_EQ(steady.back(), Vector2(0, 0));
}

TEST_F(TweenTest, AShakeWithoutRandomnessGoesBackAndForthOnOneLine) {
  std::vector<Vector2> path = ShakePath(*this, 11, false, 0);
  Vector2 first;
  // The first clear offset gives the direction of the line. Samples of 0.5 or less are passed over
  // because their direction is a poor reference.
  for (const Vector2& p : path)
    if (p.Length() > 0.5f) {
      first = p;
      break;
    }
  // This has to stop the test, since with a zero vector the line check below would pass for every
  // sample.
  ASSERT_GT(first.Length(), 0.5f) << "the shake never moved";
  bool cameBack = false;
  for (const Vector2& p : path) {
    EXPECT_NEAR(first.x * p.y - first.y * p.x, 0, 1e-3);  // all on one line
    // The cross product above is zero for points on one line, and a negative dot product then puts
    // the point on the other side of the start. The margin of 0.25 keeps tiny offsets near the
    // start from counting.
    if (first.x * p.x + first.y * p.y < -0.25f) cameBack = true;
  }
  EXPECT_TRUE(cameBack) << "a shake goes to both sides of its start";
}
