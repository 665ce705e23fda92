/*
 * Ties the projectile component classes to the names that content gives as "type".
 */
#include "game/projectiles/RegisterProjectileComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/projectiles/EnemyShoot.h"
#include "game/projectiles/Projectile.h"
#include "game/projectiles/ProjectileSpawner.h"

namespace game::projectiles {

void RegisterProjectileComponents() {
  using engine::content::ComponentRegistry;
  // These strings must stay as content spells them, or its entries no longer find their class.
  ComponentRegistry::Register<Projectile>("Projectile");
  ComponentRegistry::Register<ProjectileSpawner>("ProjectileSpawner");
  ComponentRegistry::Register<EnemyShoot>("EnemyShoot");
}

}  // namespace game::projectiles
