/*
 * Decides each frame whether the enemy poses and whether it releases a projectile.
 * OnGameplayStart, reached through a LevelManager listener or straight from Start, squares the
 * range and starts both timers at 0; before that the range is 0 and Update stops at the distance
 * test. Afterwards _timerDelay is the pause between shots, _timerAnim the pose time before a
 * release, and _hasShot says that a new pose time is due.
 */
#include "game/projectiles/EnemyShoot.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatServices.h"
#include "game/enemies/EnemyServices.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"

namespace game::projectiles {

using engine::core::Log;

void EnemyShoot::Awake() {
  _projectileSpawner = gameObject().GetComponent<ProjectileSpawner>();
  if (!_projectileSpawner) Log::Warning("EnemyShoot: Awake: " + gameObject().name() + " has no ProjectileSpawner");
}

void EnemyShoot::Start() {
  engine::scene::Ref<EnemyShoot> self(this);
  // Captures a Ref instead of this, so a call after the component is gone does nothing.
  gameplayStartListener_ = flow::LevelManager::AddGameplayStartListener([self] {
    if (EnemyShoot* shoot = self.Get()) shoot->OnGameplayStart();
  });
  // An enemy that appears while the level is played (switched on by a trigger on the way) has missed
  // the start and takes it now.
  if (const flow::LevelManager* level = flow::LevelManager::Instance(); level && level->IsGameplay()) {
    OnGameplayStart();
  }
}

void EnemyShoot::OnDestroy() {
  // 0 means no listener is held, as when the object goes before Start.
  if (gameplayStartListener_ != 0) flow::LevelManager::RemoveGameplayStartListener(gameplayStartListener_);
  gameplayStartListener_ = 0;
}

void EnemyShoot::OnGameplayStart() {
  const float range = m_shootRange > 0.0f ? m_shootRange : combat::CombatServices::Config().m_enemyRangeStartShoot;
  _currentMaxRange = range * range;
  _timerDelay.Start(0.0f);
  _timerAnim.Start(0.0f);
}

glm::vec3 EnemyShoot::ShootDirection(const glm::vec3& target) const {
  if (m_shootStraightForward) return m_useShootDir ? m_shootDir : -transform().forward();
  const ProjectileSpawner* spawner = _projectileSpawner.Get();
  const glm::vec3 from = spawner ? spawner->SpawnPosition() : transform().position();
  const glm::vec3 d = target - from;
  const float length = glm::length(d);
  return length > Projectile::kMinDirectionLength ? d / length : glm::vec3(0.0f);
}

void EnemyShoot::Update() {
  _timerDelay.UpdateScaled();
  _timerAnim.UpdateScaled();
  const player::Player* player = enemies::EnemyServices::Player();
  ProjectileSpawner* spawner = _projectileSpawner.Get();
  if (!player) {
    IsShooting = false;
    return;
  }
  const glm::vec3 d = player->transform().position() - transform().position();
  const float distSq = glm::dot(d, d);
  // Squared on both sides: a range of 12 and a minimum of 2 allow values strictly between 4 and
  // 144.
  if (distSq >= _currentMaxRange || distSq <= m_shootMinRange * m_shootMinRange) {
    IsShooting = false;
    return;
  }
  IsShooting = _timerDelay.Elapsed();
  if (!IsShooting || !spawner || spawner->IsSpawningProjectiles) return;
  // _hasShot begins true, so the first shot gets its pose time too. The timers run on while the
  // player is out of range, so a pose begun earlier may release at once on return.
  if (_hasShot && _timerAnim.Elapsed()) {
    _timerAnim.Start(m_waitAnimDelay);
    _hasShot = false;
  }
  if (!_timerAnim.Elapsed()) return;

  ProjectileParam param;
  param.direction = ShootDirection(player->ProjectileTargetPosition());
  param.isPlayer = false;
  param.owner = &gameObject();
  spawner->SpawnProjectiles({param});
  _timerDelay.Start(m_delay);
  _hasShot = true;
}

}  // namespace game::projectiles
