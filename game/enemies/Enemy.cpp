/*
 * Runs an enemy from its first hit to the moment its object goes. A hit costs health, has the
 * player's sword cut the enemy, or falls back to Remove; a cut comes back through the Slicable's
 * event into OnDeath. Remove does not destroy at once: it queues a paused tween that Update
 * starts, and the end of that tween destroys the object. State is shared by both ways out, and
 * whichever sets it to Removed first shuts out the other. Awake must have filled the component
 * references before any of this works, and OnDestroy undoes the subscription and the tweens.
 */
#include "game/enemies/Enemy.h"

#include "engine/anim/tween/Sequence.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/audio/SoundNames.h"
#include "game/combat/CombatServices.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/core/DestroyTimer.h"
#include "game/enemies/EnemyServices.h"
#include "game/flow/CameraTarget.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"
#include "game/pickups/DroppedObject.h"
#include "game/projectiles/EnemyShoot.h"
#include "game/projectiles/ProjectileSpawner.h"

namespace game::enemies {

using engine::core::Log;
using engine::scene::GameObject;

namespace {

// Null when there is no player, the player has no sword, or the sword's handler is of another
// type; the caller then has to do without a cut.
combat::SwordCollisionHandler* PlayerSwordHandler() {
  const player::Player* player = EnemyServices::Player();
  const combat::Sword* sword = player ? player->sword.Get() : nullptr;
  return sword ? dynamic_cast<combat::SwordCollisionHandler*>(sword->SwordCollisionHandler()) : nullptr;
}

template <class T>
void DisableIfThere(const engine::scene::Ref<T>& component) {
  if (T* c = component.Get()) c->SetEnabled(false);
}

}  // namespace

// The event is a local static, built on first use and shared by all enemies, so a listener
// subscribes once and tells them apart by the argument.
combat::CombatEvent<Enemy&>& Enemy::OnEnemyDied() {
  static combat::CombatEvent<Enemy&> event;
  return event;
}

player::Player::CombatLookups Enemy::PlayerLookups() {
  player::Player::CombatLookups lookups;
  // The search goes up through the parents, since the touched collider may sit on a child of the
  // enemy's object.
  lookups.enemyOf = [](GameObject& object) {
    const Enemy* enemy = object.GetComponentInParent<Enemy>();
    if (!enemy) return player::SwordOwnerState::NoEnemy;
    return enemy->State == EnemyState::Removed ? player::SwordOwnerState::Removed : player::SwordOwnerState::Active;
  };
  lookups.isSlicable = [](GameObject& object) { return object.GetComponentInParent<combat::Slicable>() != nullptr; };
  return lookups;
}

void Enemy::CheckFields(engine::content::JsonReader& reader) {
  const engine::content::ContentStore* store = engine::content::ContentStore::Current();
  // Without a current content store the address cannot be checked and is kept as it was read.
  if (!m_onRemovePrefabToSpawn.empty() && store && !store->HasAddress(m_onRemovePrefabToSpawn)) {
    reader.Error(reader.path() + "/m_onRemovePrefabToSpawn",
                 "no content with address \"" + m_onRemovePrefabToSpawn + "\"");
    m_onRemovePrefabToSpawn.clear();
  }
}

void Enemy::Awake() {
  if (!m_projectileTargetTrans.empty()) {
    if (engine::scene::Transform* found = transform().Find(m_projectileTargetTrans)) {
      projectileTarget_ = &found->gameObject();
    } else {
      Log::Warning("Enemy: Awake: m_projectileTargetTrans \"" + m_projectileTargetTrans + "\" is not below " +
                   gameObject().name() + "; projectiles aim at the enemy itself");
    }
  }
  GameObject& object = gameObject();
  _rigidbody = object.GetComponent<engine::physics::Rigidbody>();
  _movement = object.GetComponent<EnemyMovement>();
  _projectileSpawner = object.GetComponent<projectiles::ProjectileSpawner>();
  _enemyShoot = object.GetComponent<projectiles::EnemyShoot>();
  _healthComponent = object.GetComponent<combat::HealthComponent>();
  _collider = object.GetComponent<engine::physics::Collider>();
  _slicable = object.GetComponent<combat::Slicable>();
  _animator = object.GetComponentInChildren<engine::anim::Animator>();
  // The listener holds a Ref instead of this, so a call that comes after the enemy is gone does
  // nothing. The id is kept because OnDestroy needs it to unsubscribe.
  if (combat::Slicable* slicable = _slicable.Get()) {
    engine::scene::Ref<Enemy> self(this);
    slicedListener_ = slicable->OnSlicedEvent.Add([self] {
      if (Enemy* enemy = self.Get()) enemy->OnSliced();
    });
  }
}

glm::vec3 Enemy::GetProjectileTargetPos() const {
  // The Ref is empty when no path was given, the path was not found, or the target object has
  // since been destroyed; each case falls back to the enemy's own position.
  if (GameObject* target = projectileTarget_.Get()) return target->transform().position();
  return transform().position();
}

// --- every frame --------------------------------------------------------------------------------

void Enemy::Update() {
  DriveAnimation();
  PlayNextTween();
  // This comes after PlayNextTween, so a fall noticed here queues a removal that starts in the
  // next Update at the earliest. The State test keeps a dead enemy that lies below the limit from
  // being removed again.
  if (transform().position().y < combat::CombatServices::Config().m_killY && State != EnemyState::Removed) Remove();
}

void Enemy::DriveAnimation() {
  engine::anim::Animator* animator = _animator.Get();
  if (!animator) return;
  // Each bool is written only if its component was found, so an enemy that cannot shoot leaves
  // "shooting" at whatever the animator holds.
  if (const EnemyMovement* movement = _movement.Get()) animator->SetBool("moving", movement->IsMoving);
  if (const projectiles::EnemyShoot* shoot = _enemyShoot.Get()) animator->SetBool("shooting", shoot->IsShooting);
}

// Plays one tween at a time. The flag stays set until the removal's OnKill callback clears it, so
// any tween put in this queue must clear it too or the ones behind it never start.
void Enemy::PlayNextTween() {
  if (_tweenActive || _tweenQueue.empty()) return;
  _tween = _tweenQueue.front();
  _tweenQueue.pop_front();
  _tweenActive = true;
  _tween->Play();
}

void Enemy::ResetAnimationsToIdle() {
  if (engine::anim::Animator* animator = _animator.Get()) animator->Play("idle", 0.0f);
}

// --- hits, death and removal --------------------------------------------------------------------

void Enemy::TakeDamageAndSliceOnDeath(const glm::vec3& sliceUpDir, const glm::vec3& contactPos,
                                      const glm::vec3& contactNormal) {
  // Dead, removed or already cut this frame: a second hit changes nothing.
  if (State == EnemyState::Removed || gameObject().destroyMarked()) return;
  // An enemy with 3 health goes to 2, then to 1, and the third hit cuts it. One without a
  // HealthComponent is cut by the first hit.
  if (combat::HealthComponent* health = _healthComponent.Get(); health && health->Health >= 2) {
    health->TakeDamage(1);
    return;
  }
  if (!_slicable) {
    Remove();
    return;
  }
  combat::SwordCollisionHandler* handler = PlayerSwordHandler();
  if (!handler) {
    Log::Warning("Enemy: TakeDamageAndSliceOnDeath: no player's sword to cut " + gameObject().name() +
                 " with; it is removed instead");
    Remove();
    return;
  }
  // The cut raises the Slicable's event, and with it OnDeath.
  handler->SliceObject(gameObject(), combat::CombatServices::Config().m_sliceForce, sliceUpDir, contactPos,
                       contactNormal, glm::vec3(0.0f));
}

// State is set before anything else, so a listener or callback further down that leads back to
// OnDeath or Remove returns at once.
void Enemy::OnDeath() {
  if (State == EnemyState::Removed) return;
  State = EnemyState::Removed;

  DisableIfThere(_collider);
  if (engine::physics::Rigidbody* body = _rigidbody.Get()) {
    body->SetCollisionDetectionMode(engine::physics::CollisionDetectionMode::Discrete);
    body->SetIsKinematic(true);
  }
  DisableIfThere(_movement);
  DisableIfThere(_projectileSpawner);
  DisableIfThere(_enemyShoot);
  // The camera looked at the enemy; it looks at the spot instead for a moment.
  std::vector<flow::CameraTarget*> targets = gameObject().GetComponentsInChildren<flow::CameraTarget>();
  // Range and position are copied before the death event is raised, so what follows does not
  // depend on the targets still being there. Every target is disabled, but only the first one
  // found is replaced.
  const bool hadTarget = !targets.empty();
  const float targetRange = hadTarget ? targets.front()->m_maxRange : 0.0f;
  const glm::vec3 targetPosition = hadTarget ? targets.front()->transform().position() : glm::vec3(0.0f);
  for (flow::CameraTarget* target : targets) target->SetEnabled(false);

  combat::CombatServices::PlaySound(audio::SoundNames::enemy_death);
  // Listeners run with State already Removed and the enemy's behaviour switched off.
  OnEnemyDied().Invoke(*this);

  if (hadTarget && m_cameraTargetDurationAfterDeath > 0.0f) LeaveCameraTarget(targetRange, targetPosition);
  if (const flow::LevelManager* level = flow::LevelManager::Instance(); level && level->IsBonusLevel()) {
    Drop(transform().position());
  }
  if (m_slowMotionDurationAfterDeath > 0.0f) {
    if (flow::TimeScaleManager* timeScale = flow::TimeScaleManager::Instance()) {
      timeScale->StartDefaultSlowMotion(true, m_slowMotionDurationAfterDeath);
    }
  }
  Log::Info("Enemy: OnDeath: " + gameObject().name() + " died");
}

void Enemy::LeaveCameraTarget(float maxRange, const glm::vec3& position) {
  // The holder hangs under the level root and not under the enemy, so it stays when the enemy's
  // object is destroyed.
  GameObject* holder = world().CreateGameObject("TempCameraTarget", combat::CombatServices::LevelRoot());
  holder->transform().SetPosition(position);
  holder->AddComponent<flow::CameraTarget>()->m_maxRange = maxRange;
  // Real seconds: the spot is held as long in slow motion as without.
  holder->AddComponent<core::DestroyTimer>()->m_duration = m_cameraTargetDurationAfterDeath;
  Log::Info(engine::core::Format("Enemy: OnDeath: {0}: the camera looks at its spot for {1} s", gameObject().name(),
                                 m_cameraTargetDurationAfterDeath));
}

void Enemy::Drop(const glm::vec3& position) {
  const data::GameConfig& config = combat::CombatServices::Config();
  const int count = engine::core::Random::Range(config.m_droppedObjectsMin, config.m_droppedObjectsMax);
  pickups::DroppedObject::Spawn(world(), count, position);
}

// Unlike OnDeath this disables no component; the enemy keeps running until the queued sequence has
// played and its object is destroyed. Setting State here makes repeated calls harmless: Update may
// ask again every frame, yet only one sequence is queued.
void Enemy::Remove() {
  if (State == EnemyState::Removed) return;
  State = EnemyState::Removed;
  namespace tween = engine::anim::tween;
  tween::SequencePtr sequence = tween::Sequence::Create();
  engine::scene::Ref<Enemy> self(this);
  engine::scene::Ref<GameObject> object(&gameObject());
  // With no template address the callback spawns nothing, but the sequence still ends and takes
  // the object with it. The position is read when the callback runs, not when Remove was called.
  sequence->AppendCallback([self] {
    Enemy* enemy = self.Get();
    if (!enemy || enemy->m_onRemovePrefabToSpawn.empty()) return;
    combat::CombatServices::Spawn(enemy->world(), enemy->m_onRemovePrefabToSpawn, enemy->transform().position(),
                                  combat::CombatServices::LevelRoot(), "Enemy: Remove");
  });
  // The sequence is killed as soon as it has completed.
  sequence->OnKill([self, object] {
    if (Enemy* enemy = self.Get()) enemy->_tweenActive = false;
    if (GameObject* gone = object.Get()) gone->world().Destroy(gone);
  });
  // Paused so that it waits in the queue for PlayNextTween to call Play.
  sequence->Pause();
  _tweenQueue.push_back(sequence);
  Log::Info("Enemy: Remove: " + gameObject().name() + " is removed");
}

void Enemy::OnDestroy() {
  // The Slicable may have been destroyed before the enemy, hence the test.
  if (combat::Slicable* slicable = _slicable.Get()) slicable->OnSlicedEvent.Remove(slicedListener_);
  if (_tween) _tween->Kill(false);
  _tween.reset();
  // A copy: killing runs the removal's own callbacks.
  std::deque<engine::anim::tween::TweenPtr> queued;
  queued.swap(_tweenQueue);
  for (const engine::anim::tween::TweenPtr& tween : queued) tween->Kill(false);
}

// State is not looked at, so a boss that is already Removed still counts while its object exists.
bool Enemy::AnyBossUnder(GameObject& root) {
  bool found = false;
  root.VisitDepthFirst(/*includeInactive=*/false, [&found](GameObject& object) {
    // components() rather than GetComponents: an enemy whose object is being destroyed still counts.
    for (const auto& component : object.components()) {
      const auto* enemy = dynamic_cast<const Enemy*>(component.get());
      if (enemy && enemy->IsBoss()) {
        found = true;
        break;
      }
    }
    return !found;
  });
  return found;
}

}  // namespace game::enemies
