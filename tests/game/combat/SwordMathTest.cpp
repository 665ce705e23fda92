// The sword's clamp, angle and aim arithmetic, including the inputs that would divide by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "game/combat/SwordMath.h"

namespace {

using game::combat::SwordMath;

// Feeds tables of hand-worked inputs to the three static helpers and compares the results within
// small tolerances. The helpers hold no state here, so cases can be added or reordered freely. The
// clamp and angle tables list inputs beside their expected outputs, while the rotation test checks
// properties of the quaternion: where it sends +z and whether its right axis stays level.
TEST(SwordMath, ClampMagnitudeKeepsDirection) {
  struct Case {
    glm::vec2 v;
    float limit;
    glm::vec2 want;
  } cases[] = {
      {{3, 4}, 10, {3, 4}},     // inside
      {{3, 4}, 5, {3, 4}},      // on the limit
      {{30, 40}, 5, {3, 4}},    // scaled down
      {{-30, 40}, 5, {-3, 4}},  // direction kept
      {{3, 4}, 0, {0, 0}},      // no room at all
      {{30, 40}, -5, {3, 4}},   // a mirrored plane keeps its reach
      {{0, 0}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec2 got = SwordMath::ClampMagnitude(c.v, c.limit);
    EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.v.x << "," << c.v.y << " limit " << c.limit;
    EXPECT_NEAR(got.y, c.want.y, 1e-4f) << c.v.x << "," << c.v.y << " limit " << c.limit;
  }
}

TEST(SwordMath, DeltaAngleTurnsTheShortWay) {
  // Results lie in (-180, 180], so a half turn comes out as +180 from either side: 0 to -180 wants
  // 180. Whole turns drop out first: 0 to 540 is also 180.
  struct Case {
    float from, to, want;
  } cases[] = {
      {170, -170, 20}, {-170, 170, -20}, {0, 180, 180}, {0, -180, 180},     {10, 370, 0},
      {0, 540, 180},   {0, -90, -90},    {720, 45, 45}, {-1e-6f, 0, 1e-6f}, {30, 30, 0},
  };
  for (const Case& c : cases) {
    const float got = SwordMath::DeltaAngle(c.from, c.to);
    EXPECT_NEAR(got, c.want, 1e-3f) << c.from << " -> " << c.to;
    EXPECT_GT(got, -180.0f) << c.from << " -> " << c.to;
    EXPECT_LE(got, 180.0f) << c.from << " -> " << c.to;
  }
}

TEST(SwordMath, LookRotationAimsForwardAndNeverBreaks) {
  const glm::vec3 up(0, 1, 0);
  // About 40 degrees around y, far enough from the identity that the zero-direction check below
  // can tell the two apart.
  const glm::quat fallback = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
  struct Case {
    glm::vec3 forward;
  } cases[] = {{{0, 0, 1}}, {{1, 0, 1}}, {{0.2f, -0.3f, 3}}, {{0, 5, 0}}, {{0, -1, 0}}, {{-1, 0, 0}}};
  for (const Case& c : cases) {
    const glm::quat q = SwordMath::LookRotation(c.forward, up, fallback);
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(c.forward)), 1.0f, 1e-4f);
    // Straight up and straight down are parallel to `up`, so no right axis follows from the two
    // vectors, yet the result must still be level.
    EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "no roll: the right axis stays level";
  }
  const glm::quat level = SwordMath::LookRotation({0, 0, 2}, up, fallback);
  EXPECT_NEAR(std::abs(level.w), 1.0f, 1e-5f) << "looking along +z is no rotation";
  const glm::quat none = SwordMath::LookRotation({0, 0, 0}, up, fallback);
  // The absolute value is needed because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(none, fallback)), 1.0f, 1e-6f) << "no direction keeps the fallback";
}

}  // namespace
