#pragma once
// Circles its object around a pivot: every frame it turns about m_rotationAxis through the pivot's
// position by m_speed degrees per second, turning the object with it so the same side faces the pivot.
// Templates name the pivot by path ("m_pivot": "Level/Centre"): first looked up below this object's
// root, then as a root object of the scene. Code may set m_pivot directly.
#include <glm/vec3.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::core {

class OrbitMovement : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::scene::GameObject> m_pivot;
  glm::vec3 m_rotationAxis{0.0f, 1.0f, 0.0f};  // world space
  float m_speed = 50.0f;                       // degrees per second
  bool m_unscaledTime = false;

  void Start() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_pivot", m_pivotPath);
    v("m_rotationAxis", m_rotationAxis);
    v("m_speed", m_speed);
    v("m_unscaledTime", m_unscaledTime);
  }

 private:
  void ResolvePivot();

  std::string m_pivotPath;
  bool _warned = false;
};

}  // namespace game::core
