// The sword's spring, clamp, angle and aim arithmetic, including the inputs that would divide by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "game/combat/SwordMath.h"

namespace {

using game::combat::SwordMath;

TEST(SwordMath, SmoothDampArrivesInAboutItsSmoothTimeWithoutOvershoot) {
  const float dt = 1.0f / 60.0f;
  float value = 0.0f;
  float velocity = 0.0f;
  float previous = value;
  int frames = 0;
  for (; frames < 600 && std::abs(100.0f - value) > 1.0f; ++frames) {
    value = SwordMath::SmoothDamp(value, 100.0f, velocity, 0.1f, 10000.0f, dt);
    ASSERT_LE(value, 100.0f) << "frame " << frames;
    ASSERT_GE(value, previous) << "frame " << frames;
    previous = value;
  }
  // A critically damped spring covers 99% in roughly 6.6 / omega = 3.3 smooth times.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 30);
}

TEST(SwordMath, SmoothDampSpeedLimitCapsTheStep) {
  float velocity = 0.0f;
  const float value = SwordMath::SmoothDamp(0.0f, 1000.0f, velocity, 0.5f, 10.0f, 0.1f);
  // At most maxSpeed * smoothTime of the distance is chased, so the step is tiny.
  EXPECT_GT(value, 0.0f);
  EXPECT_LT(value, 5.0f);
}

TEST(SwordMath, SmoothDampStaysFiniteOnDegenerateInput) {
  struct Case {
    const char* what;
    float current, target, velocity, smoothTime, deltaTime;
    float wantValue, wantVelocity;
  } cases[] = {
      {"no time passed, at the target", 5.0f, 5.0f, 0.0f, 0.1f, 0.0f, 5.0f, 0.0f},
      {"no time passed, moving", 0.0f, 5.0f, 3.0f, 0.1f, 0.0f, 0.0f, 3.0f},
      {"negative frame time", 0.0f, 5.0f, 3.0f, 0.1f, -0.1f, 0.0f, 3.0f},
      {"unset smooth time snaps", 0.0f, 5.0f, 0.0f, 0.0f, 1.0f / 60.0f, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    float velocity = c.velocity;
    const float value = SwordMath::SmoothDamp(c.current, c.target, velocity, c.smoothTime, 10000.0f, c.deltaTime);
    EXPECT_NEAR(value, c.wantValue, 1e-3f) << c.what;
    EXPECT_NEAR(velocity, c.wantVelocity, 1e-3f) << c.what;
    EXPECT_TRUE(std::isfinite(value) && std::isfinite(velocity)) << c.what;

    glm::vec2 velocity2(c.velocity, 0.0f);
    const glm::vec2 value2 =
        SwordMath::SmoothDamp({c.current, 0.0f}, {c.target, 0.0f}, velocity2, c.smoothTime, 10000.0f, c.deltaTime);
    EXPECT_NEAR(value2.x, c.wantValue, 1e-3f) << c.what << " (2D)";
    EXPECT_NEAR(velocity2.x, c.wantVelocity, 1e-3f) << c.what << " (2D)";
    EXPECT_TRUE(std::isfinite(value2.x) && std::isfinite(velocity2.x) && std::isfinite(value2.y)) << c.what;
  }
}

TEST(SwordMath, SmoothDamp2DMovesStraightAtTheTargetAndStopsOnIt) {
  glm::vec2 value(0.0f);
  glm::vec2 velocity(0.0f);
  const glm::vec2 target(30.0f, -40.0f);
  for (int i = 0; i < 120; ++i) {
    value = SwordMath::SmoothDamp(value, target, velocity, 0.05f, 10000.0f, 1.0f / 60.0f);
    // On the segment from the start to the target: never sideways, never past it.
    ASSERT_NEAR(value.x * -40.0f - value.y * 30.0f, 0.0f, 1e-2f) << i;
    ASSERT_LE(glm::length(value), 50.0f + 1e-3f) << i;
  }
  EXPECT_NEAR(value.x, 30.0f, 1e-2f);
  EXPECT_NEAR(value.y, -40.0f, 1e-2f);
}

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
  const glm::quat fallback = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
  struct Case {
    glm::vec3 forward;
  } cases[] = {{{0, 0, 1}}, {{1, 0, 1}}, {{0.2f, -0.3f, 3}}, {{0, 5, 0}}, {{0, -1, 0}}, {{-1, 0, 0}}};
  for (const Case& c : cases) {
    const glm::quat q = SwordMath::LookRotation(c.forward, up, fallback);
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(c.forward)), 1.0f, 1e-4f);
    EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "no roll: the right axis stays level";
  }
  const glm::quat level = SwordMath::LookRotation({0, 0, 2}, up, fallback);
  EXPECT_NEAR(std::abs(level.w), 1.0f, 1e-5f) << "looking along +z is no rotation";
  const glm::quat none = SwordMath::LookRotation({0, 0, 0}, up, fallback);
  EXPECT_NEAR(std::abs(glm::dot(none, fallback)), 1.0f, 1e-6f) << "no direction keeps the fallback";
}

}  // namespace
