// The critically damped spring, including the inputs that would divide by zero.
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/SmoothDamp.h"

namespace {

using engine::core::SmoothDamp;

TEST(SmoothDamp, ArrivesInAboutItsSmoothTimeWithoutOvershoot) {
  const float dt = 1.0f / 60.0f;
  float value = 0.0f;
  float velocity = 0.0f;
  float previous = value;
  int frames = 0;
  // Stops within 1 of the target, or after 600 frames so that a stuck spring fails the frame
  // bounds instead of looping for ever.
  for (; frames < 600 && std::abs(100.0f - value) > 1.0f; ++frames) {
    // The velocity is read and written back, so the same variable has to be passed on every frame.
    value = SmoothDamp(value, 100.0f, velocity, 0.1f, 10000.0f, dt);
    ASSERT_LE(value, 100.0f) << "frame " << frames;
    ASSERT_GE(value, previous) << "frame " << frames;
    previous = value;
  }
  // A critically damped spring covers 99% in roughly 6.6 / omega = 3.3 smooth times.
  EXPECT_GE(frames, 12);
  // 3.3 smooth times of 0.1 s are 0.33 s, or about 20 frames at 60 per second; the bounds leave
  // room on both sides.
  EXPECT_LE(frames, 30);
}

TEST(SmoothDamp, SpeedLimitCapsTheStep) {
  float velocity = 0.0f;
  const float value = SmoothDamp(0.0f, 1000.0f, velocity, 0.5f, 10.0f, 0.1f);
  // At most maxSpeed * smoothTime of the distance is chased, so the step is tiny.
  EXPECT_GT(value, 0.0f);
  // 10 * 0.5 = 5 units of the 1000 are chased, and a single step covers only part of them.
  EXPECT_LT(value, 5.0f);
}

TEST(SmoothDamp, StaysFiniteOnDegenerateInput) {
  // With no time or negative time, value and velocity come back unchanged. A smooth time of 0
  // jumps to the target and leaves no velocity.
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
    const float value = SmoothDamp(c.current, c.target, velocity, c.smoothTime, 10000.0f, c.deltaTime);
    EXPECT_NEAR(value, c.wantValue, 1e-3f) << c.what;
    EXPECT_NEAR(velocity, c.wantVelocity, 1e-3f) << c.what;
    EXPECT_TRUE(std::isfinite(value) && std::isfinite(velocity)) << c.what;

    // Runs the same row through the two-dimensional overload. The y axis has no distance and no
    // speed, which is where a division by length could give NaN.
    glm::vec2 velocity2(c.velocity, 0.0f);
    const glm::vec2 value2 =
        SmoothDamp({c.current, 0.0f}, {c.target, 0.0f}, velocity2, c.smoothTime, 10000.0f, c.deltaTime);
    EXPECT_NEAR(value2.x, c.wantValue, 1e-3f) << c.what << " (2D)";
    EXPECT_NEAR(velocity2.x, c.wantVelocity, 1e-3f) << c.what << " (2D)";
    EXPECT_TRUE(std::isfinite(value2.x) && std::isfinite(velocity2.x) && std::isfinite(value2.y)) << c.what;
  }
}

TEST(SmoothDamp, InTwoDimensionsMovesStraightAtTheTargetAndStopsOnIt) {
  glm::vec2 value(0.0f);
  glm::vec2 velocity(0.0f);
  const glm::vec2 target(30.0f, -40.0f);
  // 120 frames are 2 s, or 40 smooth times, ample for settling within 0.01.
  for (int i = 0; i < 120; ++i) {
    value = SmoothDamp(value, target, velocity, 0.05f, 10000.0f, 1.0f / 60.0f);
    // On the segment from the start to the target: never sideways, never past it.
    ASSERT_NEAR(value.x * -40.0f - value.y * 30.0f, 0.0f, 1e-2f) << i;
    // The target is 50 away, the hypotenuse of 30 and 40, so a greater length means an overshoot.
    ASSERT_LE(glm::length(value), 50.0f + 1e-3f) << i;
  }
  EXPECT_NEAR(value.x, 30.0f, 1e-2f);
  EXPECT_NEAR(value.y, -40.0f, 1e-2f);
}

}  // namespace
