// Vector and angle math and the comparisons of HelperFunctions.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/HelperFunctions.h"
#include "support/VectorExpect.h"

namespace {

using game::core::HelperFunctions;

using testing_support::ExpectNear;

// Angles are in degrees, and limits may be negative. The expected value is written in the 0 to 360
// form that the helper returns, so a lower limit of -45 shows up as 315.
struct ClampAngleCase {
  float angle, from, to, expected;
};

class HelperClampAngle : public ::testing::TestWithParam<ClampAngleCase> {};

TEST_P(HelperClampAngle, ClampsAroundZero) {
  const ClampAngleCase& c = GetParam();
  EXPECT_FLOAT_EQ(HelperFunctions::ClampAngle(c.angle, c.from, c.to), c.expected);
}

// The range -45 to 45 straddles zero, which a plain comparison with wrapped angles would get
// wrong. Both 200 and -90 (the same direction as 270) stop at the lower limit, 315, while 180
// still goes to the upper limit, 45.
INSTANTIATE_TEST_SUITE_P(Angles, HelperClampAngle,
                         ::testing::Values(ClampAngleCase{-30, -45, 45, 330},  // inside: stays as 330
                                           ClampAngleCase{60, -45, 45, 45}, ClampAngleCase{10, -45, 45, 10},
                                           ClampAngleCase{200, -45, 45, 315}, ClampAngleCase{-90, -45, 45, 315},
                                           ClampAngleCase{350, -45, 45, 350}, ClampAngleCase{180, -45, 45, 45}));

// The value is read against from1..to1 and expressed in from2..to2. Either range may run
// backwards.
struct RemapCase {
  float value, from1, to1, from2, to2, expected;
};

class HelperRemap : public ::testing::TestWithParam<RemapCase> {};

TEST_P(HelperRemap, MapsLinearlyWithoutClamping) {
  const RemapCase& c = GetParam();
  EXPECT_FLOAT_EQ(HelperFunctions::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected);
}

// The result is from2 + (value - from1) / (to1 - from1) * (to2 - from2). For -5 in 0..10 onto
// 100..0 this gives 100 + (-0.5) * (-100) = 150, so values outside the source range extrapolate.
// The last case has to1 - from1 = 0, where the division has no usable result.
INSTANTIATE_TEST_SUITE_P(Ranges, HelperRemap,
                         ::testing::Values(RemapCase{5, 0, 10, 0, 100, 50}, RemapCase{15, 0, 10, 0, 100, 150},
                                           RemapCase{-5, 0, 10, 100, 0, 150}, RemapCase{2, 1, 3, -1, 1, 0},
                                           RemapCase{3, 2, 2, 7, 9, 7}));  // empty source range: from2

TEST(HelperMath, SnapPositionToGridRoundsHalvesToEven) {
  // Rounding halves away from zero would give 1, 2 and 3 here. Going to the even neighbour gives
  // 0, 2 and 2, so 1.5 and 2.5 meet in the same cell.
  ExpectNear(HelperFunctions::SnapPositionToGrid({0.5f, 1.5f, 2.5f}), {0, 2, 2}, 1e-5f);
  ExpectNear(HelperFunctions::SnapPositionToGrid({-0.5f, -1.5f, -2.5f}), {0, -2, -2}, 1e-5f);
  // Away from a half the nearest whole number wins, whatever the sign: 2.6 goes to 3 and -2.4 to
  // -2.
  ExpectNear(HelperFunctions::SnapPositionToGrid({2.6f, -2.4f, 3.49f}), {3, -2, 3}, 1e-5f);
}

// The helper changes its argument in place and returns nothing that is checked here, so each case
// needs its own variable.
TEST(HelperMath, NormalizeSafeOnlyAboveEpsilon) {
  glm::vec3 v3(3, 4, 0);
  HelperFunctions::NormalizeSafe(v3);
  ExpectNear(v3, {0.6f, 0.8f, 0}, 1e-5f);
  // The length 1e-6 is below the epsilon 1e-5, so the vector must keep its value. Exact equality
  // is used because not even rounding may touch it.
  glm::vec3 tiny(1e-6f, 0, 0);
  HelperFunctions::NormalizeSafe(tiny, 1e-5f);
  EXPECT_EQ(tiny, glm::vec3(1e-6f, 0, 0));
  glm::vec2 atEpsilon(0.5f, 0.0f);  // squared length equals epsilon squared: left alone
  HelperFunctions::NormalizeSafe(atEpsilon, 0.5f);
  EXPECT_EQ(atEpsilon, glm::vec2(0.5f, 0.0f));
  glm::vec2 v2(0.0f, -2.0f);
  HelperFunctions::NormalizeSafe(v2, 0.5f);
  EXPECT_EQ(v2, glm::vec2(0.0f, -1.0f));
}

TEST(HelperMath, AxisConversions) {
  // ToXZ2D drops y and keeps z as the second component. ToXZ3D is the reverse with y set to 0,
  // whereas ToVector3 stays in the XY plane and sets z to 0.
  EXPECT_EQ(HelperFunctions::ToXZ2D({1, 2, 3}), glm::vec2(1, 3));
  EXPECT_EQ(HelperFunctions::ToXZ3D({1, 2}), glm::vec3(1, 0, 2));
  EXPECT_EQ(HelperFunctions::ToVector3({1, 2}), glm::vec3(1, 2, 0));
}

TEST(HelperMath, AnglesAndVectorsConvertBothWays) {
  struct Case {
    float degrees;
    glm::vec2 vector;
  };
  // Angles are in degrees, counter-clockwise from the positive x axis. The half circle is reported
  // as 180 and the downward direction as -90, not 270.
  for (const Case& c : {Case{0, {1, 0}}, Case{90, {0, 1}}, Case{180, {-1, 0}}, Case{-90, {0, -1}},
                        Case{45, {0.70710678f, 0.70710678f}}}) {
    glm::vec2 v = HelperFunctions::GetVector2ByAngle(c.degrees);
    EXPECT_NEAR(v.x, c.vector.x, 1e-6f) << c.degrees;
    EXPECT_NEAR(v.y, c.vector.y, 1e-6f) << c.degrees;
    // The factor 3 shows that length does not affect the angle. The input is the exact table
    // vector and not v, because a tiny negative y left by the float sine could turn 180 into -180.
    EXPECT_NEAR(HelperFunctions::GetAngleByVector2(c.vector * 3.0f), c.degrees, 1e-4f) << c.degrees;
  }
}

TEST(HelperMath, ClampWorksForAnyOrderedType) {
  EXPECT_EQ(HelperFunctions::Clamp(5, 0, 3), 3);
  EXPECT_EQ(HelperFunctions::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(HelperFunctions::Clamp(2, 0, 3), 2);
  EXPECT_DOUBLE_EQ(HelperFunctions::Clamp(0.5, 0.0, 1.0), 0.5);
  // Strings compare alphabetically, so "m" lies above the upper limit "k" and is replaced by it.
  EXPECT_EQ(HelperFunctions::Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
}

TEST(HelperMath, LerpDoubleIsUnclamped) {
  // The result is a + (b - a) * t with no limit on t: 1.5 overshoots 0..10 to 15, and -0.5 from 2
  // towards 4 steps back to 1.
  EXPECT_DOUBLE_EQ(HelperFunctions::LerpDouble(0, 10, 0.25), 2.5);
  EXPECT_DOUBLE_EQ(HelperFunctions::LerpDouble(0, 10, 1.5), 15);
  EXPECT_DOUBLE_EQ(HelperFunctions::LerpDouble(2, 4, -0.5), 1);
}

TEST(HelperMath, RotatePointAroundPivot) {
  glm::quat quarterAboutY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The offset from the pivot is (1, 0, 0). A quarter turn about y carries it to (0, 0, -1), and
  // adding the pivot back gives (1, 0, -1).
  ExpectNear(HelperFunctions::RotatePointAroundPivot({2, 0, 0}, {1, 0, 0}, quarterAboutY), {1, 0, -1}, 1e-5f);
  // This overload takes Euler angles in degrees. The pivot's height of 5 must be added back after
  // the turn.
  ExpectNear(HelperFunctions::RotatePointAroundPivot({2, 5, 0}, {1, 5, 0}, glm::vec3(0, 90, 0)), {1, 5, -1}, 1e-5f);
  ExpectNear(HelperFunctions::RotatePointAroundPivot({3, 3, 3}, {3, 3, 3}, quarterAboutY), {3, 3, 3}, 1e-5f);
}

TEST(HelperMath, MatrixMovesPointsAlongTheDirectionOntoThePlane) {
  // The y component must not be zero, since the plane is reached by travelling along y.
  glm::vec3 direction(1, -2, 3);
  glm::mat4 m = HelperFunctions::CreateMatrixToMovePointOntoXZPlane(direction, 1.0f);
  for (glm::vec3 p : {glm::vec3(4, 5, 6), glm::vec3(-1, 1, 0), glm::vec3(0, -3, 2)}) {
    glm::vec3 moved(m * glm::vec4(p, 1.0f));
    // t solves p.y + direction.y * t = 1. For (4, 5, 6) it is (1 - 5) / -2 = 2, which lands on (6,
    // 1, 12). A point below the plane, such as (0, -3, 2), gets t = -2 and moves backwards along
    // the direction.
    float t = (1.0f - p.y) / direction.y;
    ExpectNear(moved, p + direction * t, 1e-4f);
  }
}

TEST(HelperMath, MatrixForAHorizontalDirectionIsIdentityAndLogged) {
  engine::core::LogCapture log;
  // With y = 0 the direction runs parallel to the plane and never meets it, so points are left
  // where they are.
  EXPECT_EQ(HelperFunctions::CreateMatrixToMovePointOntoXZPlane({1, 0, 1}, 2.0f), glm::mat4(1.0f));
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "HelperFunctions: CreateMatrixToMovePointOntoXZPlane"));
}

TEST(HelperRandom, RandomVectorStaysInItsRadiusAndAngleRanges) {
  // A fixed seed makes the same samples come up on each run, so a failure can be repeated.
  engine::core::Random::InitState(1234);
  for (int i = 0; i < 500; ++i) {
    glm::vec2 v = HelperFunctions::GetRandomVector(2.0f, 3.0f, 30.0f, 60.0f);
    float length = glm::length(v);
    // The small slack absorbs the rounding from building the vector by sine and cosine and
    // measuring it again.
    EXPECT_GE(length, 2.0f - 1e-5f);
    EXPECT_LE(length, 3.0f + 1e-5f);
    float angle = HelperFunctions::GetAngleByVector2(v);
    EXPECT_GE(angle, 30.0f - 1e-3f);
    EXPECT_LE(angle, 60.0f + 1e-3f);
  }
  // With equal minimum and maximum both ranges shrink to one value, leaving the vector of length 2
  // at 90 degrees.
  glm::vec2 fixed = HelperFunctions::GetRandomVector(2.0f, 2.0f, 90.0f, 90.0f);
  EXPECT_NEAR(fixed.x, 0.0f, 1e-6f);
  EXPECT_NEAR(fixed.y, 2.0f, 1e-6f);
}

TEST(HelperRandom, PositionsInRegionCoverTheBoxAndNothingElse) {
  engine::core::Random::InitState(99);
  engine::mesh::Bounds box{{1, 2, 3}, {1, 0.5f, 2}};
  // The start values lie far outside the box in the wrong direction, so the first sample replaces
  // both.
  glm::vec3 lowest(1e9f), highest(-1e9f);
  for (int i = 0; i < 1000; ++i) {
    glm::vec3 p = HelperFunctions::GetRandomPositionInRegion(box);
    EXPECT_TRUE(box.Contains(p)) << p.x << " " << p.y << " " << p.z;
    lowest = glm::min(lowest, p);
    highest = glm::max(highest, p);
  }
  // Every axis is spread over (nearly) its whole range, so no axis is stuck or swapped.
  ExpectNear(lowest, box.min(), 0.1f);
  ExpectNear(highest, box.max(), 0.1f);

  // The overload for two corners fills only x and y and leaves z at exactly 0.
  for (int i = 0; i < 200; ++i) {
    glm::vec3 p = HelperFunctions::GetRandomPositionInRegion(glm::vec2(-1, 4), glm::vec2(1, 5));
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 4 && p.y <= 5);
  }
}

TEST(HelperCompare, FloatsAndVectorsAreStrictlyWithinEpsilon) {
  EXPECT_TRUE(HelperFunctions::CompareFloat(0.0f, 0.25f, 0.5f));
  EXPECT_FALSE(HelperFunctions::CompareFloat(0.0f, 0.5f, 0.5f));
  // Without an epsilon argument the default must accept a difference of about 0.000001 and refuse
  // 0.001.
  EXPECT_TRUE(HelperFunctions::CompareFloat(1.0f, 1.000001f));
  EXPECT_FALSE(HelperFunctions::CompareFloat(1.0f, 1.001f));
  EXPECT_FALSE(HelperFunctions::CompareVector2({0, 0}, {3, 4}, 5.0f));  // distance 5 is not below 5
  EXPECT_TRUE(HelperFunctions::CompareVector2({0, 0}, {3, 4}, 5.01f));
  // The offset (2, 3, 6) has length 7, as 4 + 9 + 36 = 49, so an epsilon of 7 is just too small.
  EXPECT_FALSE(HelperFunctions::CompareVector3({0, 0, 0}, {2, 3, 6}, 7.0f));
  EXPECT_TRUE(HelperFunctions::CompareVector3({0, 0, 0}, {2, 3, 6}, 7.01f));
}

TEST(HelperCompare, ColorsPerChannelWithOptionalAlpha) {
  glm::vec4 a(0.5f, 0.5f, 0.5f, 1.0f);
  // The flag set to true ignores alpha, so 1.0 against 0.0 does not matter. With false the same
  // pair differs.
  EXPECT_TRUE(HelperFunctions::CompareColors(a, {0.5f, 0.5f, 0.5f, 0.0f}, true));
  EXPECT_FALSE(HelperFunctions::CompareColors(a, {0.5f, 0.5f, 0.5f, 0.0f}, false));
  EXPECT_FALSE(HelperFunctions::CompareColors(a, {0.5f, 0.5f, 0.75f, 1.0f}, true, 0.25f));  // a whole epsilon apart
  EXPECT_TRUE(HelperFunctions::CompareColors(a, {0.5f, 0.6f, 0.5f, 1.0f}, false, 0.25f));
  // One channel that is 0.1 off is enough to fail with an epsilon of 0.05, although the other
  // three match.
  EXPECT_FALSE(HelperFunctions::CompareColors(a, {0.4f, 0.5f, 0.5f, 1.0f}, false, 0.05f));
}

}  // namespace
