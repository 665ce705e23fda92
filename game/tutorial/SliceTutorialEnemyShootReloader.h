#pragma once
// The reloader of a shooting enemy in a slice tutorial (the block lesson): the enemy starts the
// tutorial itself with every projectile its spawner releases, passing the direction that projectile
// is meant to be cut in (zero: the hint's default direction). While the hint shows, the spawner
// outlines its projectiles; when the player dies during the tutorial, the enemy may shoot again at
// once and its health is back at its maximum. Paths are below this object; "" is this object.
//
//   { "type": "SliceTutorialEnemyShootReloader", "enemyShoot": "", "healthComponent": "",
//     "projectileSpawner": "" }
#include <string>

#include "engine/scene/Ref.h"
#include "game/combat/HealthComponent.h"
#include "game/projectiles/EnemyShoot.h"
#include "game/projectiles/ProjectileSpawner.h"
#include "game/tutorial/SliceTutorialObjectReloader.h"

namespace game::tutorial {

class SliceTutorialEnemyShootReloader : public SliceTutorialObjectReloader {
 public:
  // Set by Awake from the template's paths, or by code.
  engine::scene::Ref<projectiles::EnemyShoot> enemyShoot;
  engine::scene::Ref<combat::HealthComponent> healthComponent;  // optional
  engine::scene::Ref<projectiles::ProjectileSpawner> projectileSpawner;

  bool IsTutorialStartsFromObject() const override { return true; }
  void ShowTutorialView() override;
  void HideTutorialView() override { _isTutorialViewEnabled = false; }
  void ReloadObject() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("enemyShoot", enemyShootPath_);
    v("healthComponent", healthPath_);
    v("projectileSpawner", spawnerPath_);
  }

 private:
  std::string enemyShootPath_;
  std::string healthPath_;
  std::string spawnerPath_;
  bool _isTutorialViewEnabled = false;
  int spawnListener_ = 0;
};

}  // namespace game::tutorial
