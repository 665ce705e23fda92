#pragma once
// Surface properties of a collider. When two colliders touch, each property is combined with the
// rule the pair asks for: if the two rules differ, the one later in the list below wins
// (Average < Minimum < Multiply < Maximum).
#include <array>
#include <utility>

#include "engine/content/JsonReader.h"

namespace engine::physics {

enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
  float dynamicFriction = 0.6f;  // friction while sliding, 0..1+
  float staticFriction = 0.6f;   // friction for contacts that start at rest, 0..1+
  float bounciness = 0.0f;       // restitution, 0 (no bounce) .. 1 (keeps all normal speed)
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  template <class V>
  void Reflect(V& v) {
    v("dynamicFriction", dynamicFriction);
    v("staticFriction", staticFriction);
    v("bounciness", bounciness);
    v("frictionCombine", frictionCombine);
    v("bounceCombine", bounceCombine);
  }

  // Combines one property of two materials.
  static float Combine(float a, PhysicsMaterialCombine ruleA, float b, PhysicsMaterialCombine ruleB);
};

}  // namespace engine::physics

namespace engine::content {
template <>
struct EnumNames<physics::PhysicsMaterialCombine> {
  static constexpr std::array names{std::pair{"Average", physics::PhysicsMaterialCombine::Average},
                                    std::pair{"Minimum", physics::PhysicsMaterialCombine::Minimum},
                                    std::pair{"Multiply", physics::PhysicsMaterialCombine::Multiply},
                                    std::pair{"Maximum", physics::PhysicsMaterialCombine::Maximum}};
};
}  // namespace engine::content
