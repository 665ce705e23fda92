#include "game/player/SmoothLookAt.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MathChecks.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game::player {

using engine::core::IsFinite;
using engine::core::kWorldUp;
using engine::core::Log;

namespace {

constexpr glm::vec3 kAxisUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kAxisForward{0.0f, 0.0f, 1.0f};
// Below this squared sine the direction and the up hint are too close to parallel to build a frame.
constexpr float kMinCrossSqr = 1e-6f;

}  // namespace

void SmoothLookAt::Init(const SmoothLookAtConfig& config, bool shouldUseUnscaledTime) {
  _config = config;
  _shouldUseUnscaledTime = shouldUseUnscaledTime;
  if (!std::isfinite(_config.lerpSpeed) || _config.lerpSpeed < 0.0f) {
    const float fallback = SmoothLookAtConfig{}.lerpSpeed;
    Log::Error(engine::core::Format("SmoothLookAt: Init: lerpSpeed {0} is not usable; using {1}", _config.lerpSpeed,
                                    fallback));
    _config.lerpSpeed = fallback;
  }
}

void SmoothLookAt::SetTargetDirection(const glm::vec3& direction) {
  if (!IsFinite(direction)) {
    // Once: a broken target would otherwise say so every frame.
    if (!_warnedNonFinite) {
      Log::Warning("SmoothLookAt: SetTargetDirection: the direction is not finite; holding the current view");
      _warnedNonFinite = true;
    }
    _targetDirection = glm::vec3(0.0f);
    return;
  }
  _targetDirection = direction;
}

glm::quat SmoothLookAt::LookRotation(const glm::vec3& direction, const glm::quat& current) {
  const glm::vec3 forward = glm::normalize(direction);
  // Looking up tips the head back, looking down tips it forward: the top of the head then points
  // away from, or towards, where the camera looked. Its current up serves when it already looks
  // straight up or down.
  const float tip = glm::dot(forward, kWorldUp) > 0.0f ? -1.0f : 1.0f;
  const glm::vec3 hints[] = {kWorldUp, tip * (current * kAxisForward), current * kAxisUp};
  for (const glm::vec3& up : hints) {
    const glm::vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < kMinCrossSqr) continue;
    // Built here rather than by glm::quatLookAtLH, which stops normalising the right axis when it
    // is short (within a fraction of a degree of vertical) and so returns a skewed rotation there.
    const glm::vec3 unitRight = glm::normalize(right);
    return glm::normalize(glm::quat_cast(glm::mat3(unitRight, glm::cross(forward, unitRight), forward)));
  }
  // The current up and forward are perpendicular, so one of them always serves; this is for a
  // `current` that is not a rotation.
  return current;
}

void SmoothLookAt::LateUpdate() {
  if (!IsFinite(_targetDirection) || glm::dot(_targetDirection, _targetDirection) < kMinDirectionSqr) return;
  const float dt = _shouldUseUnscaledTime ? engine::time::Time::unscaledDeltaTime() : engine::time::Time::deltaTime();
  const float fraction = std::clamp(dt * _config.lerpSpeed, 0.0f, 1.0f);
  if (fraction <= 0.0f) return;
  const glm::quat current = transform().rotation();
  const glm::quat goal = LookRotation(_targetDirection, current);
  transform().SetRotation(glm::slerp(current, goal, fraction));
}

}  // namespace game::player
