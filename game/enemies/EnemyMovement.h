#pragma once
// Walking and turning of an enemy, every physics step. The enemy turns so that its back (-z, where the
// templates put its face) points at the player on the horizontal plane, and walks toward the player
// while it is within the walking range, the level is being played and it is not the tutorial level.
// A kinematic body is moved directly, a dynamic one by its velocity. Gravity is its own: the body's
// built-in gravity is switched off and a force of 9.81 pulls it down every step.
//
//   { "type": "EnemyMovement", "m_moveSpeed": 1.2, "m_rotationSpeed": 10, "m_rangeToMove": 0 }
#include <glm/vec3.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game::enemies {

class EnemyMovement : public engine::scene::Component {
 public:
  // Pull of the enemy's own gravity, a force along world down.
  static constexpr float kGravityForce = 9.81f;
  // Directions shorter than this count as none.
  static constexpr float kMinDirectionLength = 0.00001f;

  float m_moveSpeed = 1.0f;                   // units per second
  float m_rotationSpeed = 10.0f;              // share of the turn made per second
  float m_animationMinVelocityToMove = 0.1f;  // no walking at or below this squared distance to the player
  float m_rangeToMove = 0.0f;                 // walking range; 0 or less: GameConfig::m_enemyRangeStartMove

  // Read by the enemy's animation ("moving").
  bool IsMoving = false;
  // Cleared by EnemySwordAttack while it swings.
  bool IsMovementEnabled = true;

  void Awake() override;
  void FixedUpdate() override;

  template <class V>
  void Reflect(V& v) {
    v("m_moveSpeed", m_moveSpeed);
    v("m_rotationSpeed", m_rotationSpeed);
    v("m_animationMinVelocityToMove", m_animationMinVelocityToMove);
    v("m_rangeToMove", m_rangeToMove);
  }

 private:
  engine::scene::Ref<engine::physics::Rigidbody> _rigidbody;
};

}  // namespace game::enemies
