#pragma once
// Spins its object at a steady rate: m_speed * m_anglesPerSecond degrees per second about the object's
// own axes (Self) or the world axes (World). It turns every frame by scaled or unscaled frame time, or,
// with m_usePhysicsStep, every physics step by the step, so it stays in step with bodies it carries.
#include <glm/vec3.hpp>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game::core {

class BasicRotator : public engine::scene::Component {
 public:
  engine::scene::Space m_space = engine::scene::Space::Self;
  glm::vec3 m_anglesPerSecond{0.0f, 90.0f, 0.0f};  // degrees per second about x, y, z
  float m_speed = 1.0f;                            // multiplier
  bool m_usePhysicsStep = false;
  bool m_useUnscaledTime = false;  // frame mode only; keeps turning during slow motion and pauses

  void Update() override;
  void FixedUpdate() override;

  template <class V>
  void Reflect(V& v) {
    v("m_space", m_space);
    v("m_anglesPerSecond", m_anglesPerSecond);
    v("m_speed", m_speed);
    v("m_usePhysicsStep", m_usePhysicsStep);
    v("m_useUnscaledTime", m_useUnscaledTime);
  }

 private:
  void Turn(float seconds);
};

}  // namespace game::core

template <>
struct engine::content::EnumNames<engine::scene::Space> {
  static constexpr std::array names{std::pair{"World", engine::scene::Space::World},
                                    std::pair{"Self", engine::scene::Space::Self}};
};
