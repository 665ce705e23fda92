/*
 * Turns a request to shoot into projectiles released one after another. Awake resolves the
 * configured paths to objects and components; SpawnProjectiles picks one template for the whole
 * request and hands it to the coroutine Release, which waits before each shot and lets ReleaseOne
 * create, launch and announce it. m_stopShoot ends releasing, and IsSpawningProjectiles tells
 * others that a request is under way.
 */
#include "game/projectiles/ProjectileSpawner.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatServices.h"

namespace game::projectiles {

using engine::core::Log;
using engine::scene::GameObject;

// Clears an unknown address after reporting it, so a later release meets an empty one and only
// warns. A list entry is blanked, not removed, so the others keep their index. Without a current
// store nothing is checked.
void ProjectileSpawner::CheckFields(engine::content::JsonReader& reader) {
  const engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!store) return;
  auto check = [&](std::string& address, const std::string& path) {
    if (address.empty() || store->HasAddress(address)) return;
    reader.Error(reader.path() + path, "no content with address \"" + address + "\"");
    address.clear();
  };
  check(m_projectilePrefab, "/m_projectilePrefab");
  for (size_t i = 0; i < m_projectilePrefabs.size(); ++i) {
    check(m_projectilePrefabs[i], "/m_projectilePrefabs/" + std::to_string(i));
  }
}

// An empty path means the part is not configured and gives null silently; only a path that leads
// nowhere is logged.
GameObject* ProjectileSpawner::FindBelow(const std::string& path, const char* field) {
  if (path.empty()) return nullptr;
  if (engine::scene::Transform* found = transform().Find(path)) return &found->gameObject();
  Log::Warning("ProjectileSpawner: Awake: " + std::string(field) + " \"" + path + "\" is not below " +
               gameObject().name());
  return nullptr;
}

void ProjectileSpawner::Awake() {
  spawnPoint_ = FindBelow(m_projectileSpawnTrans, "m_projectileSpawnTrans");
  if (GameObject* flash = FindBelow(m_particleMuzzleFlash, "m_particleMuzzleFlash")) {
    muzzleFlash_ = flash->GetComponent<engine::render::ParticleSystem>();
    if (!muzzleFlash_) Log::Warning("ProjectileSpawner: Awake: " + m_particleMuzzleFlash + " has no ParticleSystem");
  }
  if (GameObject* gun = FindBelow(m_gunAnimator, "m_gunAnimator")) {
    gunAnimator_ = gun->GetComponent<engine::anim::Animator>();
    if (!gunAnimator_) Log::Warning("ProjectileSpawner: Awake: " + m_gunAnimator + " has no Animator");
  }
}

void ProjectileSpawner::OnDisable() {
  // A release stops with its component; nothing is being released any more.
  IsSpawningProjectiles = false;
}

// Read anew for each shot, so projectiles follow a muzzle that moves during the delay.
glm::vec3 ProjectileSpawner::SpawnPosition() const {
  if (GameObject* point = spawnPoint_.Get()) return point->transform().position();
  return transform().position();
}

std::string ProjectileSpawner::PickTemplate() {
  if (m_projectilePrefabs.empty()) return m_projectilePrefab;
  const int count = static_cast<int>(m_projectilePrefabs.size());
  if (m_type == ProjectileSpawnerType::Random) {
    return m_projectilePrefabs[static_cast<size_t>(engine::core::Random::Range(0, count))];
  }
  // With two templates the requests use index 0, then 1; the third gets next = 2, which wraps to 0
  // when looping and otherwise sets m_stopShoot, so that request releases nothing.
  const int next = m_lastSpawnedIdx + 1;
  // Every template has been used once: without looping the enemy is out of projectiles.
  if (!m_loop && next >= count) m_stopShoot = true;
  // Adding count before the second remainder keeps the index in range even if m_lastSpawnedIdx was
  // set below -1: with count 3, next = -2 gives 1.
  m_lastSpawnedIdx = ((next % count) + count) % count;
  return m_projectilePrefabs[static_cast<size_t>(m_lastSpawnedIdx)];
}

void ProjectileSpawner::SpawnProjectiles(std::vector<ProjectileParam> params) {
  // Set before Release starts, because Release clears it at its end, which an empty request may
  // reach at once.
  IsSpawningProjectiles = true;
  StartCoroutine(Release(PickTemplate(), std::move(params)));
}

// Takes its arguments by value, so they outlive the caller while the coroutine is suspended.
engine::task::Task<void> ProjectileSpawner::Release(std::string address, std::vector<ProjectileParam> params) {
  const float delay = combat::CombatServices::Config().m_projectileSpawnDelay;
  for (const ProjectileParam& param : params) {
    // Skips the remaining waits but still reaches the line that clears the flag. A shot already
    // waiting when m_stopShoot is set still goes out.
    if (m_stopShoot) continue;
    engine::task::WaitCondition wait = engine::task::WaitForSeconds(delay);
    co_await wait;
    ReleaseOne(address, param);
  }
  IsSpawningProjectiles = false;
}

void ProjectileSpawner::ReleaseOne(const std::string& address, const ProjectileParam& param) {
  if (address.empty()) {
    Log::Warning("ProjectileSpawner: SpawnProjectiles: " + gameObject().name() + " has no projectile template");
    return;
  }
  GameObject* made = combat::CombatServices::Spawn(
      world(), address, SpawnPosition(), combat::CombatServices::LevelRoot(), "ProjectileSpawner: SpawnProjectiles");
  if (!made) return;
  made->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Projectile* projectile = made->GetComponent<Projectile>();
  if (!projectile) {
    Log::Warning("ProjectileSpawner: SpawnProjectiles: " + address + " has no Projectile on its root");
    return;
  }
  projectile->Create(param, IsOutlineEnabled);
  // Counted only after the launch; the early returns above leave the count, event and effects
  // untouched.
  ++released_;
  OnProjectileSpawn.Invoke(projectile->ShouldBeSlicedDirectional() ? projectile->DirectionToBeSliced()
                                                                   : glm::vec3(0.0f));
  combat::CombatServices::PlaySound(m_shootSoundId);
  if (engine::render::ParticleSystem* flash = muzzleFlash_.Get()) flash->Play();
  if (engine::anim::Animator* gun = gunAnimator_.Get()) gun->SetTrigger("shoot");
}

}  // namespace game::projectiles
