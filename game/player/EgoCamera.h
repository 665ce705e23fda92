#pragma once
// The first-person camera's choice of where to look and how wide. Every frame while the level is
// being played it points the SmoothLookAt on its object at the nearest camera target ahead (aiming
// enemyTargetHeight above the target's position), or straight along world forward when there is
// none (world forward, not the path's direction, so the view settles back to the level's main
// axis). The Camera's field of view follows standingFov while slow motion is on and defaultFov
// otherwise, with critically damped smoothing. Outside play it changes nothing, so the view holds
// its last direction and field of view.
//
//   egoCamera->Init(playerConfig.egoCameraConfig);
//   smoothLookAt->Init(playerConfig.smoothLookAtConfig, playerConfig.egoCameraConfig.shouldUseUnscaledTime);
//
// The SmoothLookAt and Camera on the same object are found when it wakes unless set before; either
// may be missing (logged once), and the camera then does the other half of its work.
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/player/EgoCameraConfig.h"
#include "game/player/EgoCameraSurroundings.h"
#include "game/player/SmoothLookAt.h"

namespace game::player {

class EgoCamera : public engine::scene::Component {
 public:
  static constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
  static constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
  // The field of view never changes faster than this, degrees per second.
  static constexpr float kMaxFovSpeed = 1000.0f;

  // Keeps a copy of `config` and restarts the field-of-view smoothing. Unusable values (a field of
  // view outside 1..179 degrees, a negative or non-finite time or height) are replaced by their
  // defaults and logged. Until Init the defaults are used (logged once, at the first frame of play).
  void Init(const EgoCameraConfig& config);
  const EgoCameraConfig& Config() const { return _config; }

  // Where play, slow motion and targets are read; null (the default) reads the current level. Must
  // outlive the camera.
  void SetSurroundings(const EgoCameraSurroundings* surroundings) { surroundings_ = surroundings; }

  // The direction to look from `from`: towards the nearest target ahead, else world forward. Zero
  // when a target sits where the camera is.
  glm::vec3 ChooseDirection(const glm::vec3& from) const;
  // The field of view to head for now.
  float TargetFov() const;

  engine::scene::Ref<SmoothLookAt> smoothLookAt;
  engine::scene::Ref<engine::render::Camera> egoCamera;

  void Awake() override;
  void Update() override;

 private:
  // One frame of the camera's work with `deltaTime` seconds; nothing outside play.
  void Step(float deltaTime);
  const EgoCameraSurroundings& Surroundings() const {
    return surroundings_ ? *surroundings_ : EgoCameraSurroundings::CurrentLevel();
  }

  const EgoCameraSurroundings* surroundings_ = nullptr;
  EgoCameraConfig _config;
  float _fovVelocity = 0.0f;  // degrees per second, the smoothing's state
  bool _hasConfig = false;
  bool _warnedNoConfig = false;
  bool _warnedNoLookAt = false;
  bool _warnedNoCamera = false;
};

}  // namespace game::player
