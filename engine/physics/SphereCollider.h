#pragma once
// A sphere, in the object's local space. Non-uniform scale uses the largest axis.
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine::physics {

class SphereCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }  // default 0.5
  void SetRadius(float radius);

  template <class V>
  void Reflect(V& v) {
    ReflectCommon(v);
    v("center", center_);
    v("radius", radius_);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3& origin, bool forDynamicBody) override;
  glm::vec3 ShapeScale(const glm::vec3& lossyScale) const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine::physics
