/*
 * Turns a projectile entering the trigger into damage on the enemy found at wake-up. The checks
 * run from layer to projectile to enemy, and a failed one leaves both sides untouched.
 */
#include "game/enemies/EnemyTriggerCollider.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/enemies/Enemy.h"
#include "game/projectiles/Projectile.h"

namespace game::enemies {

using engine::core::Log;

Enemy* EnemyTriggerCollider::GetEnemy() const { return _enemy.Get(); }

void EnemyTriggerCollider::Awake() {
  _enemy = gameObject().GetComponentInParent<Enemy>(true);
  if (!_enemy) Log::Warning("EnemyTriggerCollider: Awake: no Enemy on " + gameObject().name() + " or above it");
}

void EnemyTriggerCollider::OnTriggerEnter(engine::physics::Collider& other) {
  engine::scene::GameObject& object = other.gameObject();
  const std::string layer = engine::scene::Layers::LayerToName(object.layer());
  if (layer != "Projectile_Player" && layer != "Projectile_Reflected") return;
  // The search goes up through the parents, so the collider may sit on a child of the projectile's
  // object.
  auto* projectile = object.GetComponentInParent<projectiles::Projectile>();
  // A spent projectile (one that hit already and only lingers) hits nothing more.
  if (!projectile || projectile->IsDestroyed()) return;
  Enemy* enemy = _enemy.Get();
  // Returning here leaves the projectile unspent, since nothing took the hit.
  if (!enemy) return;
  const engine::scene::Transform& flight = projectile->transform();
  // The cut gets the projectile's up axis, its position and the reverse of its forward axis. They
  // are read before the projectile is told that it hit.
  enemy->TakeDamageAndSliceOnDeath(flight.up(), flight.position(), -flight.forward());
  projectile->DestroySuccess();
}

}  // namespace game::enemies
