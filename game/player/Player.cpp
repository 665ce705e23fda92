/*
 * Ties the player's parts together: path movement, camera, weapons, health and death. References
 * are resolved in Awake or Init, whichever comes first; Start fills the health and leaves the ride
 * at speed 0, and Step then runs every frame to watch for the starting drag and match the visible
 * weapon to the save data. Contacts are sorted by layer and lead to TakeDamage, which calls Die at
 * zero health. After death _isAlive blocks further speed changes made through this class. UI and
 * enemy knowledge comes in through static hooks that may be unset.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/anim/tween/Sequence.h"
#include "engine/anim/tween/TransformTweens.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/audio/SoundNames.h"
#include "game/core/HelperFunctionsPhysics.h"
#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerDeathCollider.h"

namespace game::player {

using engine::core::Log;
using engine::scene::GameObject;
using flow::LevelManager;
using flow::LevelState;

namespace {

// The hooks are shared by all players and may be partly filled. The helpers below test each
// function before calling it, because calling an empty std::function throws.
Player::UiQueries& UiHook() {
  static Player::UiQueries queries;
  return queries;
}
Player::CombatLookups& CombatHook() {
  static Player::CombatLookups lookups;
  return lookups;
}

bool UiManagerPresent() {
  const auto& ask = UiHook().isUiManagerPresent;
  return ask && ask();
}
int PopupWindowCount() {
  const auto& ask = UiHook().popupWindowCount;
  return ask ? ask() : 0;
}
bool IsShowingWeaponSelection() {
  const auto& ask = UiHook().isShowingWeaponSelection;
  return ask && ask();
}

// Without a save manager the player counts as holding the sword, so the weapon code still has a
// valid type to work with.
data::WeaponType EquippedWeapon() {
  const data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  return save ? save->Data().m_equippedWeaponType : data::WeaponType::Sword;
}

// This count decides in TakeDamage whether hits cost health; without a save manager it is that of
// a new game.
int CompletedLevels() {
  const data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  return save ? save->Data().m_levelCount : 0;
}

void SetActiveIfThere(const engine::scene::Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void Player::SetUiQueries(UiQueries queries) { UiHook() = std::move(queries); }
void Player::SetCombatLookups(CombatLookups lookups) { CombatHook() = std::move(lookups); }

void Player::ResetStaticsForTests() {
  UiHook() = {};
  CombatHook() = {};
}

combat::CombatEvent<Player&, int>& Player::OnAnyPlayerDamaged() {
  static combat::CombatEvent<Player&, int> event;
  return event;
}

// --- the slice tutorial's event ---------------------------------------------------------------

int Player::Event::Add(std::function<void()> listener) {
  // Ids count upwards and are not handed out again, so removing an old id cannot hit a newer
  // listener.
  const int id = next_++;
  listeners_[id] = std::move(listener);
  return id;
}

void Player::Event::Remove(int id) { listeners_.erase(id); }

void Player::Event::Raise() const {
  // Because of the copy, a listener removed by an earlier one during this call still runs once
  // more, and one added meanwhile waits for the next Raise.
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) {
    if (listener) listener();
  }
}

// --- creation, set-up and the first frame -----------------------------------------------------

GameObject* Player::ResolvePath(const std::string& path, const char* field) {
  if (path.empty()) return nullptr;
  engine::scene::Transform* found = transform().Find(path);
  if (!found) {
    Log::Warning("Player: Awake: " + std::string(field) + " \"" + path + "\" is not below " + gameObject().name());
    return nullptr;
  }
  return &found->gameObject();
}

// Fills only references that are still empty. It can therefore run from both Awake and Init, and
// anything assigned beforehand is kept.
void Player::ResolveReferences() {
  auto resolve = [&](engine::scene::Ref<GameObject>& ref, const std::string& path, const char* field) {
    if (!ref) ref = ResolvePath(path, field);
  };
  resolve(cameraRoot, paths_.cameraRoot, "cameraRoot");
  resolve(kunaiSkin, paths_.kunaiSkin, "kunaiSkin");
  resolve(laserSkin, paths_.laserSkin, "laserSkin");
  resolve(swordRoot, paths_.swordRoot, "swordRoot");
  resolve(swordSkinsRoot, paths_.swordSkinsRoot, "swordSkinsRoot");
  resolve(trailSkinsRoot, paths_.trailSkinsRoot, "trailSkinsRoot");
  resolve(projectileTargetRoot, paths_.projectileTargetRoot, "projectileTargetRoot");
  resolve(projectileThrowTargetRoot, paths_.projectileThrowTargetRoot, "projectileThrowTargetRoot");
  resolve(projectileSpawnRoot, paths_.projectileSpawnRoot, "projectileSpawnRoot");
  auto animatorAt = [&](engine::scene::Ref<engine::anim::Animator>& ref, const std::string& path, const char* field) {
    if (ref) return;
    if (GameObject* object = ResolvePath(path, field)) {
      ref = object->GetComponent<engine::anim::Animator>();
      if (!ref) Log::Warning("Player: Awake: " + std::string(field) + " \"" + path + "\" has no animator");
    }
  };
  animatorAt(swordAnimator, paths_.swordAnimator, "swordAnimator");
  animatorAt(kunaiAnimator, paths_.kunaiAnimator, "kunaiAnimator");

  GameObject& self = gameObject();
  if (!vignette) {
    // IVignette is an interface, while the reference holds a Component, so the pointer is cast
    // across here and cast back in Vignette().
    if (IVignette* found = self.GetComponentInChildren<IVignette>(true)) vignette = dynamic_cast<Component*>(found);
  }
  if (!sword) sword = self.GetComponentInChildren<combat::Sword>(true);
  if (!smoothLookAt) smoothLookAt = self.GetComponentInChildren<SmoothLookAt>(true);
  if (!egoCamera) egoCamera = self.GetComponentInChildren<EgoCamera>(true);
  if (!splineMovement) splineMovement = self.GetComponent<SplineMovement>();
  if (!animator) animator = self.GetComponent<engine::anim::Animator>();
  if (!laserAnimator) {
    // Depends on laserSkin, which must have been resolved above.
    if (GameObject* laser = laserSkin.Get()) laserAnimator = laser->GetComponent<engine::anim::Animator>();
  }
}

void Player::Awake() { ResolveReferences(); }

void Player::Init(const engine::spline::BezierSpline& spline, const data::PlayerConfig& playerConfig,
                  engine::scene::Transform* pathTransform) {
  ResolveReferences();  // Init may come before the object woke
  // Kept as a copy because the fall is played much later, when the caller's configuration need not
  // exist any more.
  _deathAnimationConfig = playerConfig.deathAnimationConfig;
  if (IVignette* screen = Vignette()) {
    screen->Init(playerConfig.vignetteDamageConfig, playerConfig.vignetteFlashConfig, playerConfig.vignetteDeathConfig);
  }
  if (SplineMovement* movement = splineMovement.Get()) {
    movement->Init(spline, playerConfig.splineMovementConfig, pathTransform);
  } else {
    WarnOnce("movement", "Player: Init: " + gameObject().name() + " has no SplineMovement; it does not ride the path");
  }
  if (SmoothLookAt* lookAt = smoothLookAt.Get()) {
    // The look-at gets the clock setting of the camera configuration, so turning and field of view
    // run on the same time.
    lookAt->Init(playerConfig.smoothLookAtConfig, playerConfig.egoCameraConfig.shouldUseUnscaledTime);
  }
  if (EgoCamera* camera = egoCamera.Get()) camera->Init(playerConfig.egoCameraConfig);
}

// The player stands still at first. The sword's animator is off so that it does not drive the
// blade while the Sword component is in control; StartSwordAnimation swaps the two. The closing
// Step shows the right weapon without waiting for the first Update.
void Player::Start() {
  _health = flow::GameManager::Data().m_playerMaxHealth;
  if (combat::Sword* blade = sword.Get()) blade->SetEnabled(true);
  if (engine::anim::Animator* swing = swordAnimator.Get()) swing->SetEnabled(false);
  if (SplineMovement* movement = splineMovement.Get()) movement->SetSpeed(0.0f);
  Step();
}

void Player::OnDestroy() {
  // The level must not keep asking a player that is gone.
  if (LevelManager* level = LevelManager::Instance(); level && level->GetPlayer() == this) level->SetPlayer(nullptr);
}

// --- every frame ------------------------------------------------------------------------------

void Player::Update() { Step(); }

void Player::Step() {
  // A push-back by a speed trigger lasts until the player's next frame.
  if (PathSpeed() < 0.0f) SetToDefaultSpeedOrGreater();
  TryStartByDrag();
  UpdateWeaponVisuals();
  if (engine::anim::Animator* laser = laserAnimator.Get(); laser && laser->isActiveAndEnabled()) {
    laser->SetBool("active", UiManagerPresent() && engine::input::Input::GetMouseButton(0));
  }
}

// Starts play on the first real drag. Each condition only returns, so the test simply repeats on
// the next frame while the level is waiting.
void Player::TryStartByDrag() {
  LevelManager* level = LevelManager::Instance();
  const combat::Sword* blade = sword.Get();
  if (!level || !blade || level->State() != LevelState::WaitingToStart) return;
  const float threshold = flow::GameManager::Data().m_minMouseDeltaToStartGameplay;
  // Squared lengths are compared, which saves a square root. With a threshold of 3, a move of (2,
  // 2) gives 8 against 9 and is ignored, while (3, 1) gives 10 and counts.
  if (glm::dot(blade->MouseDelta, blade->MouseDelta) <= threshold * threshold) return;
  // A drag made while a popup or the weapon selection is open must not start the level.
  if (PopupWindowCount() != 0 || IsShowingWeaponSelection()) return;
  level->StartGameplay();
}

void Player::UpdateWeaponVisuals() {
  const data::WeaponType type = EquippedWeapon();
  const data::GameConfig& config = flow::GameManager::Data();
  // The enum value doubles as the index into the weapon data. A type beyond the array keeps the
  // sword visible and is logged once, since this runs every frame.
  const size_t index = static_cast<size_t>(type);
  bool swordEnabled = true;
  if (index < config.m_weaponDataArray.size()) {
    swordEnabled = config.m_weaponDataArray[index].swordEnabled;
  } else {
    WarnOnce("weapon", "Player: Update: no weapon data for weapon type " + std::to_string(index) + "; the sword shows");
  }
  if (combat::Sword* blade = sword.Get()) {
    // The laser keeps the Sword's object active whatever its data says, whereas swordRoot below
    // shows for the sword type alone.
    blade->gameObject().SetActive(swordEnabled || type == data::WeaponType::Laser);
  }
  SetActiveIfThere(kunaiSkin, type == data::WeaponType::ThrowingKnife);
  SetActiveIfThere(laserSkin, type == data::WeaponType::Laser);
  SetActiveIfThere(swordRoot, type == data::WeaponType::Sword);
}

// --- contacts and damage ----------------------------------------------------------------------

void Player::OnCollisionEnter(const engine::physics::Collision& collision) {
  if (!collision.collider) return;
  GameObject& other = collision.collider->gameObject();
  // Only the layer of the touched collider's own object counts, not that of its parents. Layers
  // not named below are ignored.
  const std::string layer = engine::scene::Layers::LayerToName(other.layer());
  if (layer == "Enemy") {
    TakeDamage();
  } else if (layer == "EnemySword") {
    OnEnemySword(other);
  } else if (layer == "Projectile_Enemy") {
    OnEnemyProjectile(other);
  }
}

void Player::OnEnemySword(GameObject& other) {
  // A death collider hurts at once, without asking who owns it or whether that owner is still
  // active.
  if (other.GetComponent<PlayerDeathCollider>()) {
    TakeDamage();
    return;
  }
  const CombatLookups& combat = CombatHook();
  // Both lookups are needed to tell whether the sword's owner can still fight. Without them the
  // hit is dropped, not assumed.
  if (!combat.enemyOf || !combat.isSlicable) {
    WarnOnce("combat", "Player: OnCollisionEnter: no enemy lookup; the sword " + other.name() + " does not hurt");
    return;
  }
  // A sliced or dead enemy's sword does not hurt.
  if (combat.enemyOf(other) == SwordOwnerState::Active && combat.isSlicable(other)) TakeDamage();
}

void Player::OnEnemyProjectile(GameObject& other) {
  // The collider may sit below the projectile's root, hence the search through the parents. The
  // projectile is told about the hit even when TakeDamage then costs no health, as in the
  // tutorial.
  if (IProjectile* projectile = other.GetComponentInParent<IProjectile>()) {
    projectile->DestroySuccess();
  } else {
    WarnOnce("projectile",
             "Player: OnCollisionEnter: " + other.name() + " is on Projectile_Enemy but is no projectile");
  }
  TakeDamage();
}

// The order of the checks matters: the tutorial comes first so that its hits never reach the
// health, and a player without health ignores further hits, so sounds and events do not repeat
// after death.
void Player::TakeDamage() {
  if (_isInSliceTutorial) {
    // The tutorial puts the player back; no health is lost.
    OnPlayerDeathInSliceTutorial.Raise();
    // Stays off until SetIsInSliceTutorial(true) turns it on again.
    SetSwordCollisionHandlerEnabled(false);
    return;
  }
  if (_health <= 0) return;
  const bool hurts = flow::GameManager::Data().CanPlayerTakeDamage(CompletedLevels());
  // At 1 health a hit that hurts lowers it to 0, raises the event with an amount of 1, then calls
  // Die. Listeners thus see the reduced health while _isAlive is still true. A hit that does not
  // hurt plays the sound but raises no event.
  if (hurts) --_health;
  PlaySound(audio::SoundNames::player_get_hit);
  Log::Info("Player: TakeDamage: hit, " + std::to_string(_health) + " health left" + (hurts ? "" : " (no damage yet)"));
  if (hurts) OnAnyPlayerDamaged().Invoke(*this, 1);
  if (_health <= 0) Die();
}

void Player::Die() {
  // Makes death happen once, however often this is called.
  if (!_isAlive) return;
  _isAlive = false;
  // Goes straight to the movement: _isAlive is already false, so Player::SetSpeed would return
  // without stopping the ride.
  if (SplineMovement* movement = splineMovement.Get()) movement->SetSpeed(0.0f);
  if (engine::anim::Animator* character = animator.Get()) character->SetBool("alive", false);
  // Otherwise the view would go on turning towards targets while the camera falls.
  if (SmoothLookAt* lookAt = smoothLookAt.Get()) lookAt->SetEnabled(false);
  PlayDeathAnimation();
  PlaySound(audio::SoundNames::player_death);
  Log::Info("Player: Die: " + gameObject().name() + " died");
  // A level that is already won stays won, even if the player dies afterwards.
  if (LevelManager* level = LevelManager::Instance(); level && level->State() != LevelState::Win) {
    level->ChangeState(LevelState::Lost);
  }
  SetSwordCollisionHandlerEnabled(false);
}

void Player::PlayDeathAnimation() {
  // The vignette and the hiding of the skins come before the camera root check, so they happen
  // even when there is no camera to drop.
  if (IVignette* screen = Vignette()) screen->Damage();
  SetActiveIfThere(swordSkinsRoot, false);
  SetActiveIfThere(trailSkinsRoot, false);
  GameObject* root = cameraRoot.Get();
  if (!root) {
    WarnOnce("cameraRoot", "Player: PlayDeathAnimation: no camera root; the camera does not fall");
    return;
  }
  namespace tween = engine::anim::tween;
  const data::DeathAnimationConfig& fall = _deathAnimationConfig;
  tween::TweenPtr height = tween::DoLocalMoveY(root->transform(), fall.targetCameraHeight, fall.animationTime);
  height->SetEase(fall.heightEasing);
  tween::TweenPtr roll =
      tween::DoLocalRotate(root->transform(), {0.0f, 0.0f, fall.targetCameraZRotation}, fall.animationTime);
  roll->SetEase(fall.rotationEasing);
  tween::SequencePtr sequence = tween::Sequence::Create();
  // Join runs the roll alongside the height change. Both last animationTime, so they end together,
  // each with its own easing.
  sequence->Append(height).Join(roll);
  // Ties the sequence to the player's object, so that it does not go on moving a camera root that
  // was destroyed with it.
  sequence->SetLink(engine::scene::Ref<GameObject>(&gameObject()));
  sequence->Play();
}

void Player::SetIsInSliceTutorial(bool isInSliceTutorial) {
  _isInSliceTutorial = isInSliceTutorial;
  // Leaving the tutorial does not touch the handler; it keeps the state it had.
  if (isInSliceTutorial) SetSwordCollisionHandlerEnabled(true);
}

void Player::SetSwordCollisionHandlerEnabled(bool on) {
  // Does nothing when there is no sword or the sword has no handler.
  const combat::Sword* blade = sword.Get();
  if (engine::scene::Component* handler = blade ? blade->SwordCollisionHandler() : nullptr) handler->SetEnabled(on);
}

// --- the throwing knife -----------------------------------------------------------------------

void Player::TryThrowKnife() {
  LevelManager* level = LevelManager::Instance();
  // A throw needs the knife equipped and the level in play. Anything else is an ordinary situation
  // and returns without a message, unlike the failures below.
  if (EquippedWeapon() != data::WeaponType::ThrowingKnife || !level || level->State() != LevelState::UserInput) return;
  const engine::render::Camera* camera = engine::render::Camera::Main(world());
  if (!camera) {
    Log::Warning("Player: TryThrowKnife: no main camera to aim with; no knife thrown");
    return;
  }
  const data::GameConfig& config = flow::GameManager::Data();
  const engine::render::Ray ray = camera->ScreenPointToRay(engine::input::Input::mousePosition());
  // Used as it is when the ray hits nothing.
  glm::vec3 direction = ray.direction;

  const engine::scene::Transform& spawn = projectileSpawnRoot ? projectileSpawnRoot->transform() : transform();
  const glm::vec3 spawnPosition = spawn.position();
  const int hits = core::HelperFunctionsPhysics::RaycastAllSorted(
      ray.origin, ray.direction, kKnifeRayLength, _hits,
      engine::scene::Layers::GetMask(config.m_layersThrowingKnifeRaycast), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f),
      engine::physics::QueryTriggerInteraction::UseGlobal);
  if (hits > 0 && !_hits.empty()) {
    // The knife starts at the spawn point, not at the camera, so the aim is recomputed from there.
    // With the spawn at (1, 0, 0) and a hit at (1, 0, 10), the result is (0, 0, 1), whatever the
    // angle of the camera's ray. Taking front() relies on the hits being sorted nearest first.
    const glm::vec3 toHit = _hits.front().point - spawnPosition;
    const float distance = glm::length(toHit);
    // A hit practically on the spawn point has no direction, and dividing by its distance could
    // give non-finite values.
    direction = distance > kMinAimDistance ? toHit / distance : glm::vec3(0.0f);
  }

  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  // This and the next two failures return before the "shoot" trigger, so no throw is animated when
  // no knife was made.
  if (!store) {
    Log::Error("Player: TryThrowKnife: no content to make the knife " + config.m_playerProjectile + " from");
    return;
  }
  std::string error;
  engine::content::TemplatePtr knifeTemplate = store->LoadTemplate(config.m_playerProjectile, error);
  if (!knifeTemplate) {
    Log::Error("Player: TryThrowKnife: " + error);
    return;
  }
  // Created under the level and not under the player, so the knife does not ride along with the
  // one who threw it.
  GameObject* knife = engine::content::TemplateInstantiator::Instantiate(*knifeTemplate, world(), &level->gameObject());
  if (!knife) {
    Log::Error("Player: TryThrowKnife: the template " + config.m_playerProjectile + " has no root object");
    return;
  }
  // Placed before StartProjectile, so the flight begins at the spawn point.
  knife->transform().SetPositionAndRotation(spawnPosition, spawn.rotation());
  if (IProjectile* projectile = knife->GetComponentInChildren<IProjectile>(true)) {
    ProjectileParam param;
    param.direction = direction;
    param.isPlayer = true;
    param.owner = &gameObject();
    projectile->StartProjectile(param);
  } else {
    Log::Warning("Player: TryThrowKnife: " + config.m_playerProjectile +
                 " has no projectile component; it is not thrown");
  }
  if (engine::anim::Animator* throwing = kunaiAnimator.Get()) throwing->SetTrigger("shoot");
}

// --- the scripted sword -----------------------------------------------------------------------

void Player::StartSwordAnimation(const std::string& triggerName) {
  // Hands the blade over to the animator: the Sword component stops and the colliders go off, so a
  // scripted swing cuts nothing. EndSwordAnimation has to follow, or the player's sword stays
  // without effect.
  if (combat::Sword* blade = sword.Get()) {
    blade->SetMeshVisible(true);
    blade->SetTrailRenderersEnabled(true);
    blade->SetCollidersEnabled(false);
    blade->SetEnabled(false);
  }
  if (engine::anim::Animator* swing = swordAnimator.Get()) {
    // Enabled before the trigger is set, because Start and EndSwordAnimation leave this animator
    // off.
    swing->SetEnabled(true);
    swing->SetTrigger(triggerName);
  } else {
    WarnOnce("swordAnimator", "Player: StartSwordAnimation: no sword animator; " + triggerName + " is not played");
  }
}

void Player::EndSwordAnimation() {
  // Gives the blade back to the Sword component and restores the animator state set in Start. It
  // can be called without a swing in progress.
  if (combat::Sword* blade = sword.Get()) {
    blade->SetMeshVisible(true);
    blade->SetTrailRenderersEnabled(true);
    blade->SetCollidersEnabled(true);
    blade->SetEnabled(true);
  }
  if (engine::anim::Animator* swing = swordAnimator.Get()) swing->SetEnabled(false);
}

// --- path speed -------------------------------------------------------------------------------

bool Player::HasReachedEnd() const {
  const SplineMovement* movement = splineMovement.Get();
  return movement && movement->HasReachedEnd();
}

float Player::PathSpeed() const {
  const SplineMovement* movement = splineMovement.Get();
  // Without a movement the speed reads 0, so Step never takes it for a push-back.
  return movement ? movement->Speed() : 0.0f;
}

void Player::SetGameplayEnabled(bool on) {
  // Switches the movement component as a whole and, unlike SetSpeed, also works on a dead player.
  if (SplineMovement* movement = splineMovement.Get()) movement->SetEnabled(on);
}

void Player::SetSpeed(float speed) {
  // Keeps a late caller from setting a dead player moving again.
  if (!_isAlive) return;
  if (SplineMovement* movement = splineMovement.Get()) movement->SetSpeed(speed);
}

float Player::GetDefaultSpeed() const {
  const SplineMovement* movement = splineMovement.Get();
  // A dead player reports 0, as does one without a movement.
  return _isAlive && movement ? movement->DefaultSpeed() : 0.0f;
}

void Player::SetToDefaultSpeedOrGreater() {
  if (!_isAlive) return;
  if (SplineMovement* movement = splineMovement.Get()) {
    // Raises a low speed but never lowers a high one: with a default of 6, a speed of -4 becomes 6
    // and a speed of 9 stays 9.
    movement->SetSpeed(std::max(movement->Speed(), movement->DefaultSpeed()));
  }
}

glm::vec3 Player::ProjectileTargetPosition() const {
  // Dropped coins fly here unless they have a target query of their own. Without the child object
  // the player's own position serves.
  return projectileTargetRoot ? projectileTargetRoot->transform().position() : transform().position();
}

glm::vec3 Player::ThrowTargetPosition() const {
  return projectileThrowTargetRoot ? projectileThrowTargetRoot->transform().position() : transform().position();
}

// --- helpers ----------------------------------------------------------------------------------

IVignette* Player::Vignette() const { return dynamic_cast<IVignette*>(vignette.Get()); }

void Player::PlaySound(const char* name) const {
  // Without an audio manager the player is simply silent.
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(name);
}

void Player::WarnOnce(const std::string& key, const std::string& message) {
  // The key decides, not the text: once "combat" has been logged, the same warning about a
  // different sword is dropped. This keeps calls made every frame from flooding the log.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message);
}

}  // namespace game::player
