// The 2D Bezier path: evaluation, point layout under editing, automatic control points, and evenly
// spaced sampling, including the inputs that must be refused rather than loop or poison the points.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/spline/Bezier.h"
#include "game/core/spline/SplinePath.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::core::Bezier;
using game::core::SplinePath;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Serves both as the default tolerance and as the shortest control arm that still counts as having
// a direction.
constexpr float kEps = 1e-5f;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = kEps) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Open and closed paths must keep anchors every third point with 3n - 2 or 3n points.
void ExpectValidLayout(const SplinePath& path) {
  // An open path with n anchors has two controls between neighbours, giving 4, 7, 10 points;
  // closing adds two more, giving 6, 9, 12. The minimum in both forms is two anchors.
  int n = path.NumPoints();
  if (path.IsClosed()) {
    EXPECT_EQ(n % 3, 0) << n;
    EXPECT_GE(n, 6);
  } else {
    EXPECT_EQ(n % 3, 1) << n;
    EXPECT_GE(n, 4);
  }
  for (glm::vec2 p : path.Points()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// The controls either side of an interior anchor point in opposite directions (a smooth joint).
void ExpectSmoothAt(const SplinePath& path, int anchor) {
  // LoopIndex makes this work for anchor 0 of a closed path, whose earlier control is the last
  // point in the list. On an open path, pass interior anchors only, since the wrap would pick an
  // unrelated point at the ends.
  glm::vec2 a = path[anchor];
  glm::vec2 before = path[path.LoopIndex(anchor - 1)] - a;
  glm::vec2 after = path[path.LoopIndex(anchor + 1)] - a;
  // Normalising a zero-length arm would give NaN. A failed assertion here leaves this helper only;
  // the calling test carries on.
  ASSERT_GT(glm::length(before), kEps);
  ASSERT_GT(glm::length(after), kEps);
  // A dot product of -1 means opposite directions. The two arms may differ in length.
  EXPECT_NEAR(glm::dot(glm::normalize(before), glm::normalize(after)), -1.0f, 1e-4f) << "anchor " << anchor;
}

// Three anchors (0,0), (2,0), (2,2) with hand-set controls.
SplinePath ThreeAnchorPath() {
  // The seven points are (0,0), (0.5,0.5), (1.5,-0.5), (2,0), (2.5,0.5), (2.25,1.25), (2,2). The
  // joint at anchor 3 is smooth, but its controls are not where the automatic placement would put
  // them.
  SplinePath path(glm::vec2(1.0f, 0.0f));  // anchors (0,0) and (2,0)
  path.AddSegment(glm::vec2(2.0f, 2.0f));
  return path;
}

// ---- Bezier ----

struct CubicCase {
  float t;
  glm::vec2 expected;
};

class BezierCubicTest : public ::testing::TestWithParam<CubicCase> {};

TEST_P(BezierCubicTest, EvaluatesAndClampsT) {
  glm::vec2 a(0, 0), b(0, 4), c(4, 4), d(4, 0);
  ExpectNear(Bezier::EvaluateCubic(a, b, c, d, GetParam().t), GetParam().expected);
}

// At t = 0.25 the weights are 27, 27, 9 and 1 over 64, so x = (9 * 4 + 4) / 64 = 0.625 and y = (27
// * 4 + 9 * 4) / 64 = 2.25.
INSTANTIATE_TEST_SUITE_P(Bezier, BezierCubicTest,
                         ::testing::Values(CubicCase{0.0f, {0, 0}}, CubicCase{1.0f, {4, 0}},
                                           CubicCase{1.3f, {4, 0}},   // past the end: the end anchor
                                           CubicCase{-0.5f, {0, 0}},  // before the start: the start anchor
                                           CubicCase{0.5f, {2, 3}},   // (a + 3b + 3c + d) / 8
                                           CubicCase{0.25f, {0.625f, 2.25f}}));

TEST(Bezier, QuadraticMatchesItsClosedFormAndClamps) {
  glm::vec2 a(0, 0), b(2, 4), c(4, 0);
  ExpectNear(Bezier::EvaluateQuadratic(a, b, c, 0.5f), (a + 2.0f * b + c) / 4.0f);
  // The weights are (1 - t)^2, 2t(1 - t) and t^2 at t = 0.25, and they add up to 1.
  ExpectNear(Bezier::EvaluateQuadratic(a, b, c, 0.25f), 0.5625f * a + 0.375f * b + 0.0625f * c);
  ExpectNear(Bezier::EvaluateQuadratic(a, b, c, 7.0f), c);
}

// NaN compares false with everything, so a clamp such as std::clamp lets it through. It needs its
// own check, which returns the start point and logs a warning.
TEST(Bezier, NotANumberReadsAsTheStartAndIsLogged) {
  LogCapture log;
  ExpectNear(Bezier::EvaluateCubic({1, 1}, {2, 5}, {3, 5}, {4, 1}, kNaN), {1, 1});
  ExpectNear(Bezier::EvaluateQuadratic({1, 1}, {2, 5}, {3, 1}, kNaN), {1, 1});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bezier: EvaluateCubic:"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bezier: EvaluateQuadratic:"));
}

// ---- Layout and counts ----

TEST(SplinePath, NewPathIsOneSegmentAroundItsCentre) {
  // The anchors lie one unit left and right of the centre. The controls are half a unit off in
  // both axes, one above and one below, which gives the new curve an S shape.
  SplinePath path(glm::vec2(3.0f, -2.0f));
  ASSERT_EQ(path.NumPoints(), 4);
  EXPECT_EQ(path.NumSegments(), 1);
  EXPECT_FALSE(path.IsClosed());
  EXPECT_FALSE(path.AutoSetControlPoints());
  ExpectNear(path[0], {2.0f, -2.0f});
  ExpectNear(path[1], {2.5f, -1.5f});
  ExpectNear(path[2], {3.5f, -2.5f});
  ExpectNear(path[3], {4.0f, -2.0f});
  ExpectNear(path.GetPosition(0, 0.0f), path[0]);
  ExpectNear(path.GetPosition(0, 1.0f), path[3]);
}

TEST(SplinePath, AddingAndClosingChangeTheCountsAndOpeningRestoresThePoints) {
  SplinePath path;
  path.AddSegment(glm::vec2(3.0f, 1.0f));
  EXPECT_EQ(path.NumPoints(), 7);
  EXPECT_EQ(path.NumSegments(), 2);
  // Kept for an exact comparison at the end: opening removes the two joining controls and must not
  // touch the other points.
  std::vector<glm::vec2> open = path.Points();

  path.SetIsClosed(true);
  EXPECT_TRUE(path.IsClosed());
  EXPECT_EQ(path.NumPoints(), 9);
  EXPECT_EQ(path.NumSegments(), 3);
  // Joining controls mirror the end anchors' controls.
  ExpectNear(path[7], 2.0f * path[6] - path[5]);
  ExpectNear(path[8], 2.0f * path[0] - path[1]);
  // The closing segment ends on the first anchor.
  ExpectNear(path.GetPosition(2, 1.0f), path[0]);

  path.SetIsClosed(true);  // same value: no change
  EXPECT_EQ(path.NumPoints(), 9);

  path.SetIsClosed(false);
  EXPECT_EQ(path.Points(), open);
}

TEST(SplinePath, AddSegmentMirrorsTheLastControlAndMeetsTheNewAnchorHalfway) {
  SplinePath path;  // ... (0.5, -0.5), (1, 0)
  // Mirroring the last control about the old end anchor makes that joint smooth at once, with arms
  // of equal length.
  path.AddSegment(glm::vec2(3.0f, 2.0f));
  ExpectNear(path[4], {1.5f, 0.5f});    // 2 * (1, 0) - (0.5, -0.5)
  ExpectNear(path[5], {2.25f, 1.25f});  // halfway from path[4] to the anchor
  ExpectNear(path[6], {3.0f, 2.0f});
}

TEST(SplinePath, AddSegmentOnAClosedPathKeepsTheJoiningControlsLast) {
  SplinePath path = ThreeAnchorPath();
  path.SetIsClosed(true);
  ASSERT_EQ(path.NumPoints(), 9);
  // On a closed path the last two points are the last anchor's outgoing control and the first
  // anchor's incoming one. A new segment goes in ahead of the latter, so the point at index 8 has
  // to turn up again at index 11.
  glm::vec2 firstAnchorIncoming = path[8];
  EXPECT_TRUE(path.AddSegment(glm::vec2(-1.0f, 2.0f)));
  ExpectValidLayout(path);
  EXPECT_EQ(path.NumPoints(), 12);
  ExpectNear(path[9], {-1.0f, 2.0f});  // the new last anchor
  ExpectNear(path[11], firstAnchorIncoming);
  ExpectNear(path.GetPosition(path.NumSegments() - 1, 1.0f), path[0]);
}

struct LoopCase {
  int index;
  int expected;
};

class SplinePathLoopIndexTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SplinePathLoopIndexTest, WrapsIntoThePointList) {
  SplinePath path;  // 4 points
  EXPECT_EQ(path.LoopIndex(GetParam().index), GetParam().expected);
}

// With four points, adding one lap to -5 gives -1, which is still outside the list, so the wrap
// has to cope with several laps: -5 becomes 3 and 9 becomes 1.
INSTANTIATE_TEST_SUITE_P(SplinePath, SplinePathLoopIndexTest,
                         ::testing::Values(LoopCase{0, 0}, LoopCase{3, 3}, LoopCase{4, 0}, LoopCase{-1, 3},
                                           LoopCase{-4, 0}, LoopCase{-5, 3},  // more than one lap back
                                           LoopCase{9, 1}));

// Reading by index clamps where LoopIndex wraps: index 10 gives the last point, not point 2.
TEST(SplinePath, ReadsOutOfRangeAreLoggedAndClampedToTheNearest) {
  SplinePath path;
  LogCapture log;
  ExpectNear(path[-1], path[0]);
  ExpectNear(path[10], path[3]);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplinePath: operator[]:"));
  // The path has a single segment, so segment 4 is clamped to segment 0, whose fourth point is the
  // last anchor.
  auto segment = path.GetPointsInSegment(4);
  ExpectNear(segment[3], path[3]);
  ExpectNear(path.GetPosition(-2, 0.0f), path[0]);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplinePath: GetPointsInSegment:"));
}

TEST(SplinePath, EditsWithBadArgumentsAreRefusedAndLeaveThePathAlone) {
  SplinePath path = ThreeAnchorPath();
  std::vector<glm::vec2> before = path.Points();
  LogCapture log;
  // Seven points make 7 the first index past the end, and two segments make 2 the first bad
  // segment further down.
  EXPECT_FALSE(path.MovePoint(7, {1, 1}));
  EXPECT_FALSE(path.MovePoint(-1, {1, 1}));
  EXPECT_FALSE(path.MovePoint(3, {kNaN, 0}));
  EXPECT_FALSE(path.AddSegment({std::numeric_limits<float>::infinity(), 0}));
  EXPECT_FALSE(path.SplitSegment({1, 1}, 2));
  EXPECT_FALSE(path.SplitSegment({kNaN, 1}, 0));
  EXPECT_FALSE(path.DeleteSegment(4));  // not an anchor
  path.AutoSetAnchorControlPoints(2);   // not an anchor
  // One comparison after all the calls is enough, because a change made by any of them would still
  // show here.
  EXPECT_EQ(path.Points(), before);
  for (const char* operation :
       {"MovePoint:", "AddSegment:", "SplitSegment:", "DeleteSegment:", "AutoSetAnchorControlPoints:"}) {
    // Each message names its operation, so the loop proves that every one of the five refusals was
    // reported and not just one of them.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("SplinePath: ") + operation)) << operation;
  }
}

// ---- Deleting ----

TEST(SplinePath, DeletingBelowTheMinimumIsRefused) {
  LogCapture log;
  SplinePath twoAnchors;
  EXPECT_FALSE(twoAnchors.DeleteSegment(0));
  EXPECT_FALSE(twoAnchors.DeleteSegment(3));
  EXPECT_EQ(twoAnchors.NumPoints(), 4);

  SplinePath closedTwoAnchors;
  closedTwoAnchors.SetIsClosed(true);  // two segments
  // Losing one of two anchors would leave a closed path with a single anchor, below the minimum of
  // six points.
  EXPECT_FALSE(closedTwoAnchors.DeleteSegment(0));
  EXPECT_EQ(closedTwoAnchors.NumPoints(), 6);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplinePath: DeleteSegment:"));
}

// One deletion and the points expected to remain, in their new order.
struct DeleteCase {
  bool closed;
  int anchorIndex;
  std::vector<int> pointsLeft;  // indices into the points before the deletion
};

class SplinePathDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(SplinePathDeleteTest, RemovesTheAnchorWithItsControls) {
  SplinePath path = ThreeAnchorPath();
  path.SetIsClosed(GetParam().closed);
  std::vector<glm::vec2> before = path.Points();
  ASSERT_TRUE(path.DeleteSegment(GetParam().anchorIndex));
  ExpectValidLayout(path);
  std::vector<glm::vec2> expected;
  for (int i : GetParam().pointsLeft) expected.push_back(before[static_cast<size_t>(i)]);
  // The comparison is exact because deletion with hand-set controls only removes and reorders
  // points; it calculates none.
  EXPECT_EQ(path.Points(), expected);
}

// Deleting an interior anchor takes the control on either side with it: anchor 3 removes points 2,
// 3 and 4. At an open end the three points at that end go, such as 0, 1 and 2 for anchor 0.
INSTANTIATE_TEST_SUITE_P(SplinePath, SplinePathDeleteTest,
                         ::testing::Values(DeleteCase{false, 0, {3, 4, 5, 6}}, DeleteCase{false, 3, {0, 1, 5, 6}},
                                           DeleteCase{false, 6, {0, 1, 2, 3}},
                                           // The next anchor becomes first and its incoming control
                                           // takes the joining slot.
                                           DeleteCase{true, 0, {3, 4, 5, 6, 7, 2}},
                                           DeleteCase{true, 3, {0, 1, 5, 6, 7, 8}},
                                           DeleteCase{true, 6, {0, 1, 2, 3, 4, 8}}));

TEST(SplinePath, DeletingWithAutomaticControlsResmoothsTheNeighbours) {
  SplinePath path = ThreeAnchorPath();
  path.AddSegment(glm::vec2(0.0f, 3.0f));
  path.SetAutoSetControlPoints(true);
  ASSERT_TRUE(path.DeleteSegment(6));
  // Recalculating all controls on a copy must change nothing, which shows that the deletion
  // already left them in place. The old anchor 9 is now at index 6, so anchor 3 has a new
  // neighbour and needed new controls.
  SplinePath expected = path;
  expected.AutoSetAllControlPoints();
  EXPECT_EQ(path.Points(), expected.Points());
  ExpectSmoothAt(path, 3);
}

// ---- Moving points by hand ----

TEST(SplinePath, MovingAnAnchorCarriesItsControls) {
  SplinePath path = ThreeAnchorPath();
  std::vector<glm::vec2> before = path.Points();
  glm::vec2 delta(0.5f, -1.0f);
  ASSERT_TRUE(path.MovePoint(3, before[3] + delta));
  for (int i : {2, 3, 4}) ExpectNear(path[i], before[static_cast<size_t>(i)] + delta);
  // The other two controls belong to the neighbouring anchors and stay with them, so the curve
  // bends there instead of shifting as a whole.
  for (int i : {0, 1, 5, 6}) ExpectNear(path[i], before[static_cast<size_t>(i)]);

  // At the open ends only the one existing control follows.
  ASSERT_TRUE(path.MovePoint(0, before[0] + delta));
  ExpectNear(path[1], before[1] + delta);
  // On an open path the index before 0 must not wrap round to the last point, which would drag the
  // far end along.
  ExpectNear(path[path.NumPoints() - 1], before[6]);
}

TEST(SplinePath, MovingAnAnchorOfAClosedPathCarriesTheJoiningControl) {
  SplinePath path = ThreeAnchorPath();
  path.SetIsClosed(true);
  glm::vec2 joining = path[8];
  // The control before anchor 0 is the last point of the list, so here the index does have to
  // wrap.
  ASSERT_TRUE(path.MovePoint(0, path[0] + glm::vec2(1.0f, 1.0f)));
  ExpectNear(path[8], joining + glm::vec2(1.0f, 1.0f));
}

TEST(SplinePath, MovingAControlTurnsItsPartnerAndKeepsThePartnersDistance) {
  SplinePath path = ThreeAnchorPath();  // anchor 3 at (2, 0), controls 2 and 4
  float partnerDistance = glm::distance(path[4], path[3]);
  // The moved control ends up 3 units below the anchor, but its partner keeps its own distance of
  // about 0.707 and swings to straight above, near (2, 0.707).
  ASSERT_TRUE(path.MovePoint(2, glm::vec2(2.0f, -3.0f)));  // straight below the anchor
  ExpectNear(path[2], {2.0f, -3.0f});
  ExpectNear(path[4], glm::vec2(2.0f, partnerDistance));
  ExpectSmoothAt(path, 3);

  // The first control of an open path has no partner; nothing else moves.
  std::vector<glm::vec2> before = path.Points();
  // Control 1 belongs to anchor 0, and the place of its partner would be before the start of the
  // list.
  ASSERT_TRUE(path.MovePoint(1, glm::vec2(-1.0f, 1.0f)));
  for (int i = 2; i < path.NumPoints(); ++i) ExpectNear(path[i], before[static_cast<size_t>(i)]);
}

TEST(SplinePath, MovingTheLastControlOfAClosedPathTurnsTheFirstAnchorsOtherControl) {
  SplinePath path = ThreeAnchorPath();
  path.SetIsClosed(true);
  // Anchor 0 is at the origin. A control straight to its left must turn the partner, point 1, onto
  // the positive x axis.
  ASSERT_TRUE(path.MovePoint(8, glm::vec2(-2.0f, 0.0f)));
  EXPECT_NEAR(path[1].y, 0.0f, kEps);
  EXPECT_GT(path[1].x, 0.0f);
  ExpectSmoothAt(path, 0);
}

TEST(SplinePath, DroppingAControlOntoItsAnchorLeavesThePartnerWhereItWas) {
  SplinePath path = ThreeAnchorPath();
  glm::vec2 partner = path[4];
  // With the control on its anchor there is no direction left to point the partner away from.
  // Normalising that zero vector would give NaN, so the partner is left alone.
  ASSERT_TRUE(path.MovePoint(2, path[3]));
  ExpectNear(path[4], partner);
}

// ---- Automatic control points ----

TEST(SplinePath, AnchorControlsLieOnTheBisectorAtHalfTheNeighbourDistances) {
  SplinePath path = ThreeAnchorPath();  // (0,0) -> (2,0) -> (2,2)
  path.AutoSetAnchorControlPoints(3);
  // From (2,0) the neighbours lie in directions (-1,0) and (0,1). Their difference, normalised, is
  // (-h,-h) with h about 0.707. Both neighbours are 2 away, so each control sits half of that, 1
  // unit, along this line, one on either side.
  float h = std::sqrt(0.5f);
  ExpectNear(path[2], {2.0f - h, -h});
  ExpectNear(path[4], {2.0f + h, h});

  // An end anchor of an open path has one neighbour: its control points along the way to it.
  path.AutoSetAnchorControlPoints(0);
  // The neighbour is 2 units away, so half that distance puts the control at (1, 0).
  ExpectNear(path[1], {1.0f, 0.0f});
}

TEST(SplinePath, CoincidentAnchorsGiveControlsOnTheAnchorNotNaN) {
  SplinePath path(glm::vec2(1.0f, 0.0f));
  path.AddSegment(glm::vec2(2.0f, 0.0f));  // same place as the anchor before it
  path.SetAutoSetControlPoints(true);
  // The finite check in this helper is where a NaN from normalising the zero distance between the
  // two anchors would show.
  ExpectValidLayout(path);
  ExpectNear(path[4], {2.0f, 0.0f});
  ExpectNear(path[5], {2.0f, 0.0f});
}

TEST(SplinePath, SwitchingAutomaticControlsOnSmoothsEveryAnchor) {
  SplinePath path = ThreeAnchorPath();
  path.AddSegment(glm::vec2(5.0f, 3.0f));
  path.SetAutoSetControlPoints(true);
  ExpectSmoothAt(path, 3);
  ExpectSmoothAt(path, 6);
  // The outer controls sit halfway to the inner ones.
  ExpectNear(path[1], (path[0] + path[2]) * 0.5f);
  // The path has ten points, so 9 is the last anchor, 8 its control and 7 the control of the
  // anchor before.
  ExpectNear(path[8], (path[9] + path[7]) * 0.5f);

  path.SetIsClosed(true);
  // Once the path is closed the first and last anchors have two neighbours as well, so the loop
  // can include them.
  for (int anchor = 0; anchor < path.NumPoints(); anchor += 3) ExpectSmoothAt(path, anchor);
}

TEST(SplinePath, WithAutomaticControlsMovingAControlChangesNothing) {
  SplinePath path = ThreeAnchorPath();
  path.SetAutoSetControlPoints(true);
  std::vector<glm::vec2> before = path.Points();
  // These are all four controls of a seven-point path. The move is refused, since the next
  // automatic placement would overwrite it anyway.
  for (int control : {1, 2, 4, 5}) EXPECT_FALSE(path.MovePoint(control, {9.0f, 9.0f}));
  EXPECT_EQ(path.Points(), before);
}

TEST(SplinePath, WithAutomaticControlsEditsKeepThePathSmooth) {
  SplinePath path = ThreeAnchorPath();
  path.SetAutoSetControlPoints(true);
  ASSERT_TRUE(path.MovePoint(3, glm::vec2(3.0f, -1.0f)));
  ExpectSmoothAt(path, 3);
  // The moved anchor's controls are placed afresh, not carried along.
  SplinePath expected = path;
  expected.AutoSetAllControlPoints();
  EXPECT_EQ(path.Points(), expected.Points());

  ASSERT_TRUE(path.AddSegment(glm::vec2(0.0f, 4.0f)));
  // Anchor 6 was the end of the path and had one control; the new segment makes it interior, so it
  // must be smoothed again.
  ExpectSmoothAt(path, 6);
  // The new anchor goes in at index 3 and moves the later points up by three. The loop below
  // leaves out both ends, which have only one control on an open path.
  ASSERT_TRUE(path.SplitSegment(glm::vec2(1.0f, -1.0f), 0));
  ExpectValidLayout(path);
  for (int anchor = 3; anchor < path.NumPoints() - 1; anchor += 3) ExpectSmoothAt(path, anchor);

  path.SetIsClosed(false);  // no change
  path.SetIsClosed(true);
  path.SetIsClosed(false);
  // While the path was closed, control 1 was placed with regard to the last anchor too. Opening
  // has to return it to halfway between anchor 0 and control 2.
  ExpectNear(path[1], (path[0] + path[2]) * 0.5f);
}

TEST(SplinePath, SplitSegmentInsertsASmoothAnchorInsideTheSegment) {
  SplinePath path = ThreeAnchorPath();
  glm::vec2 secondEnd = path[6];
  ASSERT_TRUE(path.SplitSegment(glm::vec2(2.5f, 1.0f), 1));
  ExpectValidLayout(path);
  EXPECT_EQ(path.NumSegments(), 3);
  ExpectNear(path[6], {2.5f, 1.0f});
  // The three new points go in ahead of the old end anchor, which moves from index 6 to 9.
  ExpectNear(path[9], secondEnd);
  // Automatic controls are off here, yet the new anchor still gets smooth controls of its own.
  ExpectSmoothAt(path, 6);

  // Splitting the closing segment of a closed path.
  path.SetIsClosed(true);
  // Closing the ten points gives twelve and a fourth segment from anchor 9 back to anchor 0. The
  // new anchor therefore comes after the existing points, at index 12.
  ASSERT_TRUE(path.SplitSegment(glm::vec2(0.0f, 2.0f), path.NumSegments() - 1));
  ExpectValidLayout(path);
  ExpectNear(path[12], {0.0f, 2.0f});
  ExpectSmoothAt(path, 12);
}

// ---- Evenly spaced points ----

struct SpacingCase {
  bool autoControls;
  bool closed;
  float spacing;
  float resolution;
};

// Runs the same path with hand-set and automatic controls, open and closed, and at several
// spacings and resolutions.
class SplinePathEvenSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(SplinePathEvenSpacingTest, NeighboursAreOneSpacingApart) {
  SplinePath path = ThreeAnchorPath();
  path.AddSegment(glm::vec2(4.0f, 3.0f));
  path.SetAutoSetControlPoints(GetParam().autoControls);
  path.SetIsClosed(GetParam().closed);
  auto points = path.CalculateEvenlySpacedPoints(GetParam().spacing, GetParam().resolution);
  // Refused input yields only the four anchors, so this rules out passing on that fallback.
  ASSERT_GT(points.size(), 10u);
  ExpectNear(points.front(), path[0]);
  // Samples on a fine polyline: each chord is at most one spacing and very nearly one.
  for (size_t i = 1; i < points.size(); ++i) {
    float d = glm::distance(points[i - 1], points[i]);
    // The upper slack covers rounding only. The lower one is wider because the distance is walked
    // along the curve, and a straight chord across a bend is a little shorter.
    EXPECT_LE(d, GetParam().spacing * 1.0001f) << i;
    EXPECT_GE(d, GetParam().spacing * 0.97f) << i;
  }
  // The walk reaches the end of the path: less than one spacing is left over.
  glm::vec2 end = path.GetPosition(path.NumSegments() - 1, 1.0f);
  // For a closed path the end is the first anchor again, so the closing segment has to be walked
  // as well.
  EXPECT_LT(glm::distance(points.back(), end), GetParam().spacing * 1.05f);
}

INSTANTIATE_TEST_SUITE_P(SplinePath, SplinePathEvenSpacingTest,
                         ::testing::Values(SpacingCase{false, false, 0.1f, 1.0f}, SpacingCase{true, false, 0.25f, 2.0f},
                                           SpacingCase{true, true, 0.1f, 1.0f}, SpacingCase{false, false, 0.2f, 5.0f}));

TEST(SplinePath, EvenSpacingOnAStraightPathMatchesItsLength) {
  SplinePath path(glm::vec2(1.0f, 0.0f));  // (0, 0) to (2, 0)
  path.AddSegment(glm::vec2(4.0f, 0.0f));
  path.SetAutoSetControlPoints(true);  // collinear anchors: controls on the line
  auto points = path.CalculateEvenlySpacedPoints(0.5f, 1.0f);
  // A length of 4 at spacing 0.5 makes 8 steps, plus the starting point. The ninth point falls on
  // the very end of the path, so rounding must not lose it.
  ASSERT_EQ(points.size(), 9u);
  for (size_t i = 0; i < points.size(); ++i) ExpectNear(points[i], {0.5f * static_cast<float>(i), 0.0f}, 1e-3f);
}

struct RefusedCase {
  float spacing;
  float resolution;
};

// With these values the walk could not advance or finish, or would have no usable step count, so
// it must not be started at all.
class SplinePathEvenSpacingRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SplinePathEvenSpacingRefusedTest, ReturnsTheAnchorsAndSaysWhy) {
  SplinePath path = ThreeAnchorPath();
  LogCapture log;
  auto points = path.CalculateEvenlySpacedPoints(GetParam().spacing, GetParam().resolution);
  // The fallback is every third point, the anchors, so a caller still receives a usable if coarse
  // path.
  EXPECT_EQ(points, (std::vector<glm::vec2>{path[0], path[3], path[6]}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplinePath: CalculateEvenlySpacedPoints: "));
}

INSTANTIATE_TEST_SUITE_P(SplinePath, SplinePathEvenSpacingRefusedTest,
                         ::testing::Values(RefusedCase{0.0f, 1.0f}, RefusedCase{-0.1f, 1.0f}, RefusedCase{kNaN, 1.0f},
                                           RefusedCase{1e-9f, 1.0f},  // would need billions of points
                                           RefusedCase{0.1f, 0.0f}, RefusedCase{0.1f, -2.0f}, RefusedCase{0.1f, kNaN}));

TEST(SplinePath, EvenSpacingCopesWithDegenerateSegmentsAndExtremeResolution) {
  LogCapture log;
  SplinePath collapsed(glm::vec2(1.0f, 0.0f));
  for (int i : {0, 3, 1, 2}) collapsed.MovePoint(i, glm::vec2(1.0f, 1.0f));  // anchors carry controls: them first
  auto points = collapsed.CalculateEvenlySpacedPoints(0.1f, 1.0f);
  // There is no length to walk, so the result is the starting point alone, without a second copy
  // for the other anchor.
  EXPECT_EQ(points, std::vector<glm::vec2>{glm::vec2(1.0f, 1.0f)});

  // A very large resolution is capped rather than overflowing the step count; a tiny one still walks.
  SplinePath path = ThreeAnchorPath();
  // Without a limit, a step count in proportion to 1e9 could overflow or take far too long.
  auto fine = path.CalculateEvenlySpacedPoints(0.5f, 1e9f);
  auto coarse = path.CalculateEvenlySpacedPoints(0.5f, 1e-6f);
  // More than three points means that neither call fell back to returning the three anchors.
  EXPECT_GT(fine.size(), 3u);
  EXPECT_GT(coarse.size(), 3u);
  for (glm::vec2 p : fine) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // Only errors are ruled out here; warnings about the extreme values would not fail the test.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
