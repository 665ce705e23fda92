/*
 * Each physics step measures the direction to the player once and uses it for both walking and
 * turning. Walking depends on range, level state and the IsMovementEnabled switch, while turning
 * goes on regardless of them. IsMoving is the result that Enemy reads for its animation.
 */
#include "game/enemies/EnemyMovement.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/combat/CombatServices.h"
#include "game/combat/SwordMath.h"
#include "game/enemies/EnemyServices.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"

namespace game::enemies {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

bool LevelIsPlayed() {
  const flow::LevelManager* level = flow::LevelManager::Instance();
  return level && level->State() == flow::LevelState::UserInput;
}

}  // namespace

void EnemyMovement::Awake() {
  _rigidbody = gameObject().GetComponent<engine::physics::Rigidbody>();
  // FixedUpdate adds its own downward force, so leaving the built-in gravity on would pull the
  // body twice.
  if (engine::physics::Rigidbody* body = _rigidbody.Get()) body->SetUseGravity(false);
}

void EnemyMovement::FixedUpdate() {
  const player::Player* player = EnemyServices::Player();
  engine::physics::Rigidbody* body = _rigidbody.Get();
  const glm::vec3 position = transform().position();
  const glm::vec3 toPlayer = player ? player->transform().position() - position : glm::vec3(0.0f);
  const float distSq = glm::dot(toPlayer, toPlayer);
  const float length = std::sqrt(distSq);
  // The length test avoids dividing by zero when enemy and player share a position.
  const glm::vec3 dir = length > kMinDirectionLength ? toPlayer / length : glm::vec3(0.0f);
  // Not normalised again, so a height difference slows the walk: an offset of (3, 4, 0) gives a
  // flat part of 0.6, and speed 2 becomes 1.2.
  const glm::vec3 flat(dir.x, 0.0f, dir.z);
  const float step = engine::time::Time::fixedDeltaTime();

  const float range = m_rangeToMove > 0.0f ? m_rangeToMove : combat::CombatServices::Config().m_enemyRangeStartMove;
  // Distances are compared squared: a range of 8 is tested as 64.
  const bool walks = IsMovementEnabled && player && distSq < range * range && distSq > m_animationMinVelocityToMove &&
                     m_moveSpeed > 0.0f && LevelIsPlayed() && !EnemyServices::IsTutorialLevel();
  IsMoving = walks;
  if (walks) {
    if (!body || body->isKinematic()) {
      transform().SetPosition(position + flat * m_moveSpeed * step);
    } else {
      const glm::vec3 velocity = body->velocity();
      // The vertical velocity is kept, or walking would cancel the fall.
      body->SetVelocity({dir.x * m_moveSpeed, velocity.y, dir.z * m_moveSpeed});
    }
  }

  // The back faces the player: the look rotation along the direction, turned half way round. With no
  // direction (the player missing, or straight above) the enemy keeps facing where it did.
  const glm::quat current = transform().rotation();
  const glm::quat look = combat::SwordMath::LookRotation(-flat, kWorldUp, current);
  // Speed 10 with a step of 0.02 covers 0.2 of the remaining turn; the clamp stops a large product
  // from overshooting.
  const glm::quat turned = glm::slerp(current, look, std::clamp(m_rotationSpeed * step, 0.0f, 1.0f));
  if (body && !body->isKinematic()) {
    body->SetRotation(turned);
  } else {
    transform().SetRotation(turned);
  }

  if (body) body->AddForce(glm::vec3(0.0f, -kGravityForce, 0.0f), engine::physics::ForceMode::Force);
}

}  // namespace game::enemies
