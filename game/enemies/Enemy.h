#pragma once
// An enemy placed by hand in a level: its kind, what its death leaves behind, and whether it is still
// in play. A boss (m_type Boss) makes its level a boss level, which is won once no active boss is left
// under the level object (LevelManager asks AnyBossUnder every frame). Turning, walking, shooting,
// dying and removal arrive with the combat work; until then an enemy stands where it was placed.
//
//   { "type": "Enemy", "m_type": "Boss", "m_slowMotionDurationAfterDeath": 1.5,
//     "m_onRemovePrefabToSpawn": "EnemyPoof", "m_projectileTargetTrans": "Body/Chest" }
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "engine/content/JsonReader.h"
#include "game/combat/CombatEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::enemies {

enum class EnemyType { Normal = 0, Boss = 1 };
// Removed from the moment it dies or is removed.
enum class EnemyState { Idle = 0, Removed = 1 };

class Enemy : public engine::scene::Component {
 public:
  EnemyType m_type = EnemyType::Normal;
  float m_slowMotionDurationAfterDeath = 1.0f;    // seconds of slow motion its death starts; 0 or less: none
  float m_cameraTargetDurationAfterDeath = 1.0f;  // seconds the camera keeps looking where it died; 0 or less: none
  std::string m_onRemovePrefabToSpawn;            // address of the template spawned where it is removed; "": none
  // Path below the enemy of the point that projectiles sent back to it aim at; "": the enemy itself.
  std::string m_projectileTargetTrans;

  EnemyState State = EnemyState::Idle;

  // Raised once for every enemy that dies (a cut or a killing projectile), with that enemy.
  static combat::CombatEvent<Enemy&>& OnEnemyDied();

  bool IsBoss() const { return m_type == EnemyType::Boss; }
  glm::vec3 GetProjectileTargetPos() const;

  // Whether an Enemy of type Boss is on `root` or below it, on an object active in the hierarchy. A
  // destroyed enemy counts until its object goes at the end of that frame, so a boss level is won in
  // the frame after its last boss went, not at the killing blow.
  static bool AnyBossUnder(engine::scene::GameObject& root);

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("m_type", m_type);
    v("m_slowMotionDurationAfterDeath", m_slowMotionDurationAfterDeath);
    v("m_cameraTargetDurationAfterDeath", m_cameraTargetDurationAfterDeath);
    v("m_onRemovePrefabToSpawn", m_onRemovePrefabToSpawn);
    v("m_projectileTargetTrans", m_projectileTargetTrans);
    CheckFields(v);
  }

 private:
  // A removal template that the content does not have is reported and dropped.
  void CheckFields(engine::content::JsonReader& reader);

  engine::scene::Ref<engine::scene::GameObject> projectileTarget_;
};

}  // namespace game::enemies

namespace engine::content {
template <>
struct EnumNames<game::enemies::EnemyType> {
  static constexpr std::array names{std::pair{"Normal", game::enemies::EnemyType::Normal},
                                    std::pair{"Boss", game::enemies::EnemyType::Boss}};
};
template <>
struct EnumNames<game::enemies::EnemyState> {
  static constexpr std::array names{std::pair{"Idle", game::enemies::EnemyState::Idle},
                                    std::pair{"Removed", game::enemies::EnemyState::Removed}};
};
}  // namespace engine::content
