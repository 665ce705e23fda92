/*
 * Chooses a view direction and a field of view for each frame of play. The direction is handed to
 * SmoothLookAt, which does the turning, while the field of view is eased here and written to the
 * Camera. Init replaces unusable settings up front, so Step can use the configuration without
 * checking it again. _fovVelocity carries the easing from frame to frame and has to be cleared
 * whenever the easing starts afresh.
 */
#include "game/player/EgoCamera.h"

#include "engine/core/SmoothDamp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game::player {

using engine::core::Format;
using engine::core::Log;

namespace {

// Shorter vectors have no direction.
constexpr float kMinDirectionLength = 0.00001f;

// Dividing by a length near zero would give huge or non-finite components, so such a vector
// becomes zero, meaning no direction.
glm::vec3 NormalizedOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > kMinDirectionLength ? v / length : glm::vec3(0.0f);
}

// A field of view fit to use, or the fallback (logged) when `value` is not one.
float UsableFov(float value, float fallback, const char* name) {
  if (EgoCameraConfig::IsUsableFov(value)) return value;
  Log::Error(Format("EgoCamera: Init: {0} {1} is not a field of view from 1 to 179 degrees; using {2}", name, value,
                    fallback));
  return fallback;
}

}  // namespace

void EgoCamera::Awake() {
  if (!smoothLookAt) smoothLookAt = gameObject().GetComponent<SmoothLookAt>();
  if (!egoCamera) egoCamera = gameObject().GetComponent<engine::render::Camera>();
}

void EgoCamera::Init(const EgoCameraConfig& config) {
  const EgoCameraConfig defaults;
  // Copied whole first and then corrected field by field, so one bad number does not cost the
  // valid ones. The fallbacks come from a default-constructed config and therefore follow the
  // header.
  _config = config;
  _config.defaultFov = UsableFov(config.defaultFov, defaults.defaultFov, "defaultFov");
  _config.standingFov = UsableFov(config.standingFov, defaults.standingFov, "standingFov");
  // The finite test is needed besides the sign test, because NaN < 0 is false and NaN would slip
  // through.
  if (!std::isfinite(config.smoothTimeFov) || config.smoothTimeFov < 0.0f) {
    Log::Error(Format("EgoCamera: Init: smoothTimeFov {0} is not usable; using {1}", config.smoothTimeFov,
                      defaults.smoothTimeFov));
    _config.smoothTimeFov = defaults.smoothTimeFov;
  }
  if (!std::isfinite(config.enemyTargetHeight)) {
    Log::Error(Format("EgoCamera: Init: enemyTargetHeight is not finite; using {0}", defaults.enemyTargetHeight));
    _config.enemyTargetHeight = defaults.enemyTargetHeight;
  }
  _fovVelocity = 0.0f;
  _hasConfig = true;
}

glm::vec3 EgoCamera::ChooseDirection(const glm::vec3& from) const {
  // Targets are searched ahead along world forward, like the fallback direction, so one behind the
  // player is never turned to even when the path bends.
  const std::optional<glm::vec3> target = Surroundings().ClosestTargetPosition(from, kWorldForward);
  if (!target) return kWorldForward;
  // For a target at (0, 0, 10), a camera at (0, 1.5, 0) and a height of 1.2, the vector is (0,
  // -0.3, 10): a slight look down.
  return NormalizedOrZero(*target + kWorldUp * _config.enemyTargetHeight - from);
}

float EgoCamera::TargetFov() const {
  const EgoCameraSurroundings& surroundings = Surroundings();
  // Step already returns outside play, so the second condition matters to other callers of
  // TargetFov.
  return surroundings.IsSlowMotionEnabled() && surroundings.IsGameplay() ? _config.standingFov : _config.defaultFov;
}

void EgoCamera::Update() {
  Step(_config.shouldUseUnscaledTime ? engine::time::Time::unscaledDeltaTime() : engine::time::Time::deltaTime());
}

void EgoCamera::Step(float deltaTime) {
  if (!Surroundings().IsGameplay()) return;
  // Tested after the return above, so a camera that is configured late but before play starts
  // causes no warning.
  if (!_hasConfig && !_warnedNoConfig) {
    Log::Warning("EgoCamera: Update: " + gameObject().name() + " has no configuration yet; using the defaults");
    _warnedNoConfig = true;
  }

  if (SmoothLookAt* look = smoothLookAt.Get()) {
    look->SetTargetDirection(ChooseDirection(transform().position()));
  } else if (!_warnedNoLookAt) {
    Log::Warning("EgoCamera: Update: " + gameObject().name() + " has no SmoothLookAt; the view does not turn");
    _warnedNoLookAt = true;
  }

  if (engine::render::Camera* camera = egoCamera.Get()) {
    const float target = TargetFov();
    float current = camera->fieldOfView;
    if (!std::isfinite(current)) {
      // Something outside broke the camera; start over from where it should be.
      current = target;
      // The stored velocity may be just as broken, and would spoil the next smoothed value.
      _fovVelocity = 0.0f;
    }
    camera->fieldOfView = engine::core::SmoothDamp(current, target, _fovVelocity, _config.smoothTimeFov, kMaxFovSpeed, deltaTime);
  } else if (!_warnedNoCamera) {
    Log::Warning("EgoCamera: Update: " + gameObject().name() + " has no Camera; the field of view stays");
    _warnedNoCamera = true;
  }
}

}  // namespace game::player
