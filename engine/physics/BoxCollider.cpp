#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/physics/BulletConvert.h"

namespace engine::physics {

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(glm::vec3& origin, bool /*forDynamicBody*/) {
  origin = center_;
  // Bullet keeps a box's margin inside its extents; a flat box still needs some thickness.
  glm::vec3 half = glm::max(glm::abs(size_) * 0.5f, glm::vec3(0.005f));
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
  return shape;
}

}  // namespace engine::physics
