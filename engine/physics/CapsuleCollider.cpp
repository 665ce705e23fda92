/*
 * Stores the capsule's dimensions and turns them into a Bullet shape on request; the setters only
 * record a value and report the change through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"

namespace engine::physics {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    core::Log::Warning("CapsuleCollider: SetDirection: axis must be 0, 1 or 2; keeping " + std::to_string(direction_));
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(glm::vec3& origin, bool /*forDynamicBody*/) {
  origin = center_;
  // Negative sizes count as positive. Height 2 and radius 0.5 leave 1 between the cap centres;
  // height 0.6 would leave less than zero, so it becomes 0, a sphere.
  const float radius = std::max(std::abs(radius_), 0.001f);
  // Bullet's height is the distance between the two cap centres.
  const float between = std::max(std::abs(height_) - 2.0f * radius, 0.0f);
  switch (direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, between);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, between);
    // Reflect can store a direction that SetDirection would refuse; such a value acts as y.
    default: return std::make_unique<btCapsuleShape>(radius, between);
  }
}

}  // namespace engine::physics
