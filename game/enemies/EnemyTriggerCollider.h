#pragma once
// The trigger on a child of an enemy that projectiles hit: a projectile of the player
// ("Projectile_Player") or one sent back ("Projectile_Reflected") that enters it damages the enemy,
// or cuts it along the projectile's up axis, and is spent. Projectiles on other layers, and spent
// ones, are ignored.
//
//   { "name": "HitZone", "layer": "Enemy", "components": [
//       {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 2, "center": [0, 0.9, 0]},
//       {"type": "EnemyTriggerCollider"}]}
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game::enemies {

class Enemy;

class EnemyTriggerCollider : public engine::scene::Component {
 public:
  Enemy* GetEnemy() const;

  void Awake() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

  template <class V>
  void Reflect(V& /*v*/) {}

 private:
  engine::scene::Ref<Enemy> _enemy;
};

}  // namespace game::enemies
