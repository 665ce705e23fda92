#pragma once
// The critically damped spring that eases a value towards a target with a caller-held velocity, a
// smooth time and a maximum speed (the sword's points and roll, the camera's field of view).
// None of it divides by a caller's value: a frame time of 0 or less leaves value and velocity as they
// are, a smooth time up to kMinSmoothTime lands on the target at once.
#include <glm/vec2.hpp>

namespace engine::core {

// Smooth times up to this mean no smoothing. (Clamping them up instead would let the speed limit,
// maxSpeed x smoothTime, crawl a little per frame.)
inline constexpr float kMinSmoothTime = 1e-4f;

// Arrives in about `smoothTime` seconds without overshooting, keeps `velocity` between calls, and
// chases at most maxSpeed x smoothTime of the distance.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);

}  // namespace engine::core
