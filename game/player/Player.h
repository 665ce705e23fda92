#pragma once
// The first-person character, on the root of the player object: it rides the level's path, holds the
// weapon (sword, throwing knife or laser), takes hits from enemies, their swords and their
// projectiles, and dies when its health runs out. The game manager makes one from the player
// template after every level load and calls Init with the level's path and the player configuration
// of that level; the level reads it through ILevelPlayer and speed triggers through
// IPlayerSpeedControl. A player is never revived: a restart makes a new one.
//
// While the level waits, the first drag whose movement (Sword::MouseDelta) is longer than
// GameConfig::m_minMouseDeltaToStartGameplay starts it, unless a popup or the weapon selection is
// showing. Every frame the weapon's visuals follow the saved equipped weapon.
//
// Contacts (OnCollisionEnter of the player's body), by the layer of the other collider's object:
//   "Enemy"             a hit;
//   "EnemySword"        a hit if the collider carries PlayerDeathCollider, or else if its enemy is
//                       still in the fight (not Removed) and still slicable;
//   "Projectile_Enemy"  the projectile's DestroySuccess, then a hit;
//   anything else       nothing.
// A hit costs one health once GameConfig::CanPlayerTakeDamage allows it (the sound "player_get_hit"
// plays either way); the last one kills. During the slice tutorial a hit raises
// OnPlayerDeathInSliceTutorial instead and costs nothing.
//
// Template (paths are below the player object):
//
//   { "type": "Player", "cameraRoot": "CameraRoot", "kunaiSkin": "CameraRoot/KunaiSkin",
//     "laserSkin": "Sword/LaserSkin", "swordRoot": "Sword/SwordRoot",
//     "swordSkinsRoot": "Sword/SwordSkins", "trailSkinsRoot": "Sword/TrailSkins",
//     "projectileTargetRoot": "ProjectileTarget", "projectileThrowTargetRoot": "ProjectileThrowTarget",
//     "projectileSpawnRoot": "CameraRoot/ProjectileSpawn", "swordAnimator": "", "kunaiAnimator": "" }
//
// When it wakes it takes the Sword, SmoothLookAt, EgoCamera and the vignette (an IVignette
// component) from its children, the SplineMovement and the character's Animator from its own object
// and the laser's Animator from laserSkin. Every part may be missing; what needs it then logs once
// and skips.
//
// Parts that arrive with later work are reached through seams that do the right thing when absent:
//   - the vignette: an IVignette component below the player (PlayerSeams.h); none: no vignette;
//   - the UI manager: SetUiQueries; unanswered: no UI manager, no popup open, no weapon selection;
//   - enemies and slicables: SetCombatLookups; unanswered: an enemy sword without PlayerDeathCollider
//     does not hurt (logged once);
//   - projectiles: an IProjectile component on the projectile's object; none: logged and skipped;
//   - the sword's collision handler: Sword::SwordCollisionHandler(); none: skipped.
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/spline/BezierSpline.h"
#include "game/combat/CombatEvent.h"
#include "game/combat/Sword.h"
#include "game/data/configs/DeathAnimationConfig.h"
#include "game/data/configs/PlayerConfig.h"
#include "game/flow/ILevelPlayer.h"
#include "game/player/EgoCamera.h"
#include "game/player/PlayerSeams.h"
#include "game/player/PlayerSpeedTrigger.h"
#include "game/player/SmoothLookAt.h"
#include "game/player/SplineMovement.h"

namespace game::player {

class Player : public engine::scene::Component, public flow::ILevelPlayer, public IPlayerSpeedControl {
 public:
  // The knife's aiming ray reaches this far, world units.
  static constexpr float kKnifeRayLength = 1000.0f;
  // Points closer than this count as one: no direction between them.
  static constexpr float kMinAimDistance = 0.00001f;

  // What the player asks of the UI manager. Each answer may be left empty: no UI manager, no popup
  // window open, the weapon selection not showing.
  struct UiQueries {
    std::function<bool()> isUiManagerPresent;
    std::function<int()> popupWindowCount;
    std::function<bool()> isShowingWeaponSelection;
  };
  static void SetUiQueries(UiQueries queries);

  // What the player asks of combat for the "EnemySword" rule: the state of the Enemy on an object or
  // its parents, and whether an object or one of its parents is Slicable.
  struct CombatLookups {
    std::function<SwordOwnerState(engine::scene::GameObject&)> enemyOf;
    std::function<bool(engine::scene::GameObject&)> isSlicable;
  };
  static void SetCombatLookups(CombatLookups lookups);
  static void ResetStaticsForTests();

  // An event without arguments; listeners are called in the order they were added and may remove
  // themselves while it is raised. Raising one without listeners does nothing.
  class Event {
   public:
    int Add(std::function<void()> listener);
    void Remove(int id);
    void Raise() const;
    size_t listenerCount() const { return listeners_.size(); }

   private:
    std::map<int, std::function<void()>> listeners_;
    int next_ = 1;
  };
  // Raised instead of a hit while the slice tutorial runs; the tutorial puts the player back.
  Event OnPlayerDeathInSliceTutorial;
  // Raised for every hit of any player that costs health, with the player and the health lost.
  static combat::CombatEvent<Player&, int>& OnAnyPlayerDamaged();

  // Authored references, resolved from the template's paths when the player wakes (or set by code
  // before that).
  engine::scene::Ref<engine::scene::GameObject> cameraRoot;  // parent of the camera; falls on death
  engine::scene::Ref<engine::scene::GameObject> kunaiSkin;   // the throwing knife in hand
  engine::scene::Ref<engine::scene::GameObject> laserSkin;   // the laser
  engine::scene::Ref<engine::scene::GameObject> swordRoot;   // the plain sword's visuals
  engine::scene::Ref<engine::scene::GameObject> swordSkinsRoot;
  engine::scene::Ref<engine::scene::GameObject> trailSkinsRoot;
  engine::scene::Ref<engine::scene::GameObject> projectileTargetRoot;       // enemy projectiles aim here
  engine::scene::Ref<engine::scene::GameObject> projectileThrowTargetRoot;  // thrown objects aim here
  engine::scene::Ref<engine::scene::GameObject> projectileSpawnRoot;        // thrown knives appear here
  engine::scene::Ref<engine::anim::Animator> swordAnimator;                 // scripted sword swings
  engine::scene::Ref<engine::anim::Animator> kunaiAnimator;                 // the knife's throw ("shoot")
  // Found when the player wakes, unless set before.
  engine::scene::Ref<engine::scene::Component> vignette;  // an IVignette
  engine::scene::Ref<combat::Sword> sword;
  engine::scene::Ref<SplineMovement> splineMovement;
  engine::scene::Ref<engine::anim::Animator> animator;       // the character's; bool "alive"
  engine::scene::Ref<engine::anim::Animator> laserAnimator;  // the laser's; bool "active"
  engine::scene::Ref<SmoothLookAt> smoothLookAt;
  engine::scene::Ref<EgoCamera> egoCamera;

  // Sets the player up for a level: keeps the death animation, gives the vignette its three looks,
  // puts the path movement on `spline` (under `pathTransform`, so the player goes with the level
  // that owns the path), and hands the camera and its aiming their configurations.
  void Init(const engine::spline::BezierSpline& spline, const data::PlayerConfig& playerConfig,
            engine::scene::Transform* pathTransform = nullptr);

  // ILevelPlayer and IPlayerSpeedControl. The speed helpers do nothing for a dead player (and
  // GetDefaultSpeed reads 0).
  bool HasReachedEnd() const override;
  float PathSpeed() const override;
  void SetGameplayEnabled(bool on) override;
  void SetToDefaultSpeedOrGreater() override;
  bool IsAlive() const override { return _isAlive; }
  void SetSpeed(float speed) override;
  float GetDefaultSpeed() const override;

  bool IsMovingBack() const { return PathSpeed() < 0.0f; }
  int Health() const { return _health; }
  bool IsInSliceTutorial() const { return _isInSliceTutorial; }
  const data::DeathAnimationConfig& DeathAnimation() const { return _deathAnimationConfig; }
  // World positions of the two target points (the player's own position when one is missing).
  glm::vec3 ProjectileTargetPosition() const;
  glm::vec3 ThrowTargetPosition() const;

  // While true, hits raise OnPlayerDeathInSliceTutorial; true also switches the sword's collision
  // handler on.
  void SetIsInSliceTutorial(bool isInSliceTutorial);
  // One hit (see the top of this file).
  void TakeDamage();
  // Stops the ride, drops the camera, plays "player_death", loses the level unless it is won.
  void Die();
  // The vignette's damage look, the skins hidden and the camera root's fall to the death
  // animation's height and roll; the fall dies with the player object.
  void PlayDeathAnimation();
  // With the throwing knife while the level is played: a knife from projectileSpawnRoot towards the
  // nearest thing under the pointer on GameConfig::m_layersThrowingKnifeRaycast, or along the
  // camera's ray through the pointer when there is nothing. Otherwise nothing.
  void TryThrowKnife();
  // A scripted swing: the drag-steered sword steps aside (colliders off, mesh and trails shown) and
  // swordAnimator plays `triggerName`. EndSwordAnimation hands the sword back.
  void StartSwordAnimation(const std::string& triggerName);
  void EndSwordAnimation();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::physics::Collision& collision) override;

  template <class V>
  void Reflect(V& v) {
    v("cameraRoot", paths_.cameraRoot);
    v("kunaiSkin", paths_.kunaiSkin);
    v("laserSkin", paths_.laserSkin);
    v("swordRoot", paths_.swordRoot);
    v("swordSkinsRoot", paths_.swordSkinsRoot);
    v("trailSkinsRoot", paths_.trailSkinsRoot);
    v("projectileTargetRoot", paths_.projectileTargetRoot);
    v("projectileThrowTargetRoot", paths_.projectileThrowTargetRoot);
    v("projectileSpawnRoot", paths_.projectileSpawnRoot);
    v("swordAnimator", paths_.swordAnimator);
    v("kunaiAnimator", paths_.kunaiAnimator);
  }

 private:
  struct Paths {
    std::string cameraRoot, kunaiSkin, laserSkin, swordRoot, swordSkinsRoot, trailSkinsRoot;
    std::string projectileTargetRoot, projectileThrowTargetRoot, projectileSpawnRoot;
    std::string swordAnimator, kunaiAnimator;
  };

  void ResolveReferences();
  engine::scene::GameObject* ResolvePath(const std::string& path, const char* field);
  // The per-frame step, also run once on the first frame.
  void Step();
  void TryStartByDrag();
  void UpdateWeaponVisuals();
  void OnEnemySword(engine::scene::GameObject& other);
  void OnEnemyProjectile(engine::scene::GameObject& other);
  void SetSwordCollisionHandlerEnabled(bool on);
  void PlaySound(const char* name) const;
  // Logs `message` once per player for each `key`.
  void WarnOnce(const std::string& key, const std::string& message);
  IVignette* Vignette() const;

  Paths paths_;
  int _health = 0;
  std::vector<engine::physics::RaycastHit> _hits;
  data::DeathAnimationConfig _deathAnimationConfig;
  bool _isInSliceTutorial = false;
  bool _isAlive = true;
  std::vector<std::string> warned_;
};

}  // namespace game::player
