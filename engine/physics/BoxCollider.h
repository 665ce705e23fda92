#pragma once
// A box, in the object's local space (scaled with the object).
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  const glm::vec3& size() const { return size_; }  // full edge lengths, default 1 x 1 x 1
  void SetSize(const glm::vec3& size);

  template <class V>
  void Reflect(V& v) {
    ReflectCommon(v);
    v("center", center_);
    v("size", size_);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3& origin, bool forDynamicBody) override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace engine::physics
