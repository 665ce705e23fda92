#pragma once
// Carries the player along the level's path: keeps a distance travelled, advances it by a signed
// speed in the phase the configuration names (every frame, every physics step, or after every
// frame), and puts the body at the matching path point, shifted sideways and up by the configured
// offsets and optionally turned along the path. Game time drives it, so slow motion slows it; a
// disabled component does not move.
//
//   movement->Init(level.Spline(), config, &level.PathObject().transform());
//   movement->SetSpeed(movement->DefaultSpeed());
//   ...
//   if (movement->HasReachedEnd()) level.ChangeState(Win);
//
// With an enabled Rigidbody on the same object the body is moved through the physics engine
// (kinematic moves, carried out at the next physics step); placements by Init and
// SetCurrentPositionOnSpline teleport it, so its transform reads the new place at once. Without a
// path, or on a path of zero length, it logs once and stays put.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/spline/BezierSpline.h"
#include "engine/spline/CurveSample.h"
#include "game/player/SplineMovementConfig.h"

namespace game::player {

class SplineMovement : public engine::scene::Component {
 public:
  // The end of the path is held this far short of its length, in world units.
  static constexpr float kEndMargin = 0.001f;

  // Keeps a copy of `spline` (sample locations are world positions as they come) and of `config`,
  // puts the body at the path's first node and then on the path there. With `pathTransform` the body
  // becomes its child, so it goes away with the level that owns the path.
  void Init(const engine::spline::BezierSpline& spline, const SplineMovementConfig& config,
            engine::scene::Transform* pathTransform = nullptr);

  // Puts the body at the point of the path nearest to `position` (a tie between curves goes to the
  // earlier one), continues from there, and clears HasReachedEnd.
  void SetCurrentPositionOnSpline(const glm::vec3& position);

  // Advances by `deltaTime` seconds at the current speed. Past the end: stops there and reports it,
  // or on a loop starts again from 0 (the remainder is dropped). Before the start: stops at 0, or on
  // a loop goes to the end.
  void UpdateTransform(float deltaTime);

  // Moves the body to GetFinalLocation(sample): a kinematic move with a Rigidbody, else the
  // transform's world position.
  void SetPosition(const engine::spline::CurveSample& sample);
  // The sample's location raised by yPositionOffset along world up and shifted xPositionOffset to
  // the right of the tangent (seen from above). A vertical tangent has no right, so no shift.
  glm::vec3 GetFinalLocation(const engine::spline::CurveSample& sample) const;

  // Signed path speed, world units per second of game time; negative moves backwards. Non-finite
  // values are refused.
  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  float DefaultSpeed() const { return currentMovementConfig.defaultSpeed; }

  // The end was reached with shouldStopAtEnd; only SetCurrentPositionOnSpline clears it.
  bool HasReachedEnd() const { return _hasReachedEnd; }
  // Distance travelled along the whole path, world units.
  float CurrentDistance() const { return _currentDistance; }
  // Distance / path length: 0 at the start, just under 1 at the end; 0 without a usable path.
  float Progress() const;

  bool IsInitialized() const { return currentSpline.has_value(); }
  const engine::spline::BezierSpline* Spline() const { return currentSpline ? &*currentSpline : nullptr; }

  SplineMovementConfig currentMovementConfig;
  std::optional<engine::spline::BezierSpline> currentSpline;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // The path's length when it can be ridden; otherwise logs once and returns 0.
  float UsableLength(const char* operation);
  float EndDistance(float length) const { return length > kEndMargin ? length - kEndMargin : 0.0f; }
  void ApplyRotation(const glm::quat& rotation, bool teleport);
  engine::physics::Rigidbody* ActiveBody() const;

  engine::scene::Ref<engine::physics::Rigidbody> _rigidbody;
  engine::scene::Ref<engine::scene::GameObject> _pathObject;
  float _currentDistance = 0.0f;
  float _speed = 0.0f;
  bool _hasReachedEnd = false;
  bool _warnedUnusable = false;
  bool _warnedStep = false;
};

}  // namespace game::player
