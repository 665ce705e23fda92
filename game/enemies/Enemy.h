#pragma once
// An enemy placed by hand in a level: its kind, what its death leaves behind, and whether it is still
// in play. A boss (m_type Boss) makes its level a boss level, which is won once no active boss is left
// under the level object (LevelManager asks AnyBossUnder every frame).
//
// The enemy is a set of components on one object: Enemy (state and death), EnemyMovement (walking
// and turning), optionally EnemyShoot and ProjectileSpawner (throwing), EnemySwordAttack (the close
// swing), HealthComponent, Slicable, a rigid body and a collider, an Animator, and on a child with a
// trigger collider EnemyTriggerCollider, which projectiles hit.
//
// Every frame the enemy drives its animation (bools "moving" and "shooting"), plays its queued removal
// and is removed once it falls below GameConfig::m_killY. It dies when it is cut (its Slicable's
// event): physics and behaviour off, "enemy_death", OnEnemyDied, a camera target left where it died
// for m_cameraTargetDurationAfterDeath, drops in bonus levels and a slow motion of
// m_slowMotionDurationAfterDeath real seconds. A removal (Remove) is quieter: the removal template
// appears where it stood and the enemy goes the next frame, without the death's effects.
//
//   { "type": "Enemy", "m_type": "Boss", "m_slowMotionDurationAfterDeath": 1.5,
//     "m_onRemovePrefabToSpawn": "EnemyPoof", "m_projectileTargetTrans": "Body/Chest" }
#include <array>
#include <deque>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/tween/Tween.h"
#include "engine/content/JsonReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/combat/CombatEvent.h"
#include "game/combat/HealthComponent.h"
#include "game/combat/Slicable.h"
#include "game/enemies/EnemyMovement.h"
#include "game/player/Player.h"

namespace game::projectiles {
class EnemyShoot;
class ProjectileSpawner;
}  // namespace game::projectiles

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

  // What the player asks about an enemy sword that touched it: the state of the Enemy on the sword's
  // object or above, and whether something there can still be cut.
  static player::Player::CombatLookups PlayerLookups();

  bool IsBoss() const { return m_type == EnemyType::Boss; }
  glm::vec3 GetProjectileTargetPos() const;

  // A projectile's hit (through EnemyTriggerCollider, or a shield of the enemy): with 2 or more health
  // it costs a point; otherwise the player's sword cuts the enemy by the plane through `contactPos`
  // with normal `sliceUpDir`, which kills it. An enemy without a Slicable is removed instead. An enemy
  // that is Removed already is left as it is.
  void TakeDamageAndSliceOnDeath(const glm::vec3& sliceUpDir, const glm::vec3& contactPos,
                                 const glm::vec3& contactNormal);
  // Takes the enemy out without a cut: its removal template appears where it stands and its object
  // goes in the next frame.
  void Remove();
  // The death (reached through the enemy's own cut); once only.
  void OnDeath();
  // Every animator of the enemy plays "idle" from its start (the slice tutorial resets its enemies).
  void ResetAnimationsToIdle();
  void OnSliced() { OnDeath(); }

  // Whether an Enemy of type Boss is on `root` or below it, on an object active in the hierarchy. A
  // destroyed enemy counts until its object goes at the end of that frame, so a boss level is won in
  // the frame after its last boss went, not at the killing blow.
  static bool AnyBossUnder(engine::scene::GameObject& root);

  engine::anim::Animator* GetAnimator() const { return _animator.Get(); }
  size_t QueuedTweenCount() const { return _tweenQueue.size(); }
  bool IsTweenActive() const { return _tweenActive; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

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
  void DriveAnimation();
  void PlayNextTween();
  void LeaveCameraTarget(float maxRange, const glm::vec3& position);
  void Drop(const glm::vec3& position);

  engine::scene::Ref<engine::scene::GameObject> projectileTarget_;
  engine::scene::Ref<engine::physics::Rigidbody> _rigidbody;
  engine::scene::Ref<EnemyMovement> _movement;
  engine::scene::Ref<projectiles::ProjectileSpawner> _projectileSpawner;
  engine::scene::Ref<projectiles::EnemyShoot> _enemyShoot;
  engine::scene::Ref<combat::HealthComponent> _healthComponent;
  engine::scene::Ref<engine::physics::Collider> _collider;
  engine::scene::Ref<combat::Slicable> _slicable;
  engine::scene::Ref<engine::anim::Animator> _animator;
  int slicedListener_ = 0;

  std::deque<engine::anim::tween::TweenPtr> _tweenQueue;  // paused, first in first out
  engine::anim::tween::TweenPtr _tween;                   // the one playing
  bool _tweenActive = false;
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
