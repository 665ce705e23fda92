#pragma once
// A capsule along one local axis: `height` is the full length including both caps (at least
// 2 x radius), `direction` 0 = x, 1 = y (default), 2 = z.
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine::physics {

class CapsuleCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }  // default 0.5
  void SetRadius(float radius);
  float height() const { return height_; }  // default 2
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  template <class V>
  void Reflect(V& v) {
    ReflectCommon(v);
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3& origin, bool forDynamicBody) override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine::physics
