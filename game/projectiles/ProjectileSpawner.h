#pragma once
// Releases an enemy's projectiles from its gun: for each request (one ProjectileParam per projectile)
// it waits GameConfig::m_projectileSpawnDelay seconds of game time, makes the projectile at
// m_projectileSpawnTrans under the level and launches it, plays m_shootSoundId, the muzzle flash and
// the gun animator's "shoot". One template serves a whole request: m_projectilePrefab, or one of
// m_projectilePrefabs taken in order (InOrder; without m_loop the spawner stops once each has been
// used) or at random (Random).
//
//   { "type": "ProjectileSpawner", "m_type": "InOrder", "m_projectilePrefabs": ["projectiles/Arrow"],
//     "m_loop": true, "m_projectileSpawnTrans": "Bow/Muzzle", "m_particleMuzzleFlash": "Bow/Flash",
//     "m_gunAnimator": "Bow", "m_shootSoundId": "enemy_shoot" }
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/JsonReader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/combat/CombatEvent.h"
#include "game/projectiles/Projectile.h"

namespace game::projectiles {

enum class ProjectileSpawnerType { InOrder = 0, Random = 1 };

class ProjectileSpawner : public engine::scene::Component {
 public:
  // Raised for each projectile released: the direction it is meant to be cut in, or zero.
  combat::CombatEvent<const glm::vec3&> OnProjectileSpawn;

  ProjectileSpawnerType m_type = ProjectileSpawnerType::InOrder;
  std::string m_projectilePrefab;                // the template, unless the list below has some
  std::vector<std::string> m_projectilePrefabs;  // used instead of m_projectilePrefab when not empty
  bool m_loop = true;
  std::string m_projectileSpawnTrans;  // path below the enemy where projectiles appear; "": the enemy
  std::string m_particleMuzzleFlash;   // path below the enemy of a ParticleSystem; "": none
  std::string m_gunAnimator;           // path below the enemy of an Animator with the trigger "shoot"; "": none
  std::string m_shootSoundId = "enemy_shoot";
  bool m_stopShoot = false;   // once set, nothing more is released
  int m_lastSpawnedIdx = -1;  // the template last used in order

  // True while a request is being released.
  bool IsSpawningProjectiles = false;
  // Passed to each projectile's outline (the slice tutorial sets it).
  bool IsOutlineEnabled = false;

  // Starts releasing one projectile per parameter.
  void SpawnProjectiles(std::vector<ProjectileParam> params);
  // Where projectiles appear.
  glm::vec3 SpawnPosition() const;
  // The projectiles released so far.
  int releasedCount() const { return released_; }

  void Awake() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("m_type", m_type);
    v("m_projectilePrefab", m_projectilePrefab);
    v("m_projectilePrefabs", m_projectilePrefabs);
    v("m_loop", m_loop);
    v("m_projectileSpawnTrans", m_projectileSpawnTrans);
    v("m_particleMuzzleFlash", m_particleMuzzleFlash);
    v("m_gunAnimator", m_gunAnimator);
    v("m_shootSoundId", m_shootSoundId);
    CheckFields(v);
  }

 private:
  void CheckFields(engine::content::JsonReader& reader);
  engine::task::Task<void> Release(std::string address, std::vector<ProjectileParam> params);
  // The template of the next request ("" when there is none); advances the order.
  std::string PickTemplate();
  void ReleaseOne(const std::string& address, const ProjectileParam& param);
  engine::scene::GameObject* FindBelow(const std::string& path, const char* field);

  engine::scene::Ref<engine::scene::GameObject> spawnPoint_;
  engine::scene::Ref<engine::render::ParticleSystem> muzzleFlash_;
  engine::scene::Ref<engine::anim::Animator> gunAnimator_;
  int released_ = 0;
};

}  // namespace game::projectiles

namespace engine::content {
template <>
struct EnumNames<game::projectiles::ProjectileSpawnerType> {
  static constexpr std::array names{std::pair{"InOrder", game::projectiles::ProjectileSpawnerType::InOrder},
                                    std::pair{"Random", game::projectiles::ProjectileSpawnerType::Random}};
};
}  // namespace engine::content
