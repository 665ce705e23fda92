/*
 * Connects a shooting enemy to the slice tutorial. Awake finds the enemy's parts, and between
 * OnEnable and OnDisable a listener on the spawner passes each projectile's cut direction to
 * StartSliceTutorial, which raises the event the base class offers. ReloadObject readies the enemy
 * for another try.
 */
#include "game/tutorial/SliceTutorialEnemyShootReloader.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game::tutorial {

using engine::core::Log;

namespace {

// The part at `path` below `self` ("" being `self`); null when either is missing, logged unless the
// part is optional.
template <class T>
T* FindPart(engine::scene::Component& self, const std::string& path, const char* field, bool required) {
  engine::scene::GameObject* object = &self.gameObject();
  if (!path.empty()) {
    engine::scene::Transform* found = self.transform().Find(path);
    object = found ? &found->gameObject() : nullptr;
  }
  T* part = object ? object->GetComponent<T>() : nullptr;
  if (!part && required) {
    Log::Warning("SliceTutorialEnemyShootReloader: Awake: " + std::string(field) + " \"" + path + "\" below " +
                 self.gameObject().name() + " is missing");
  }
  return part;
}

}  // namespace

void SliceTutorialEnemyShootReloader::Awake() {
  if (!enemyShoot) enemyShoot = FindPart<projectiles::EnemyShoot>(*this, enemyShootPath_, "enemyShoot", true);
  if (!healthComponent) {
    // Health is optional only while its path is empty: this object is then searched without a
    // warning, but a path that was written and leads nowhere is logged.
    healthComponent = FindPart<combat::HealthComponent>(*this, healthPath_, "healthComponent", !healthPath_.empty());
  }
  if (!projectileSpawner) {
    projectileSpawner = FindPart<projectiles::ProjectileSpawner>(*this, spawnerPath_, "projectileSpawner", true);
  }
}

void SliceTutorialEnemyShootReloader::OnEnable() {
  projectiles::ProjectileSpawner* spawner = projectileSpawner.Get();
  // A listener id of 0 stands for not listening, so a repeated enable cannot add a second listener
  // and start the tutorial twice per projectile.
  if (!spawner || spawnListener_ != 0) return;
  engine::scene::Ref<SliceTutorialEnemyShootReloader> self(this);
  spawnListener_ = spawner->OnProjectileSpawn.Add([self](const glm::vec3& sliceDirection) {
    if (SliceTutorialEnemyShootReloader* reloader = self.Get()) reloader->StartSliceTutorial(sliceDirection);
  });
}

void SliceTutorialEnemyShootReloader::OnDisable() {
  if (spawnListener_ == 0) return;
  if (projectiles::ProjectileSpawner* spawner = projectileSpawner.Get()) spawner->OnProjectileSpawn.Remove(spawnListener_);
  // The id is cleared even when the spawner is already gone, or the next OnEnable would take
  // itself for subscribed.
  spawnListener_ = 0;
}

void SliceTutorialEnemyShootReloader::ShowTutorialView() {
  if (_isTutorialViewEnabled) return;
  _isTutorialViewEnabled = true;
  if (projectiles::ProjectileSpawner* spawner = projectileSpawner.Get()) spawner->IsOutlineEnabled = true;
}

void SliceTutorialEnemyShootReloader::ReloadObject() {
  // Each part is tested by itself, so an enemy without health still gets its shot back.
  if (projectiles::EnemyShoot* shoot = enemyShoot.Get()) shoot->ForceSetDelayTimerElapsed();
  if (combat::HealthComponent* health = healthComponent.Get()) health->ResetHealthToMax();
}

}  // namespace game::tutorial
