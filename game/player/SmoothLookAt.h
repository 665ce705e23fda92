#pragma once
// Turns the first-person camera towards the world direction it is given, a little every frame: after
// every Update, the rotation moves from where it is towards the rotation that looks along
// TargetDirection with world up, by frame time × lerpSpeed of the way (all of it once that reaches
// 1). Real or game time drives it, as Init says; with game time it turns slower in slow motion. A
// direction shorter than sqrt(kMinDirectionSqr) holds the current rotation, and so does a disabled
// component (the player disables it on death so the death animation owns the view).
//
//   smoothLookAt->Init(smoothLookAtConfig, egoCameraConfig.shouldUseUnscaledTime);
//   smoothLookAt->SetTargetDirection(toEnemy);  // EgoCamera does this every frame of play
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "game/player/SmoothLookAtConfig.h"

namespace game::player {

class SmoothLookAt : public engine::scene::Component {
 public:
  // Directions with a squared length below this are no direction at all.
  static constexpr float kMinDirectionSqr = 0.001f;

  // Keeps a copy of `config`; a speed that is negative or not finite is replaced by the default (and
  // logged). Until Init the default configuration and game time are used.
  void Init(const SmoothLookAtConfig& config, bool shouldUseUnscaledTime);
  const SmoothLookAtConfig& Config() const { return _config; }
  bool ShouldUseUnscaledTime() const { return _shouldUseUnscaledTime; }

  // The world direction to face; need not be unit length. A direction that is not finite is
  // refused (logged once) and clears it, so the camera holds still rather than turning to NaN.
  const glm::vec3& TargetDirection() const { return _targetDirection; }
  void SetTargetDirection(const glm::vec3& direction);

  // The rotation whose +z is `direction` and whose up is as close to world up as it can be. Looking
  // straight up or down has no such up (a plain look-at would give NaN); the head then tips back or
  // forward over the way `current` faces, so the turn there is a plain nod with no roll.
  // `direction` must not be zero.
  static glm::quat LookRotation(const glm::vec3& direction, const glm::quat& current);

  void LateUpdate() override;

 private:
  SmoothLookAtConfig _config;
  bool _shouldUseUnscaledTime = false;
  glm::vec3 _targetDirection{0.0f};
  bool _warnedNonFinite = false;
};

}  // namespace game::player
