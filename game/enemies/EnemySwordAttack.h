#pragma once
// An enemy's close attack: while the player is within m_startAttackRange the animation's bool
// "sword_attack" is set (the swing itself is the animation moving the enemy's sword, whose collider
// on "EnemySword" the player reacts to), and with m_stopMovementOnAttack the enemy stands still while
// it swings.
//
//   { "type": "EnemySwordAttack", "m_startAttackRange": 3, "m_stopMovementOnAttack": true }
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/enemies/EnemyMovement.h"

namespace game::enemies {

class EnemySwordAttack : public engine::scene::Component {
 public:
  float m_startAttackRange = 7.0f;  // world units
  bool m_stopMovementOnAttack = false;

  bool IsAttacking() const { return _isAttacking; }

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_startAttackRange", m_startAttackRange);
    v("m_stopMovementOnAttack", m_stopMovementOnAttack);
  }

 private:
  engine::scene::Ref<engine::anim::Animator> _animator;
  engine::scene::Ref<EnemyMovement> _enemyMovement;
  bool _isAttacking = false;
};

}  // namespace game::enemies
