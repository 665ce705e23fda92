/*
 * Turns a travelled distance into a pose on a Bezier path. Init copies the path and settings and
 * places the body; after that the frame hook matching updateMode calls UpdateTransform, which
 * advances _currentDistance, samples the path there and hands the sample to SetPosition and
 * ApplyRotation. Placements and riding share GetFinalLocation for the offsets, but placements set
 * the pose directly while riding asks an active body for a kinematic move. The speed starts at 0,
 * so the ride does not advance until SetSpeed is called.
 */
#include "game/player/SplineMovement.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathChecks.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game::player {

using engine::core::IsFinite;
using engine::core::kWorldUp;
using engine::core::Log;
using engine::spline::CurveSample;

namespace {

// A NaN offset would put the body, and then the physics world, at NaN; ride without it instead.
void DropNonFinite(float& value, const char* name) {
  if (std::isfinite(value)) return;
  Log::Error(std::string("SplineMovement: Init: ") + name + " is not a finite number; using 0");
  value = 0.0f;
}

}  // namespace

void SplineMovement::Awake() { _rigidbody = gameObject().GetComponent<engine::physics::Rigidbody>(); }

void SplineMovement::Init(const engine::spline::BezierSpline& spline, const SplineMovementConfig& config,
                          engine::scene::Transform* pathTransform) {
  currentSpline = spline;
  currentMovementConfig = config;
  // These repair the stored copy; the caller's config is const and keeps its values.
  DropNonFinite(currentMovementConfig.defaultSpeed, "defaultSpeed");
  DropNonFinite(currentMovementConfig.yPositionOffset, "yPositionOffset");
  DropNonFinite(currentMovementConfig.xPositionOffset, "xPositionOffset");
  _pathObject = pathTransform ? &pathTransform->gameObject() : nullptr;
  // A new path gets its own warnings, even if the previous one already used them up.
  _warnedUnusable = false;
  _warnedStep = false;
  _currentDistance = 0.0f;
  _hasReachedEnd = false;
  // Looks again in case Awake has not run yet or found no body.
  if (!_rigidbody) _rigidbody = gameObject().GetComponent<engine::physics::Rigidbody>();

  if (spline.Nodes().empty()) {
    if (_pathObject) transform().SetParent(&_pathObject->transform(), true);
    Log::Error("SplineMovement: Init: the path has no nodes; " + gameObject().name() + " stays where it is");
    // The error above has reported the empty path, so UsableLength does not log it a second time.
    _warnedUnusable = true;
    return;
  }
  const glm::vec3 start = spline.Nodes().front().position;
  if (engine::physics::Rigidbody* body = ActiveBody()) {
    body->SetPosition(start);
  } else {
    transform().SetPosition(start);
  }
  // Projecting the first node sets distance, offsets, parent and rotation through the same route
  // as later placements.
  SetCurrentPositionOnSpline(start);
}

void SplineMovement::SetCurrentPositionOnSpline(const glm::vec3& position) {
  if (!currentSpline) {
    Log::Warning("SplineMovement: SetCurrentPositionOnSpline: no path yet; call Init first");
    return;
  }
  if (!IsFinite(position)) {
    Log::Warning("SplineMovement: SetCurrentPositionOnSpline: the position is not finite; ignored");
    return;
  }
  if (engine::scene::GameObject* path = _pathObject.Get()) {
    if (!transform().SetParent(&path->transform(), true)) {
      Log::Warning("SplineMovement: SetCurrentPositionOnSpline: cannot put " + gameObject().name() + " under " +
                   path->name());
    }
  }
  float distance = 0.0f;
  const CurveSample sample = currentSpline->GetProjectionSample(position, &distance);
  // A placement teleports: a kinematic move would leave the transform at the old place until the
  // next physics step, and whoever placed the player (cameras, the tutorial) reads it right away.
  const glm::vec3 location = GetFinalLocation(sample);
  if (engine::physics::Rigidbody* body = ActiveBody()) {
    body->SetPosition(location);
  } else {
    transform().SetPosition(location);
  }
  _currentDistance = distance;
  if (currentMovementConfig.shouldSetRotation) ApplyRotation(sample.rotation, true);
  _hasReachedEnd = false;
}

void SplineMovement::UpdateTransform(float deltaTime) {
  const float length = UsableLength("UpdateTransform");
  if (length <= 0.0f) return;
  float distance = _currentDistance + _speed * deltaTime;
  // Checked before the distance is stored: a NaN kept in _currentDistance would spoil every later
  // step.
  if (!std::isfinite(distance)) {
    if (!_warnedStep) {
      Log::Warning("SplineMovement: UpdateTransform: step of " + std::to_string(deltaTime) +
                   " s is not finite; holding the distance");
      _warnedStep = true;
    }
    return;
  }
  // With length 10, distance 9.95, speed 6 and a step of 0.02 s the sum is 10.07: a stopping path
  // holds 9.999 and reports the end, a loop restarts at 0 and drops the 0.07.
  if (distance > length) {
    if (currentMovementConfig.shouldStopAtEnd) {
      _hasReachedEnd = true;
      distance = EndDistance(length);
    } else {
      distance = 0.0f;
    }
  } else if (distance < 0.0f) {
    // Riding back past the start leaves _hasReachedEnd alone; only the far end sets it.
    distance = currentMovementConfig.shouldStopAtEnd ? 0.0f : EndDistance(length);
  }
  _currentDistance = distance;
  const CurveSample sample = currentSpline->GetSampleAtDistance(distance);
  SetPosition(sample);
  if (currentMovementConfig.shouldSetRotation) ApplyRotation(sample.rotation, false);
}

void SplineMovement::SetPosition(const CurveSample& sample) {
  const glm::vec3 location = GetFinalLocation(sample);
  if (engine::physics::Rigidbody* body = ActiveBody()) {
    body->MovePosition(location);
  } else {
    transform().SetPosition(location);
  }
}

glm::vec3 SplineMovement::GetFinalLocation(const CurveSample& sample) const {
  glm::vec3 location = sample.location + kWorldUp * currentMovementConfig.yPositionOffset;
  // Normalised, so the sideways shift stays the authored distance on slopes too.
  const glm::vec3 right = -glm::cross(sample.tangent, kWorldUp);
  const float rightLength = glm::length(right);
  // For a tangent of (0, 0.6, 0.8) right is (0.8, 0, 0), so an offset of 2 is scaled by 2 / 0.8
  // and shifts the body 2 along x. The length check avoids dividing by zero on a vertical tangent.
  if (rightLength > 1e-6f) location += right * (currentMovementConfig.xPositionOffset / rightLength);
  return location;
}

void SplineMovement::SetSpeed(float speed) {
  if (!std::isfinite(speed)) {
    Log::Warning("SplineMovement: SetSpeed: " + std::to_string(speed) + " is not a finite speed; keeping " +
                 std::to_string(_speed));
    return;
  }
  _speed = speed;
}

float SplineMovement::Progress() const {
  // Written as a negated comparison so that a NaN length also gives 0.
  if (!currentSpline || !(currentSpline->Length() > 0.0f)) return 0.0f;
  return _currentDistance / currentSpline->Length();
}

// Each of the three hooks tests for a different updateMode, so the distance advances in one phase
// and is not counted twice.
void SplineMovement::FixedUpdate() {
  if (IsInitialized() && currentMovementConfig.updateMode == game::core::UpdateMode::PerPhysicsStep) {
    UpdateTransform(engine::time::Time::fixedDeltaTime());
  }
}

void SplineMovement::Update() {
  if (IsInitialized() && currentMovementConfig.updateMode == game::core::UpdateMode::PerFrame) {
    UpdateTransform(engine::time::Time::deltaTime());
  }
}

void SplineMovement::LateUpdate() {
  if (IsInitialized() && currentMovementConfig.updateMode == game::core::UpdateMode::AfterFrame) {
    UpdateTransform(engine::time::Time::deltaTime());
  }
}

// The comparison rejects zero, negative and NaN lengths, and isfinite rejects infinity. Both
// warnings share one flag, which Init resets.
float SplineMovement::UsableLength(const char* operation) {
  const float length = currentSpline ? currentSpline->Length() : 0.0f;
  if (length > 0.0f && std::isfinite(length)) return length;
  if (!_warnedUnusable) {
    Log::Warning(std::string("SplineMovement: ") + operation + ": " +
                 (currentSpline ? "the path has no length; " + gameObject().name() + " stays put"
                                : std::string("no path yet; call Init first")));
    _warnedUnusable = true;
  }
  return 0.0f;
}

// Null covers both a missing and a disabled body; callers then write the transform themselves.
engine::physics::Rigidbody* SplineMovement::ActiveBody() const {
  engine::physics::Rigidbody* body = _rigidbody.Get();
  // A disabled body is out of the simulation and would never carry out a kinematic move.
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

void SplineMovement::ApplyRotation(const glm::quat& rotation, bool teleport) {
  if (engine::physics::Rigidbody* body = ActiveBody()) {
    if (teleport) {
      body->SetRotation(rotation);
    } else {
      // Pairs with MovePosition, so position and turn are both carried out by the physics step.
      body->MoveRotation(rotation);
    }
  } else {
    transform().SetRotation(rotation);
  }
}

}  // namespace game::player
