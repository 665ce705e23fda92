#pragma once
namespace game::projectiles {

// Lets templates name "Projectile", "ProjectileSpawner" and "EnemyShoot".
void RegisterProjectileComponents();

}  // namespace game::projectiles
