// The ride along the path: distance by update phase and time scale, the end and start rules for
// stopping paths and loops, offsets, rotation, projection, placement, and badly made paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/BezierSpline.h"
#include "game/player/SplineMovement.h"
#include "support/FrameDriver.h"
#include "support/VectorExpect.h"

namespace game::player {
namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::scene::GameObject;
using engine::spline::BezierSpline;
using engine::spline::CurveSample;
using engine::spline::SplineNode;
using game::core::UpdateMode;

constexpr float kCircle = 0.5522847498f;  // handle length of a quarter-circle Bezier

// A node left with the default zero handle gives straight curves, so distance along the path can
// be read straight off the coordinates. Only the outgoing handle is set here; Curved() counts on
// the curve entering its second node as the mirror image of that handle.
SplineNode Node(glm::vec3 position, glm::vec3 handleOut = {0, 0, 0}) {
  SplineNode node;
  node.position = position;
  node.handleOut = handleOut;
  return node;
}

// 100 units from the origin along +Z, made of two curves so distances cross a curve boundary.
BezierSpline Straight() { return BezierSpline({Node({0, 0, 0}), Node({0, 0, 40}), Node({0, 0, 100})}); }

// A quarter circle of radius 10 that starts heading +Z and turns right to end at (10, 0, 10) heading +X.
BezierSpline Curved() {
  // Each handle is about 5.52 long. The second one points past the end of the path, and its mirror
  // image, pointing back along -X, is what bends the curve into the arc. The arc length should be
  // 10 * pi / 2, about 15.708, which a later test asserts before using it.
  return BezierSpline({Node({0, 0, 0}, {0, 0, kCircle * 10}), Node({10, 0, 10}, {kCircle * 10, 0, 0})});
}

// Fields not set here keep the struct's defaults. The default speed is not the riding speed: after
// Init the speed is still 0, so a test has to call SetSpeed to get any motion.
SplineMovementConfig Config(bool stopAtEnd = true, UpdateMode mode = UpdateMode::PerFrame) {
  SplineMovementConfig config;
  // Chosen for easy sums: at 10 units per second the 100-unit Straight() path takes 10 s, and one
  // frame of 0.02 s covers 0.2 units.
  config.defaultSpeed = 10.0f;
  config.shouldStopAtEnd = stopAtEnd;
  config.updateMode = mode;
  return config;
}

using testing_support::ExpectNear;

class SplineMovementTest : public ::testing::Test {
 protected:
  // SetSpeed comes after Init because Init leaves the speed at 0. Many tests pass a temporary such
  // as Straight(), which is gone once the calling statement ends, so they rely on the component
  // not holding on to the argument itself. The returned pointer belongs to an object in the
  // driver's world.
  SplineMovement* Rider(const BezierSpline& spline, const SplineMovementConfig& config, float speed = 10.0f) {
    GameObject* object = driver.world().CreateGameObject("Player");
    auto* movement = object->AddComponent<SplineMovement>();
    movement->Init(spline, config);
    movement->SetSpeed(speed);
    return movement;
  }

  // Frames of 0.02 s, so 50 frames make one second. Tests that need another rhythm change it with
  // SetFrameSeconds before they run frames.
  testing_support::FrameDriver driver{0.02};
};

// --- distance over time ---------------------------------------------------------------------

struct PhaseCase {
  UpdateMode mode;
  // Scales the time that reaches the rider, not its speed: 1 s at scale 0.5 and speed 10 gives 10
  // * 0.5 = 5 units.
  float timeScale;
  float expectedDistance;  // after 1 s of real time at speed 10
};

class SplineMovementPhaseTest : public SplineMovementTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(SplineMovementPhaseTest, AdvancesBySpeedTimesScaledTimeInItsPhase) {
  // The fixed step and the time scale are static settings of Time, so each case sets both before
  // the rider takes its first step. A fixed step equal to the frame gives about one physics step
  // per frame at scale 1.
  engine::time::Time::SetFixedDeltaTime(0.02f);
  engine::time::Time::SetTimeScale(GetParam().timeScale);
  SplineMovement* movement = Rider(Straight(), Config(true, GetParam().mode));
  driver.Frames(50);
  // One physics step may fall either side of the last frame.
  const float tolerance = GetParam().mode == UpdateMode::PerPhysicsStep ? 10.0f * 0.02f + 1e-3f : 1e-3f;
  // The physics case needs the wider tolerance of one step, 0.2 units. At scale 0.25, one second
  // holds 0.25 / 0.02 = 12.5 steps, so the rider has taken 12 or 13 of them and stands at 2.4 or
  // 2.6, not at 2.5.
  EXPECT_NEAR(movement->CurrentDistance(), GetParam().expectedDistance, tolerance);
  EXPECT_NEAR(movement->transform().position().z, GetParam().expectedDistance, tolerance);
  // Progress is distance over length, so the tolerance is divided by the same 100 units.
  EXPECT_NEAR(movement->Progress(), GetParam().expectedDistance / 100.0f, tolerance / 100.0f);
}

// The scales below 1 are spread over all three modes. The last case, at scale 0, shows that a
// frozen clock leaves the rider exactly at its start.
INSTANTIATE_TEST_SUITE_P(SplineMovementPhases, SplineMovementPhaseTest,
                         ::testing::Values(PhaseCase{UpdateMode::PerFrame, 1.0f, 10.0f},
                                           PhaseCase{UpdateMode::PerPhysicsStep, 1.0f, 10.0f},
                                           PhaseCase{UpdateMode::AfterFrame, 1.0f, 10.0f},
                                           PhaseCase{UpdateMode::PerFrame, 0.5f, 5.0f},  // slow motion
                                           PhaseCase{UpdateMode::PerPhysicsStep, 0.25f, 2.5f},
                                           PhaseCase{UpdateMode::AfterFrame, 0.0f, 0.0f}));

TEST_F(SplineMovementTest, MovesInNoOtherPhaseThanItsOwnAndNotWhileDisabled) {
  // Each mode drives exactly one phase: a PerFrame rider moved in FixedUpdate too would run double.
  SplineMovement* movement = Rider(Straight(), Config(true, UpdateMode::PerFrame));
  driver.Frames(10);
  // 10 frames * 0.02 s * speed 10 = 2 units. Being moved in a second phase as well would show here
  // as about 4.
  EXPECT_NEAR(movement->CurrentDistance(), 2.0f, 1e-4f);
  movement->SetEnabled(false);
  driver.Frames(10);
  // Disabling holds the distance; it neither resets it nor lets it run on.
  EXPECT_NEAR(movement->CurrentDistance(), 2.0f, 1e-4f);
  movement->SetEnabled(true);
  driver.Frames(5);
  // Only the 5 new frames count, adding 1 unit. The 10 frames spent disabled are not caught up,
  // which would have given 5.
  EXPECT_NEAR(movement->CurrentDistance(), 3.0f, 1e-4f);
}

TEST_F(SplineMovementTest, StopsJustShortOfTheEndAndReportsIt) {
  // At 60 frames per second and speed 10 a frame covers 1/6 unit, so the end at 100 comes at frame
  // 600. The checks at frames 597 and 603 lie three frames to either side, which keeps rounding in
  // the summed distance from deciding the result.
  driver.SetFrameSeconds(1.0 / 60.0);
  SplineMovement* movement = Rider(Straight(), Config(true));
  driver.Frames(597);  // 9.95 s
  EXPECT_FALSE(movement->HasReachedEnd());
  driver.Frames(6);  // 10.05 s
  EXPECT_TRUE(movement->HasReachedEnd());
  // The rider is held 0.001 short of the path's length, so the distance never equals the length
  // and Progress stays just below 1. Code that waits for the end has to ask HasReachedEnd, not
  // compare Progress with 1.
  EXPECT_FLOAT_EQ(movement->CurrentDistance(), 99.999f);
  EXPECT_LT(movement->Progress(), 1.0f);
  EXPECT_GT(movement->Progress(), 0.9999f);
  driver.Frames(30);
  EXPECT_TRUE(movement->HasReachedEnd());
  EXPECT_FLOAT_EQ(movement->CurrentDistance(), 99.999f) << "held at the end while the speed stays positive";
  EXPECT_NEAR(movement->transform().position().z, 99.999f, 1e-3f);

  movement->SetSpeed(-10.0f);
  driver.Frames(6);
  // Six frames backwards are 0.1 s, or 1 unit, counted from the held 99.999. The time spent
  // pressing against the end has not built up any extra distance that must be undone first.
  EXPECT_NEAR(movement->CurrentDistance(), 98.999f, 1e-3f);
  EXPECT_TRUE(movement->HasReachedEnd()) << "only a new placement clears the flag";
  // Placement does two things here: it clears the flag that reversing left set, and it replaces
  // the distance with that of the nearest point, 50.
  movement->SetCurrentPositionOnSpline({0, 0, 50});
  EXPECT_FALSE(movement->HasReachedEnd());
  EXPECT_NEAR(movement->CurrentDistance(), 50.0f, 1e-3f);
}

// --- one step across the ends ---------------------------------------------------------------

struct BoundaryCase {
  const char* name;
  bool stopAtEnd;
  // A z coordinate on Straight(), which is also the distance along it, because that path runs from
  // the origin along +Z.
  float start;
  float speed;
  // The length of one single UpdateTransform call, not a number of frames, so that the whole move
  // crosses the boundary at once.
  float seconds;
  float expectedDistance;
  bool expectedReachedEnd;
};

class SplineMovementBoundaryTest : public SplineMovementTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(SplineMovementBoundaryTest, OneStep) {
  const BoundaryCase& c = GetParam();
  SplineMovement* movement = Rider(Straight(), Config(c.stopAtEnd), c.speed);
  // Placement must come after Init, which puts the rider at distance 0. It leaves the speed given
  // to Rider as it was, and the step below starts from this point.
  movement->SetCurrentPositionOnSpline({0, 0, c.start});
  movement->UpdateTransform(c.seconds);
  EXPECT_NEAR(movement->CurrentDistance(), c.expectedDistance, 1e-4f);
  EXPECT_EQ(movement->HasReachedEnd(), c.expectedReachedEnd);
  EXPECT_NEAR(movement->transform().position().z, c.expectedDistance, 1e-3f);
}

// A stopping path clamps at both ends but reports only the far one: 2 - 10 = -8 becomes 0 with no
// flag. A loop jumps to the opposite end and drops what is left over: 95 + 10 = 105 gives 0, not
// 5, and -8 gives 99.999, not 92. A loop never sets the flag in these cases. The step from 35 to
// 45 crosses the node at 40, where the second curve begins.
INSTANTIATE_TEST_SUITE_P(
    SplineMovementEnds, SplineMovementBoundaryTest,
    ::testing::Values(BoundaryCase{"Inside", true, 10, 10, 0.5f, 15, false},
                      BoundaryCase{"AcrossTheCurveJoin", true, 35, 10, 1, 45, false},
                      BoundaryCase{"PastTheEndStops", true, 95, 10, 1, 99.999f, true},
                      BoundaryCase{"FarPastTheEndStops", true, 0, 10, 50, 99.999f, true},
                      BoundaryCase{"BeforeTheStartStopsAtZero", true, 2, -10, 1, 0, false},
                      BoundaryCase{"LoopDropsTheRemainderPastTheEnd", false, 95, 10, 1, 0, false},
                      BoundaryCase{"LoopBeforeTheStartGoesToTheEnd", false, 2, -10, 1, 99.999f, false},
                      BoundaryCase{"BackwardsInside", false, 50, -10, 1, 40, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- where the body goes --------------------------------------------------------------------

struct OffsetCase {
  const char* name;
  // Normalized by the test before use, so the table can hold easy numbers: {0, 3, 4} becomes {0,
  // 0.6, 0.8}.
  glm::vec3 tangent;
  float x;
  float y;
  // The shift from the sample's location, in world axes, not the final position.
  glm::vec3 expectedShift;
};

class SplineMovementOffsetTest : public SplineMovementTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(SplineMovementOffsetTest, ShiftsRightOfTravelAndUp) {
  const OffsetCase& c = GetParam();
  SplineMovementConfig config = Config();
  config.xPositionOffset = c.x;
  config.yPositionOffset = c.y;
  SplineMovement* movement = Rider(Straight(), config);
  CurveSample sample;
  sample.location = {3, 4, 5};
  sample.tangent = glm::normalize(c.tangent);
  // The sample is made by hand and its location is not on the rider's path, so the answer can come
  // only from the sample and the offsets, not from the current distance.
  ExpectNear(movement->GetFinalLocation(sample), sample.location + c.expectedShift, 1e-3f);
}

// Right matches world up crossed with the tangent, made unit length again. For the slope the bare
// cross product is only 0.8 long and would shift by 1.6 instead of 2. For a vertical tangent it is
// zero, so there is no direction to normalize: the sideways offset is dropped and only the upward
// one remains. Up stays world up even on the slope.
INSTANTIATE_TEST_SUITE_P(
    SplineMovementOffsets, SplineMovementOffsetTest,
    ::testing::Values(OffsetCase{"AlongForwardRightIsPlusX", {0, 0, 1}, 2, 0, {2, 0, 0}},
                      OffsetCase{"AlongPlusXRightIsMinusZ", {1, 0, 0}, 2, 0, {0, 0, -2}},
                      OffsetCase{"BackwardsRightIsMinusX", {0, 0, -1}, 2, 0, {-2, 0, 0}},
                      OffsetCase{"NegativeIsLeft", {0, 0, 1}, -1.5f, 0, {-1.5f, 0, 0}},
                      OffsetCase{"UpIsWorldUp", {1, 0, 0}, 0, 1.5f, {0, 1.5f, 0}},
                      OffsetCase{"SlopeKeepsTheFullSidewaysDistance", {0, 3, 4}, 2, 1, {2, 1, 0}},
                      OffsetCase{"VerticalTangentHasNoRight", {0, 1, 0}, 2, 1, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineMovementTest, FollowsACurveWithOffsetsAndFacesAlongIt) {
  SplineMovementConfig config = Config();
  config.xPositionOffset = 2.0f;
  config.yPositionOffset = 1.0f;
  SplineMovement* movement = Rider(Curved(), config);
  const float length = movement->Spline()->Length();
  // An ASSERT because the step times and positions below are worked out from this length.
  ASSERT_NEAR(length, 15.708f, 0.01f);
  // No step has run yet: Init alone has placed and turned the rider. At the start the path heads
  // +Z, so right is +X and the offsets give (2, 1, 0).
  ExpectNear(movement->transform().position(), {2, 1, 0}, 1e-3f);
  ExpectNear(movement->transform().forward(), {0, 0, 1}, 1e-3f);

  // Halfway round a right turn, right of travel points to the turn's centre at (10, 0, 0).
  movement->UpdateTransform(length / 2.0f / 10.0f);
  const float c = std::sqrt(0.5f);
  // The point on the path is about (2.93, 0, 7.07). Right of travel there is (0.71, 0, -0.71), so
  // the 2-unit offset leads to about (4.34, 1, 5.66). The tolerance is loose because a Bezier
  // curve only comes close to a circle.
  ExpectNear(movement->transform().position(), glm::vec3(10 - 10 * c, 0, 10 * c) + glm::vec3(2 * c, 1, -2 * c), 0.02f);
  ExpectNear(movement->transform().forward(), {c, 0, c}, 0.01f);

  movement->UpdateTransform(10.0f);  // well past the end
  // The path ends at (10, 0, 10) heading +X, where right is -Z, so 10 - 2 gives z = 8. Offsets and
  // facing still apply while the rider is held at the end.
  ExpectNear(movement->transform().position(), {10, 1, 8}, 0.01f);
  ExpectNear(movement->transform().forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(SplineMovementTest, LeavesTheRotationAloneWhenNotAskedToTurn) {
  SplineMovementConfig config = Config();
  config.shouldSetRotation = false;
  GameObject* object = driver.world().CreateGameObject("Player");
  // Turned before Init, so a turn made at placement would show as well as one made by the step.
  // The path starts heading +Z, which differs from this 45-degree yaw.
  object->transform().SetEulerAngles({0, 45, 0});
  const glm::quat before = object->transform().rotation();
  auto* movement = object->AddComponent<SplineMovement>();
  movement->Init(Curved(), config);
  movement->SetSpeed(10.0f);
  movement->UpdateTransform(1.0f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(object->transform().rotation(), before)), 1.0f, 1e-5f);
}

TEST_F(SplineMovementTest, InitStartsAtTheFirstNodeUnderThePathObject) {
  GameObject* level = driver.world().CreateGameObject("Level");
  GameObject* path = driver.world().CreateGameObject("Path", level);
  GameObject* object = driver.world().CreateGameObject("Player");
  object->transform().SetPosition({50, 50, 50});
  auto* movement = object->AddComponent<SplineMovement>();
  SplineMovementConfig config = Config();
  config.yPositionOffset = 0.5f;
  BezierSpline spline({Node({4, 0, 7}), Node({4, 0, 17})});
  // The third argument becomes the parent of the rider's object. The rider stood at (50, 50, 50),
  // so reaching the first node, raised by the 0.5 offset, has to be Init's doing.
  movement->Init(spline, config, &path->transform());
  EXPECT_EQ(object->transform().parent(), &path->transform());
  ExpectNear(object->transform().position(), {4, 0.5f, 7}, 1e-3f);
  EXPECT_FLOAT_EQ(movement->CurrentDistance(), 0.0f);
  EXPECT_FLOAT_EQ(movement->Speed(), 0.0f) << "the level sets the speed when play begins";
  EXPECT_FLOAT_EQ(movement->DefaultSpeed(), 10.0f);

  // Destroying the level takes the path below it along, and so the rider that Init hung under the
  // path. A frame is run before the lookup so that the destruction has been carried out.
  driver.world().Destroy(level);
  driver.Frame();
  EXPECT_EQ(driver.world().Find("Player"), nullptr) << "the player goes with the level that owns the path";
}

// --- projection -----------------------------------------------------------------------------

struct ProjectionCase {
  const char* name;
  glm::vec3 point;
  // For UShape() this is z on the first side, 10 + (x + 5) on the crossing and 20 + (10 - z) on
  // the way back.
  float expectedDistance;
  glm::vec3 expectedLocation;
};

// A U: up the left side along +Z, across, and back down the right side along -Z; 10 units each.
BezierSpline UShape() {
  // No handles, so the three sides are straight with corners at distances 10 and 20. The open side
  // is 10 wide, which makes the middle equally far from both arms.
  return BezierSpline({Node({-5, 0, 0}), Node({-5, 0, 10}), Node({5, 0, 10}), Node({5, 0, 0})});
}

class SplineMovementProjectionTest : public SplineMovementTest,
                                     public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(SplineMovementProjectionTest, PlacesAtTheNearestPointAndContinuesFromThere) {
  const ProjectionCase& c = GetParam();
  SplineMovement* movement = Rider(UShape(), Config());
  movement->SetCurrentPositionOnSpline(c.point);
  // The projection is exact to a few thousandths of a unit.
  EXPECT_NEAR(movement->CurrentDistance(), c.expectedDistance, 5e-3f);
  ExpectNear(movement->transform().position(), c.expectedLocation, 5e-3f);
}

// The point (6, 0, 5) lands on (5, 0, 5), at 10 + 10 + 5 = 25, so the lengths of earlier curves
// must be added. The origin is 5 away from both ends of the U and gets distance 0, not 30. A point
// behind the start is clamped to the first node.
INSTANTIATE_TEST_SUITE_P(
    SplineMovementPoints, SplineMovementProjectionTest,
    ::testing::Values(ProjectionCase{"OnTheFirstCurve", {-7, 3, 4}, 4, {-5, 0, 4}},
                      ProjectionCase{"LaterCurvesAddTheLengthsBeforeThem", {6, 0, 5}, 25, {5, 0, 5}},
                      ProjectionCase{"MiddleCurve", {1, 0, 14}, 16, {1, 0, 10}},
                      ProjectionCase{"TieBetweenCurvesGoesToTheEarlierOne", {0, 0, 0}, 0, {-5, 0, 0}},
                      ProjectionCase{"BeyondTheStart", {-5, 0, -20}, 0, {-5, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineMovementTest, PlacementTurnsAlongThePathAndResumesFromTheNewDistance) {
  SplineMovement* movement = Rider(UShape(), Config());
  // The nearest point is (5, 0, 6), at 20 + 4 = 24. The turn is checked before any step, so
  // placement alone has to make it.
  movement->SetCurrentPositionOnSpline({7, 0, 6});  // right side, heading -Z, 24 along
  ExpectNear(movement->transform().forward(), {0, 0, -1}, 1e-3f);
  movement->UpdateTransform(0.5f);
  // 24 + 10 * 0.5 = 29, one unit before the end of the last side, which is why z is 1. A step that
  // ignored the placement would end at 5.
  EXPECT_NEAR(movement->CurrentDistance(), 29.0f, 5e-3f);
  ExpectNear(movement->transform().position(), {5, 0, 1}, 5e-3f);
}

// --- physics bodies -------------------------------------------------------------------------

TEST_F(SplineMovementTest, KinematicBodyIsPlacedAtOnceAndThenMovedThroughThePhysicsStep) {
  engine::physics::PhysicsWorld physics(driver.world());
  driver.loop().AddSystem(&physics);
  engine::time::Time::SetFixedDeltaTime(0.02f);
  GameObject* object = driver.world().CreateGameObject("Player");
  // Far from the path, so that a body left behind by Init could not pass for a placed one.
  object->transform().SetPosition({30, 0, 30});
  object->AddComponent<engine::physics::BoxCollider>();
  auto* body = object->AddComponent<engine::physics::Rigidbody>();
  body->SetIsKinematic(true);
  auto* movement = object->AddComponent<SplineMovement>();
  movement->Init(Straight(), Config(true, UpdateMode::PerPhysicsStep));
  ExpectNear(object->transform().position(), {0, 0, 0}, 1e-3f);
  // Both the transform and the body are checked before any frame: Init must move the body too, or
  // the two would disagree when physics next runs.
  ExpectNear(body->position(), {0, 0, 0}, 1e-3f);
  driver.Frame();
  // With the speed still 0, one frame shows that the loop does not bring back the old pose at (30,
  // 0, 30).
  ExpectNear(object->transform().position(), {0, 0, 0}, 1e-3f);

  movement->SetSpeed(10.0f);
  driver.Frames(10);  // 0.2 s
  EXPECT_NEAR(object->transform().position().z, 2.0f, 0.2f + 1e-3f);
  // A move of 0.2 units over a 0.02 s step is 10 units per second. A body that was merely set to
  // each new position would not report this speed.
  EXPECT_NEAR(body->velocity().z, 10.0f, 0.1f) << "moved, not teleported, so it pushes what it meets";
  // Much tighter than the check against 2.0 above: however many physics steps fell into the 0.2 s,
  // the object has to stand where the distance says.
  EXPECT_NEAR(object->transform().position().z, movement->CurrentDistance(), 1e-3f);
  // The physics world is local to this test while the loop belongs to the fixture and outlives it,
  // so it must be taken out of the loop before it is destroyed.
  driver.loop().RemoveSystem(&physics);
}

// --- badly made paths and values ------------------------------------------------------------

TEST_F(SplineMovementTest, WithoutAPathNothingMovesAndTheMisuseIsLogged) {
  LogCapture log;
  GameObject* object = driver.world().CreateGameObject("Player");
  object->transform().SetPosition({1, 2, 3});
  auto* movement = object->AddComponent<SplineMovement>();
  movement->SetSpeed(10.0f);
  driver.Frames(5);
  // The component's own phase skips quietly until Init has run, because a level may add it first.
  // Only the direct calls below count as misuse.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "waiting for Init is not a fault";
  movement->UpdateTransform(1.0f);
  movement->UpdateTransform(1.0f);
  movement->SetCurrentPositionOnSpline({0, 0, 0});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplineMovement: UpdateTransform"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplineMovement: SetCurrentPositionOnSpline"));
  // One warning for the two UpdateTransform calls together and one for the placement. The limit
  // keeps a faulty caller from filling the log on every frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "the step warning is given once";
  ExpectNear(object->transform().position(), {1, 2, 3}, 1e-3f);
  EXPECT_FLOAT_EQ(movement->Progress(), 0.0f);
  EXPECT_FALSE(movement->HasReachedEnd());
}

struct BadPathCase {
  const char* name;
  BezierSpline spline;
  glm::vec3 expectedPosition;
};

class SplineMovementBadPathTest : public SplineMovementTest, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(SplineMovementBadPathTest, StaysPutWithoutWinningOrDividingByZero) {
  // Opened before Init, since a bad path may be reported there, and before the rides, so that
  // messages from either are counted.
  LogCapture log;
  GameObject* object = driver.world().CreateGameObject("Player");
  object->transform().SetPosition({1, 2, 3});
  auto* movement = object->AddComponent<SplineMovement>();
  movement->Init(GetParam().spline, Config(true));
  movement->SetSpeed(10.0f);
  driver.Frames(20);
  // Riding backwards is tried as well, because both ends of such a path lie at distance 0 and
  // either direction could be taken for an arrival.
  movement->SetSpeed(-10.0f);
  driver.Frames(20);
  EXPECT_FALSE(movement->HasReachedEnd()) << "a path with no length is not a won level";
  EXPECT_FLOAT_EQ(movement->CurrentDistance(), 0.0f);
  // Dividing a zero distance by a zero length would give NaN, which fails this comparison as it
  // equals nothing.
  EXPECT_FLOAT_EQ(movement->Progress(), 0.0f);
  ExpectNear(object->transform().position(), GetParam().expectedPosition, 1e-3f);
  EXPECT_GE(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1);
}

// Without nodes there is no point to go to, so the object keeps its own position. One node, or two
// in the same place, still name a point, and Init moves the object there.
INSTANTIATE_TEST_SUITE_P(SplineMovementPaths, SplineMovementBadPathTest,
                         ::testing::Values(BadPathCase{"NoNodes", BezierSpline(), {1, 2, 3}},
                                           BadPathCase{"OneNode", BezierSpline({Node({4, 0, 4})}), {4, 0, 4}},
                                           BadPathCase{"ZeroLength",
                                                       BezierSpline({Node({4, 0, 4}), Node({4, 0, 4})}),
                                                       {4, 0, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineMovementTest, PathShorterThanTheEndMarginEndsAtItsStartNotBeforeIt) {
  // The length of 0.0005 is less than the 0.001 margin, so length minus margin is -0.0005 and has
  // to be raised to 0. Unlike a path of no length, this one counts as ridden to its end.
  SplineMovement* movement = Rider(BezierSpline({Node({0, 0, 0}), Node({0, 0, 0.0005f})}), Config(true));
  movement->UpdateTransform(1.0f);
  EXPECT_TRUE(movement->HasReachedEnd());
  EXPECT_FLOAT_EQ(movement->CurrentDistance(), 0.0f);
  EXPECT_GE(movement->Progress(), 0.0f);
}

TEST_F(SplineMovementTest, RefusesNonFiniteSpeedsAndSteps) {
  LogCapture log;
  SplineMovement* movement = Rider(Straight(), Config(), 10.0f);
  movement->UpdateTransform(1.0f);
  movement->SetSpeed(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(movement->Speed(), 10.0f);
  // Taken at face value, an infinite step would carry the rider to the end at 99.999, and a NaN
  // step would spoil the distance for every later step. Both leave it at the 10 units made before.
  movement->UpdateTransform(std::numeric_limits<float>::infinity());
  movement->UpdateTransform(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(movement->CurrentDistance(), 10.0f);
  EXPECT_NEAR(movement->transform().position().z, 10.0f, 1e-4f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplineMovement: SetSpeed"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SplineMovement: UpdateTransform"));
}

TEST_F(SplineMovementTest, NonFiniteOffsetsAreDroppedAtInit) {
  LogCapture log;
  SplineMovementConfig config = Config();
  config.xPositionOffset = std::numeric_limits<float>::quiet_NaN();
  config.yPositionOffset = 1.0f;
  SplineMovement* movement = Rider(Straight(), config);
  // Only the bad offset is replaced by 0; the good y offset of 1 still applies. A NaN let through
  // would have made the whole position unusable.
  ExpectNear(movement->transform().position(), {0, 1, 0}, 1e-3f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SplineMovement: Init: xPositionOffset"));
}

// --- the configuration asset ----------------------------------------------------------------

TEST(SplineMovementConfig, ShippedAssetReadsCleanly) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  SplineMovementConfig config;
  // Deliberately not the value expected below, so the final check on updateMode proves that the
  // asset itself names the mode.
  config.updateMode = UpdateMode::AfterFrame;
  engine::content::ContentErrors errors;
  ASSERT_TRUE(store.LoadRecord("config/SplineMovementConfig.json", config, errors))
      << engine::content::JoinErrors(errors);
  // Loading checks that the values can be read and Validate checks that they make sense. Both add
  // to the same list, so it has to be empty after each.
  config.Validate("config/SplineMovementConfig.json", errors);
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  EXPECT_GT(config.defaultSpeed, 0.0f);
  EXPECT_EQ(config.updateMode, UpdateMode::PerFrame);
}

TEST(SplineMovementConfig, ReadsModesByNameAndReportsBadValues) {
  using engine::content::Json;
  engine::content::ContentErrors errors;
  SplineMovementConfig config;
  engine::content::JsonReader::ReadRecord(
      Json::parse(R"({"updateMode": "PerPhysicsStep", "defaultSpeed": -3, "shouldStopAtEnd": false})"), "f.json", "",
      config, errors);
  EXPECT_EQ(config.updateMode, UpdateMode::PerPhysicsStep);
  EXPECT_FALSE(config.shouldStopAtEnd);
  EXPECT_TRUE(errors.empty());
  // Reading accepted -3 because it is a proper number; only Validate objects to it. The error's
  // path names the field inside the record.
  config.Validate("f.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "/defaultSpeed");

  // Only the errors are cleared. The config keeps the mode from the first read, which is what the
  // last check needs, and the -3 adds no error because Validate is not called again.
  errors.clear();
  engine::content::JsonReader::ReadRecord(Json::parse(R"({"updateMode": "EveryFrame"})"), "f.json", "", config,
                                          errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "/updateMode");
  EXPECT_EQ(config.updateMode, UpdateMode::PerPhysicsStep) << "a bad value keeps what was there";
}

}  // namespace
}  // namespace game::player
