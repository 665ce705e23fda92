/*
 * Compares the distance to the player with the attack range every frame and passes the result to
 * the animator and, if so configured, to the enemy's movement.
 */
#include "game/enemies/EnemySwordAttack.h"

#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyServices.h"
#include "game/player/Player.h"

namespace game::enemies {

void EnemySwordAttack::Awake() {
  _animator = gameObject().GetComponentInChildren<engine::anim::Animator>();
  _enemyMovement = gameObject().GetComponent<EnemyMovement>();
}

void EnemySwordAttack::Update() {
  const player::Player* player = EnemyServices::Player();
  if (player) {
    const glm::vec3 d = player->transform().position() - transform().position();
    // Squared lengths spare a square root. The comparison is strict: with a range of 7, a squared
    // distance of 48 attacks and 49 does not.
    _isAttacking = glm::dot(d, d) < m_startAttackRange * m_startAttackRange;
  } else {
    _isAttacking = false;
  }
  if (engine::anim::Animator* animator = _animator.Get()) animator->SetBool("sword_attack", _isAttacking);
  if (EnemyMovement* movement = _enemyMovement.Get(); movement && m_stopMovementOnAttack) {
    // Written every frame while the option is on, so a value set elsewhere lasts until the next
    // update.
    movement->IsMovementEnabled = !_isAttacking;
  }
}

}  // namespace game::enemies
