/*
 * Turns a centre and radius into a Bullet sphere, with the setters announcing each change through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

void SphereCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(glm::vec3& origin, bool /*forDynamicBody*/) {
  origin = center_;
  // A radius of -0.5 gives 0.5, and 0 gives 0.001.
  return std::make_unique<btSphereShape>(std::max(std::abs(radius_), 0.001f));
}

glm::vec3 SphereCollider::ShapeScale(const glm::vec3& lossyScale) const {
  // One factor for all axes keeps it round: (1, 2, 3) gives (3, 3, 3).
  return glm::vec3(std::max({lossyScale.x, lossyScale.y, lossyScale.z}));
}

}  // namespace engine::physics
