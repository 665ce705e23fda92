#pragma once
// Decides what a touch of the blade does, and cuts objects in two. It sits on the blade's collider
// object below the Sword and hears that collider's contacts (trigger entries get one contact point
// estimated from the two colliders' bounds). For each new contact, in order:
//   1. a disabled handler (a shield's knock-back) ignores it;
//   2. an object on "Enemy" that holds an active Protector on itself or below is left alone;
//   3. a Protector on the touched object itself reacts (HandleCollision) and the rule goes on;
//   4. an enemy projectile ("Projectile_Enemy") with 2 or more health loses 1 (unless the weapon kills
//      at once); otherwise, by its type, it is sent back to its thrower, deflected, or cut;
//   5. anything else without a Slicable is ignored; with 2 or more health it loses 1 (unless the weapon
//      kills at once); otherwise it is cut by the plane through the contact with the blade's up axis.
// A cut replaces the object by two halves on "SlicedPart" that fly apart, and shrink away after
// GameConfig::m_slicableDestroyDelay. Halves carry a Slicable and can be cut again once their slice
// delay has passed. The sound and vibration of cuts play at most once per m_sliceSoundDelay.
//
// A fast swing can carry the blade farther in one physics step than a pole or a plank is thick, and
// the step only sees where the blade ends. So before each step (FixedUpdate) the handler follows its
// own box collider from its pose at the last step to its pose now through poses close enough that
// each overlaps the next, and gives what it meets on the way a contact now, in the order the blade
// reached it; what the blade already touched at the last step is left out, and the step's trigger
// entries skip what the sweep took. A blade whose poses at two steps overlap already (a slow swing,
// the ride carrying it along its length) is not swept, and only a trigger box is (the shipped
// blade's hitbox).
//
// On the blade's collider object: { "type": "SwordCollisionHandler" }
//
// Projectiles take part through ISwordReactiveProjectile on their own object (enemy projectiles
// implement it); an object without one is treated as a plain slicable.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/combat/CombatEvent.h"
#include "game/combat/Slicable.h"

namespace game::combat {

// What the blade does to a projectile.
enum class ProjectileType { Slicable = 0, Reflectable = 1, ReflectBackToAttacker = 2 };

// A projectile as the blade meets it; implemented by the projectile component.
class ISwordReactiveProjectile {
 public:
  virtual ~ISwordReactiveProjectile() = default;
  virtual ProjectileType SwordProjectileType() const = 0;
  // Its success effect, then it goes (before a cut).
  virtual void DestroySuccess() = 0;
  // Deflected with `force`.
  virtual void Reflect(float force) = 0;
  // Sent back to whoever threw it with `force`.
  virtual void ReflectBackToOwner(float force) = 0;
};

class SwordCollisionHandler : public engine::scene::Component {
 public:
  // The fallback plane normals, tried in this order when the blade's plane misses the mesh.
  static constexpr glm::vec3 kFallbackNormals[4] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f},
                                                    {-1.0f, 0.0f, 0.0f}};
  static constexpr const char* kSlicedPartLayer = "SlicedPart";
  static constexpr const char* kSliceSound = "slice_object_0";
  // Most poses one step's sweep looks at; a longer jump is looked at this many times, evenly.
  static constexpr int kMaxSweepPoses = 32;

  CombatEvent<Slicable&> OnSliceObject;
  CombatEvent<engine::scene::GameObject&> OnCollideWithReflectableObject;
  CombatEvent<engine::scene::GameObject&> OnCollideWithReflectBackToAttackerObject;

  // The contact rule, for one new contact with `other` (at least one point; none is ignored).
  void HandleContact(engine::scene::GameObject& other, std::span<const engine::physics::ContactPoint> contacts);

  // Cuts `objToSlice` by the plane through `contactPos` with normal `sliceUpDir` (or the first
  // fallback normal that cuts its mesh) and sends the halves off. The object goes at the end of the
  // frame, even when no halves can be made.
  void SliceObject(engine::scene::GameObject& objToSlice, float sliceForceScale, const glm::vec3& sliceUpDir,
                   const glm::vec3& contactPos, const glm::vec3& contactNormal, const glm::vec3& swingDir);

  // Turns one half into a body that flies off: the layer, under the level, a convex collider and a
  // rigid body, one impulse and one spin, the halves' surface, a Slicable copied from `original`
  // (without its delay override) and the countdown to its shrink.
  static void SetupSlicedPart(engine::scene::GameObject& partObj, int layer, const glm::vec3& force, float currentTime,
                              const glm::vec3& swingForce, const Slicable* original);

  const glm::vec3& LastMoveDirection() const { return _lastMoveDirection; }
  float TimeLastSliceSound() const { return _timeLastSliceSound; }

  // Poses the last step's sweep looked at between the blade's last two poses (0: it moved less than
  // its thickness, or there was no earlier pose to sweep from).
  int LastSweepPoses() const { return lastSweepPoses_; }

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;
  void OnTriggerExit(engine::physics::Collider& other) override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::physics::Collision& collision) override;

  template <class V>
  void Reflect(V& /*v*/) {}

 private:
  // The blade's box in the world: centre, turn and half size.
  struct BladePose {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};
  };

  void HandleContactWithUp(engine::scene::GameObject& other, std::span<const engine::physics::ContactPoint> contacts,
                           const glm::vec3& sliceUpDir);
  void PlaySliceFeedback();
  engine::physics::BoxCollider* OwnBox();
  void SweepFrom(const BladePose& from, const BladePose& to);
  bool IsTouching(const engine::physics::Collider& collider) const;
  bool WasSwept(const engine::physics::Collider& collider) const;

  float _timeLastSliceSound = 0.0f;
  glm::vec3 _lastPosition{0.0f};
  glm::vec3 _lastMoveDirection{0.0f};
  std::vector<engine::physics::ContactPoint> contactScratch_;

  engine::scene::Ref<engine::physics::BoxCollider> ownBox_;
  BladePose lastPose_;
  int64_t lastPoseStep_ = -1;  // the physics world's step count when lastPose_ was taken; -1: none
  int lastSweepPoses_ = 0;
  // Colliders inside the blade's trigger as of the last step (from its entries and exits).
  std::vector<engine::scene::Ref<engine::physics::Collider>> touching_;
  // Colliders this step's sweep gave a contact; their entry at the step's end is not a new touch.
  std::vector<engine::scene::Ref<engine::physics::Collider>> swept_;
  std::vector<engine::physics::Collider*> overlapScratch_;
};

}  // namespace game::combat
