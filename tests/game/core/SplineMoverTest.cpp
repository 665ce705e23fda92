// Moving along a path between numbered positions: position conversion, direction, arrival, and the
// inputs (zero-length segments, zero time or speed, out-of-range positions) that must not derail it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/spline/SplineMover.h"
#include "game/core/spline/SplinePath.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::core::SplineMover;
using game::core::SplinePath;

// Anchors (0,0), (2,0), (5,0), (6,0) with controls on the line: positions 0..3 sit at x = 0, 2, 5, 6,
// and the segments' chords differ (2, 3, 1) so speed is measured per segment.
constexpr float kPositionX[] = {0.0f, 2.0f, 5.0f, 6.0f};

// The constructor puts the first two anchors one unit either side of its centre, at x = 0 and 2,
// and each added segment brings one more. Three segments give the four positions in kPositionX.
SplinePath StraightPath() {
  SplinePath path(glm::vec2(1.0f, 0.0f));
  path.AddSegment(glm::vec2(5.0f, 0.0f));
  path.AddSegment(glm::vec2(6.0f, 0.0f));
  path.SetAutoSetControlPoints(true);
  return path;
}

// Updates until the mover reports it has stopped; returns the number of updates, or -1 if it never does.
int RunUntilStopped(SplineMover& mover, float deltaTime, int limit = 1000) {
  // The update comes before the check, so even a mover that is already at rest returns 1. Callers
  // assert a result above zero, which rules out the -1 for a mover that ran into the limit.
  for (int i = 1; i <= limit; ++i) {
    mover.Update(deltaTime);
    if (!mover.IsMoving()) return i;
  }
  return -1;
}

class SplineMoverTest : public ::testing::Test {
 protected:
  // The arguments are the start position, the number of positions and the speed. Four positions
  // use all three segments of the path.
  void SetUp() override { mover.Create(0, 4, 2.0f, StraightPath()); }
  SplineMover mover;
};

TEST_F(SplineMoverTest, StartsAtRestOnItsPosition) {
  SplineMover atThree;
  atThree.Create(3, 4, 2.0f, StraightPath());
  // Position 3 is the far end of segment 2 rather than the start of a segment 3, which does not
  // exist. Create also makes the start position the target, so the update below has nowhere to go.
  EXPECT_EQ(atThree.CurrentSegmentIndex(), 2);
  EXPECT_FLOAT_EQ(atThree.CurrentT(), 1.0f);
  EXPECT_EQ(atThree.TargetPositionIndex(), 3);
  atThree.Update(0.1f);
  EXPECT_FALSE(atThree.IsMoving());
  EXPECT_NEAR(atThree.CurrentPosition().x, 6.0f, 1e-5f);
}

// The segment and t expected for a position: position 0 is the start of segment 0, and a later
// position p is the end of segment p - 1.
struct ConvertCase {
  int position;
  int segment;
  float t;
};

class SplineMoverConvertTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(SplineMoverConvertTest, PositionsMapToSegmentEnds) {
  SplineMover mover;
  mover.Create(0, 4, 1.0f, StraightPath());
  LogCapture log;
  // Neither -7 is a possible result, so an output that the conversion leaves unwritten fails the
  // test.
  int segment = -7;
  float t = -7.0f;
  mover.ConvertToSegmentPosition(GetParam().position, segment, t);
  EXPECT_EQ(segment, GetParam().segment);
  EXPECT_FLOAT_EQ(t, GetParam().t);
  // Four positions are numbered 0 to 3. The warning must appear for positions outside that range
  // and stay away for those inside it.
  bool outOfRange = GetParam().position < 0 || GetParam().position > 3;
  EXPECT_EQ(log.Contains(LogLevel::Warning, "SplineMover: ConvertToSegmentPosition:"), outOfRange);
}

// The last two cases are clamped to the nearest position: -1 gives the same result as 0, and 9 the
// same as 3.
INSTANTIATE_TEST_SUITE_P(SplineMover, SplineMoverConvertTest,
                         ::testing::Values(ConvertCase{0, 0, 0.0f}, ConvertCase{1, 0, 1.0f}, ConvertCase{3, 2, 1.0f},
                                           ConvertCase{-1, 0, 0.0f}, ConvertCase{9, 2, 1.0f}));

// Four positions leave three segments, 0 to 2. A step off either end returns the index it started
// from.
TEST_F(SplineMoverTest, NextSegmentStaysWithinTheSegmentsInUse) {
  EXPECT_EQ(mover.GetMaxSegments(), 3);
  EXPECT_EQ(mover.GetNextSegmentIndex(0, -1), 0);
  EXPECT_EQ(mover.GetNextSegmentIndex(0, 1), 1);
  EXPECT_EQ(mover.GetNextSegmentIndex(1, -1), 0);
  EXPECT_EQ(mover.GetNextSegmentIndex(2, 1), 2);
}

TEST_F(SplineMoverTest, AdvancesTBySpeedOverTheSegmentsChord) {
  mover.SetTargetPositionIndex(3);
  for (int i = 0; i < 5; ++i) mover.Update(0.1f);  // 2 units/s over a chord of 2: 0.1 per update
  EXPECT_TRUE(mover.IsMoving());
  EXPECT_EQ(mover.CurrentSegmentIndex(), 0);
  EXPECT_NEAR(mover.CurrentT(), 0.5f, 1e-5f);
}

struct TripCase {
  int from;
  int to;
};

class SplineMoverTripTest : public ::testing::TestWithParam<TripCase> {};

TEST_P(SplineMoverTripTest, ArrivesAndStaysOnTheTargetPosition) {
  SplineMover mover;
  mover.Create(GetParam().from, 4, 2.0f, StraightPath());
  mover.SetTargetPositionIndex(GetParam().to);
  float direction = GetParam().to > GetParam().from ? 1.0f : -1.0f;
  // Only the segments between the two positions are ever entered.
  int lowSegment = std::max(std::min(GetParam().from, GetParam().to) - 1, 0);
  // A mover at rest on position p > 0 sits at the end of segment p - 1, hence the - 1 in both
  // bounds. From 2 to 3 it starts in segment 1 and finishes in segment 2, so both are allowed.
  int highSegment = std::max(GetParam().from, GetParam().to) - 1;
  float lastX = mover.CurrentPosition().x;
  int updates = 0;
  while (updates < 1000) {
    mover.Update(0.05f);
    ++updates;
    float x = mover.CurrentPosition().x;
    // Multiplying by the direction lets one check serve both ways: progress comes out positive,
    // and the small tolerance allows for rounding.
    EXPECT_GE((x - lastX) * direction, -1e-5f) << "moved backwards on update " << updates;
    EXPECT_GE(mover.CurrentSegmentIndex(), lowSegment) << updates;
    EXPECT_LE(mover.CurrentSegmentIndex(), highSegment) << updates;
    lastX = x;
    // Leaving only after the checks means that the update on which the mover stops is checked too.
    if (!mover.IsMoving()) break;
  }
  ASSERT_LT(updates, 1000) << "never arrived";
  int segment = 0;
  float t = 0.0f;
  mover.ConvertToSegmentPosition(GetParam().to, segment, t);
  EXPECT_EQ(mover.CurrentSegmentIndex(), segment);
  EXPECT_FLOAT_EQ(mover.CurrentT(), t);
  float distance = std::abs(kPositionX[GetParam().to] - kPositionX[GetParam().from]);
  // The segment and t above were compared with the mover's own conversion; this compares the place
  // with a separate table, so an error shared by movement and conversion would still show.
  EXPECT_NEAR(mover.CurrentPosition().x, kPositionX[GetParam().to], 1e-4f);
  // Distance / speed at 0.1 units per update, plus at most one update per segment end and the last
  // update that finds it there.
  int segments = std::abs(GetParam().to - GetParam().from);
  // From 0 to 3 the distance is 6, which takes 60 updates of 0.1 units; the upper limit is 60 + 3
  // + 2 = 65. Rounding keeps a product such as 59.9999 from being cut to 59.
  EXPECT_GE(updates, static_cast<int>(std::lround(distance * 10.0f)));
  EXPECT_LE(updates, static_cast<int>(std::lround(distance * 10.0f)) + segments + 2);

  // Further updates must neither overshoot nor set the mover going again.
  for (int i = 0; i < 5; ++i) mover.Update(0.05f);
  EXPECT_FALSE(mover.IsMoving());
  EXPECT_EQ(mover.CurrentSegmentIndex(), segment);
}

INSTANTIATE_TEST_SUITE_P(SplineMover, SplineMoverTripTest,
                         ::testing::Values(TripCase{0, 3}, TripCase{0, 2}, TripCase{1, 2}, TripCase{2, 3},
                                           TripCase{3, 0},  // all the way back to the start
                                           TripCase{2, 1}, TripCase{1, 0}, TripCase{3, 2}));

TEST_F(SplineMoverTest, TurnsBackWhenTheTargetChangesMidway) {
  mover.SetTargetPositionIndex(3);
  for (int i = 0; i < 30; ++i) mover.Update(0.05f);  // 20 updates for segment 0, then into segment 1
  ASSERT_EQ(mover.CurrentSegmentIndex(), 1);
  float x = mover.CurrentPosition().x;
  // Position 1 is at x = 2 and belongs to the end of segment 0, so the mover has to back out of
  // segment 1 and not merely reverse within it.
  mover.SetTargetPositionIndex(1);
  mover.Update(0.05f);
  EXPECT_LT(mover.CurrentPosition().x, x);
  ASSERT_GT(RunUntilStopped(mover, 0.05f), 0);
  EXPECT_NEAR(mover.CurrentPosition().x, 2.0f, 1e-4f);
}

// SetTargetPosition changes only the target segment and t, so the index keeps the 0 given by
// Create. SetTargetPositionIndex updates all three.
TEST_F(SplineMoverTest, SetTargetPositionAimsWithoutStoringTheIndex) {
  mover.SetTargetPosition(2);
  EXPECT_EQ(mover.TargetPositionIndex(), 0);
  EXPECT_EQ(mover.TargetSegmentIndex(), 1);
  EXPECT_FLOAT_EQ(mover.TargetT(), 1.0f);
  mover.SetTargetPositionIndex(3);
  EXPECT_EQ(mover.TargetPositionIndex(), 3);
  EXPECT_EQ(mover.TargetSegmentIndex(), 2);
}

TEST_F(SplineMoverTest, WithoutTimeOrSpeedItHoldsItsPlace) {
  SplineMover still;
  still.Create(1, 4, 0.0f, StraightPath());
  still.SetTargetPositionIndex(3);
  for (int i = 0; i < 10; ++i) still.Update(0.1f);
  // IsMoving stays true while the target has not been reached, even when a speed of zero keeps the
  // mover from getting there.
  EXPECT_TRUE(still.IsMoving());
  EXPECT_NEAR(still.CurrentPosition().x, 2.0f, 1e-5f);

  mover.SetTargetPositionIndex(3);
  // A zero, negative or NaN time step must leave t as it is; a NaN added to t would spoil each
  // later position as well.
  for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) mover.Update(dt);
  EXPECT_TRUE(mover.IsMoving());
  EXPECT_EQ(mover.CurrentSegmentIndex(), 0);
  EXPECT_FLOAT_EQ(mover.CurrentT(), 0.0f);
}

// Progress in t is distance divided by the segment's chord, which has no usable value for a chord
// of zero. Such a segment is stepped over with a warning, and t has to remain finite.
TEST(SplineMover, ZeroLengthSegmentsAreCrossedInOneStepBothWays) {
  // Anchors (0,0), (2,0), (2,0), (4,0): segment 1 has no length.
  SplinePath path(glm::vec2(1.0f, 0.0f));
  path.AddSegment(glm::vec2(2.0f, 0.0f));
  path.AddSegment(glm::vec2(4.0f, 0.0f));
  path.SetAutoSetControlPoints(true);
  for (int i = 3; i <= 6; ++i) path.MovePoint(i, glm::vec2(2.0f, 0.0f));  // anchors only; controls are automatic
  // The chord must be exactly zero; a tiny remainder would send the mover through the ordinary
  // calculation instead.
  ASSERT_EQ(path.GetPointsInSegment(1)[0], path.GetPointsInSegment(1)[3]);

  LogCapture log;
  SplineMover mover;
  mover.Create(0, 4, 2.0f, path);
  mover.SetTargetPositionIndex(3);
  ASSERT_GT(RunUntilStopped(mover, 0.05f), 0);
  EXPECT_NEAR(mover.CurrentPosition().x, 4.0f, 1e-4f);

  mover.SetTargetPositionIndex(0);
  ASSERT_GT(RunUntilStopped(mover, 0.05f), 0);
  EXPECT_NEAR(mover.CurrentPosition().x, 0.0f, 1e-4f);
  EXPECT_TRUE(std::isfinite(mover.CurrentT()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplineMover: Update: segment 1"));
}

TEST(SplineMover, ASinglePointPathArrivesAtOnce) {
  SplinePath path;
  // The anchors 0 and 3 go first because moving an anchor drags its controls along; the controls
  // are then put on the same spot.
  for (int i : {0, 3, 1, 2}) path.MovePoint(i, glm::vec2(5.0f, 5.0f));
  SplineMover mover;
  mover.Create(0, 2, 1.0f, path);
  mover.SetTargetPositionIndex(1);
  EXPECT_EQ(RunUntilStopped(mover, 0.1f), 2);  // one jump, then the update that finds it there
  EXPECT_FLOAT_EQ(mover.CurrentT(), 1.0f);
}

TEST(SplineMover, CreateCorrectsItsArgumentsAndSaysSo) {
  LogCapture log;
  SplineMover mover;
  // The path has three segments, so ten positions are cut to four and start 7 becomes position 3.
  // The negative speed loses its sign.
  mover.Create(7, 10, -3.0f, StraightPath());
  EXPECT_EQ(mover.MaxPositionIndices(), 4);
  EXPECT_EQ(mover.TargetPositionIndex(), 3);
  EXPECT_FLOAT_EQ(mover.Speed(), 3.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplineMover: Create:"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplineMover: SetSpeed:"));

  // One position would leave no segment to move along, so the count is raised to two. Only segment
  // 0 is then in use although the path has three, and target 5 is cut to position 1 at x = 2.
  mover.Create(0, 1, 1.0f, StraightPath());
  EXPECT_EQ(mover.MaxPositionIndices(), 2);
  EXPECT_EQ(mover.GetNextSegmentIndex(0, 1), 0);
  mover.SetTargetPositionIndex(5);
  EXPECT_EQ(mover.TargetPositionIndex(), 1);
  ASSERT_GT(RunUntilStopped(mover, 0.1f), 0);
  EXPECT_NEAR(mover.CurrentPosition().x, 2.0f, 1e-4f);
}

// Without a path there is nothing to evaluate, so an update has no effect and the next segment is
// 0.
TEST(SplineMover, DoesNothingBeforeCreate) {
  SplineMover mover;
  mover.Update(0.1f);
  EXPECT_FALSE(mover.IsMoving());
  EXPECT_EQ(mover.GetNextSegmentIndex(0, 1), 0);
}

}  // namespace
