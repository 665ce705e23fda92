/*
 * Reduces one surface property of two colliders to a single value, whichever side is passed first.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine::physics {

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine ruleA, float b, PhysicsMaterialCombine ruleB) {
  // Enumerators compare by declaration order, so reordering the enum changes which rule wins: 0.6
  // Average with 0.5 Multiply gives 0.3.
  switch (std::max(ruleA, ruleB)) {
    case PhysicsMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicsMaterialCombine::Minimum: return std::min(a, b);
    case PhysicsMaterialCombine::Multiply: return a * b;
    case PhysicsMaterialCombine::Maximum: return std::max(a, b);
  }
  // Reached only when the winning rule is none of the four enumerators.
  return (a + b) * 0.5f;
}

}  // namespace engine::physics
