#pragma once
// A thrown thing in flight: an enemy's arrow, bomb or boomerang, or the player's knife. Made from a
// template (the component on the root, with a rigid body and a collider) and launched with Create.
//
// Flight, every physics step:
//   - straight: a kinematic body moves along its launch direction at m_speed; a dynamic one got that
//     velocity at launch and is left to the physics engine;
//   - homing: with a target (a projectile sent back homes on its thrower) it heads for the target's
//     aim point at m_speed;
//   - guided arc (m_guidedMissile, enemies' only): it heads for the player's throw target over the
//     ground while its height follows m_guidedMissileCurve over the share of the way covered; once the
//     player has passed it (the share falls) it drops.
// The blade deals with it by m_type (SwordCollisionHandler): a Slicable one is cut, a Reflectable one
// flies back the way it came, a ReflectBackToAttacker one homes on its thrower at a raised speed and
// hits it through the thrower's EnemyTriggerCollider.
//
// When it starts touching something (by the other object's layer): the player or an enemy body gets
// the hit effect (on the player it also shrinks away; the player deals its own damage); two
// projectiles of the player and an enemy that meet: the player's is spent, the enemy's goes back to
// its thrower; a shield reacts and the enemy behind it is damaged or cut. A projectile of the player
// falls after any contact.
//
// DestroySuccess spends it: it lingers GameConfig::m_projectileDestroyDelay seconds of game time and
// goes. A spent projectile no longer steers and moves to the layer "Projectile_Spent", which touches
// nothing but the level: whatever it meets from then on (the player, enemies, shields, the blade) it
// neither hits nor is hit by.
//
//   { "type": "Projectile", "m_type": "ReflectBackToAttacker", "m_speed": 6, "m_guidedMissile": true,
//     "m_guidedMissileCurve": {"keys": [...]}, "m_onSuccessHitObjToSpawn": "projectiles/HitSpark",
//     "m_spawnOnReflect": "projectiles/ReflectSpark", "m_startTorque": [0, 0, 2],
//     "m_updateRotation": true, "m_rndTargetOffset": [0.2, 0.1, 0] }
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/JsonReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/combat/CombatEvent.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/player/PlayerSeams.h"

namespace game::projectiles {

using ProjectileType = combat::ProjectileType;
using ProjectileParam = player::ProjectileParam;

class Projectile : public engine::scene::Component,
                   public combat::ISwordReactiveProjectile,
                   public player::IProjectile {
 public:
  static constexpr const char* kEnemyLayer = "Projectile_Enemy";
  static constexpr const char* kPlayerLayer = "Projectile_Player";
  static constexpr const char* kReflectedLayer = "Projectile_Reflected";
  static constexpr const char* kSpentLayer = "Projectile_Spent";
  // Directions shorter than this count as none.
  static constexpr float kMinDirectionLength = 0.00001f;
  // Within this squared distance of its aim point a projectile has arrived.
  static constexpr float kArrivedDistanceSq = 0.01f;
  // Horizontal distances below this count as none (the arc's share of the way).
  static constexpr float kMinArcDistance = 0.0001f;
  // A spent projectile stays at least this long (game seconds), so that the blade that spends one
  // meant to be cut still finds it whole for the cut that follows in the same frame.
  static constexpr float kLeastLinger = 0.0001f;
  // The scale a projectile that hit the player shrinks to.
  static constexpr float kHitScale = 0.01f;

  ProjectileType m_type = ProjectileType::Slicable;
  float m_speed = 5.0f;  // units per second
  bool m_guidedMissile = false;
  engine::anim::AnimationCurve m_guidedMissileCurve;  // height above the launch over the share of the way
  std::string m_onSuccessHitObjToSpawn;               // template spawned where it hits the player or an enemy
  std::string m_spawnOnReflect;                       // template spawned where it is reflected
  glm::vec3 m_startTorque{0.0f};                      // relative torque applied once at launch
  bool m_updateRotation = true;                       // turned to face its flight
  glm::vec3 m_rndTargetOffset{0.0f};                  // largest random offset per axis of the aim on the player
  bool shouldBeSlicedDirectional = false;             // shown by the slice tutorial
  glm::vec3 directionToBeSliced{0.0f};

  bool ShouldBeSlicedDirectional() const { return shouldBeSlicedDirectional; }
  const glm::vec3& DirectionToBeSliced() const { return directionToBeSliced; }

  // Launch: direction, thrower and side, the layer, the launch velocity of a dynamic straight
  // projectile, its facing, the start torque and the outline.
  void Create(const ProjectileParam& param, bool isOutlineEnabled);

  // player::IProjectile: the player's knife starts without an outline.
  void StartProjectile(const ProjectileParam& param) override { Create(param, false); }
  // Spends it (once): it lingers m_projectileDestroyDelay seconds, then goes; "projectile_hit_success".
  void DestroySuccess() override;

  // combat::ISwordReactiveProjectile.
  ProjectileType SwordProjectileType() const override { return m_type; }
  // Sends it back the way it came, at least `forceScale` fast; it no longer follows a target.
  void Reflect(float forceScale) override;
  // Homes on its thrower at m_speed * (1 + forceScale); spent at once when the thrower is gone; once.
  void ReflectBackToOwner(float forceScale) override;

  // Raised for every projectile that Reflect sends back the way it came (each time).
  static combat::CombatEvent<Projectile&>& OnAnyProjectileDeflected();
  // Raised once for every projectile that ReflectBackToOwner sends homing on its thrower (not for
  // one spent because its thrower is gone).
  static combat::CombatEvent<Projectile&>& OnAnyProjectileReturned();

  // Aim points of the target: on the player its projectile target point (GetTargetPos) or its throw
  // target point plus the random offset (GetThrowtargetPos); on an enemy its projectile target point.
  glm::vec3 GetTargetPos() const;
  glm::vec3 GetThrowtargetPos() const;

  // The layer it met others with in this physics step: the one it had when the step's contacts were
  // found, even when an earlier contact of the same step has changed it since.
  int ContactLayer() const;

  bool IsDestroyed() const { return _destroyed; }
  bool IsReflected() const { return _isReflected; }
  bool IsPlayer() const { return _isPlayer; }
  const glm::vec3& Direction() const { return _direction; }
  engine::scene::GameObject* Owner() const { return _owner.Get(); }
  engine::scene::GameObject* Target() const { return _targetObj.Get(); }
  const glm::vec3& RandomTargetOffset() const { return _calcRndtargetOffset; }

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::physics::Collision& collision) override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("m_type", m_type);
    v("m_speed", m_speed);
    v("m_guidedMissile", m_guidedMissile);
    v("m_guidedMissileCurve", m_guidedMissileCurve);
    v("m_onSuccessHitObjToSpawn", m_onSuccessHitObjToSpawn);
    v("m_spawnOnReflect", m_spawnOnReflect);
    v("m_startTorque", m_startTorque);
    v("m_updateRotation", m_updateRotation);
    v("m_rndTargetOffset", m_rndTargetOffset);
    v("shouldBeSlicedDirectional", shouldBeSlicedDirectional);
    v("directionToBeSliced", directionToBeSliced);
    CheckFields(v);
  }

 private:
  void CheckFields(engine::content::JsonReader& reader);
  // The contact rule for one new contact with `other` at `point` (normal toward this projectile).
  void HandleContact(engine::scene::GameObject& other, const glm::vec3& point, const glm::vec3& normal);
  void ReflectShared();
  void UpdateLayer();
  void SetRotation(const glm::vec3& direction);
  void MoveTo(const glm::vec3& position);
  // Gravity on and, for a kinematic body, dynamic, so that it really falls; it steers no more.
  void Fall();
  void Spawn(const std::string& address, const char* who) const;
  // The direction it is flying in now.
  glm::vec3 FlightDirection() const;
  int64_t PhysicsStep() const;

  glm::vec3 _calcRndtargetOffset{0.0f};
  engine::scene::Ref<engine::physics::Rigidbody> _rigidbody;
  glm::vec3 _direction{0.0f};
  bool _isPlayer = false;
  bool _destroyed = false;
  engine::scene::Ref<engine::scene::GameObject> _owner;
  engine::scene::Ref<engine::scene::GameObject> _targetObj;
  float _startHeight = 0.0f;
  glm::vec3 _lastOwnerPos{0.0f};
  float _oldX = -1.0f;
  bool _isReflected = false;
  bool falling_ = false;
  glm::vec3 flight_{0.0f};      // the direction of the last step's move
  int64_t destroyedStep_ = -1;  // the physics step whose contacts spent it
  int64_t layerChangedStep_ = -1;
  int layerBefore_ = 0;  // its layer before it changed in that step
};

}  // namespace game::projectiles

namespace engine::content {
template <>
struct EnumNames<game::combat::ProjectileType> {
  static constexpr std::array names{
      std::pair{"Slicable", game::combat::ProjectileType::Slicable},
      std::pair{"Reflectable", game::combat::ProjectileType::Reflectable},
      std::pair{"ReflectBackToAttacker", game::combat::ProjectileType::ReflectBackToAttacker}};
};
}  // namespace engine::content
