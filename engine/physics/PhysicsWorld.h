#pragma once
// The physics simulation of one scene, over Bullet's discrete dynamics world. Add it to the frame
// loop as a FrameSystem: each PhysicsStep advances Bullet by exactly one fixed step, in this order:
//   1. pending component changes are built (new colliders and bodies, shape, layer, scale changes);
//   2. static colliders, triggers and kinematic bodies take their Transform poses (or the
//      MovePosition target); dynamic bodies whose Transform was set by code are teleported;
//   3. Bullet steps once;
//   4. dynamic bodies write their poses to their Transforms;
//   5. events go to every component of both objects (and of the bodies' objects when a collider sits
//      on a child): OnTriggerExit for pairs that separated, then OnTriggerEnter and OnCollisionEnter
//      for pairs that started touching. Enter fires once per pair until the pair separates. A pair
//      touches while one of its contact points is no more than kContactDistance apart.
// Pairs need a Rigidbody on at least one side (dynamic or kinematic); kinematic-kinematic and
// kinematic-static pairs report contacts like any other. A trigger that is disabled or deactivated
// while touching reports OnTriggerExit at the next step; a collider that is destroyed is dropped
// silently (no exit is sent, because there is no collider left to pass).
//
// The simulation uses only the steps it is given, so the same sequence of steps gives the same run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/loop/FrameSystem.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsEnums.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btCollisionShape;
class btCollisionObject;
class btPersistentManifold;

namespace engine::content {
class ContentStore;
}
namespace engine::scene {
class World;
class GameObject;
}  // namespace engine::scene

namespace engine::physics {

class Collider;
class Rigidbody;

class PhysicsWorld : public loop::FrameSystem {
 public:
  // Queries never return more hits than this.
  static constexpr int kMaxQueryHits = 200;
  // Longest ray or cast; longer (or infinite) distances are cut to it.
  static constexpr float kMaxQueryDistance = 10000.0f;

  // Simulates `scene`; colliders and bodies already enabled in it join at once.
  explicit PhysicsWorld(scene::World& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world the game's helpers use; set by whoever owns it (null when there is none).
  static PhysicsWorld* Current();
  static void SetCurrent(PhysicsWorld* world);
  // The physics world simulating `scene`, or null.
  static PhysicsWorld* For(const scene::World& scene);

  // One fixed step of `stepSeconds` (the frame loop passes Time::fixedDeltaTime).
  void PhysicsStep(float stepSeconds) override;

  // Builds pending changes and pushes every Transform pose to Bullet now (queries see poses as of
  // the last step otherwise; new colliders are always seen at their creation pose).
  void SyncTransforms();

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity);
  // Whether queries report triggers under QueryTriggerInteraction::UseGlobal (default true).
  bool queriesHitTriggers = true;

  const CollisionMatrix& collisionMatrix() const { return matrix_; }
  // Takes a new table; every collider is filtered again at once.
  void SetCollisionMatrix(const CollisionMatrix& matrix);
  // Start-up helper: loads content/physics/layers.json from the store, publishes the layer names to
  // engine::scene::Layers and uses the table. On failure logs and keeps the current one.
  bool LoadLayers(const content::ContentStore& store, const std::string& relativePath = CollisionMatrix::kDefaultPath);
  bool LoadLayersFile(const std::filesystem::path& path);

  // Ray from `origin` along `direction` (need not be unit length) up to `maxDistance`.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = kMaxQueryDistance,
               uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider on the ray, one hit each, nearest first; fills at most results.size() (and at
  // most kMaxQueryHits) entries with the nearest hits and returns how many.
  int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::span<RaycastHit> results,
                 uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Sweeps: one hit per collider at the first touch along the path, in no particular order.
  int SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                 std::span<RaycastHit> results, uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  int BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
              const glm::vec3& direction, float maxDistance, std::span<RaycastHit> results,
              uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The capsule has its cap centres at point1 and point2.
  int CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                  float maxDistance, std::span<RaycastHit> results, uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders that overlap the shape, each once, in no particular order.
  int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results, uint32_t layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                 std::span<Collider*> results, uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  int OverlapCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius, std::span<Collider*> results,
                     uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  int64_t stepCount() const { return stepCount_; }
  // Pairs currently touching (both triggers and contacts).
  size_t touchingPairCount() const { return touching_.size(); }
  // For benchmarks and debugging tools; do not add or remove objects through it.
  btDiscreteDynamicsWorld& bulletWorld() { return *dynamics_; }

  // Contact points farther apart than this are not touching (Bullet keeps points up to a few
  // centimetres apart); resting contacts sit within a fraction of it.
  static constexpr float kContactDistance = 0.005f;  // m

  // Bodies fall asleep after ~2 s below both speeds; chosen so a pile of debris settles.
  static constexpr float kSleepLinearSpeed = 0.5f;   // m/s
  static constexpr float kSleepAngularSpeed = 0.6f;  // rad/s

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Pair {
    uint64_t key = 0;
    scene::Ref<Collider> a, b;
    uint32_t idA = 0, idB = 0;
    bool trigger = false;
  };
  struct Observed {
    uint64_t key;
    Collider* a;
    Collider* b;
    const btPersistentManifold* manifold;
    bool aIsBody0;
  };

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void MarkDirty(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void MarkDirty(Rigidbody& body);

  void FlushPending();
  void BuildCollider(Collider& collider);
  void RemoveStandalone(Collider& collider);
  void DetachFromBody(Collider& collider);
  void RebuildBody(Rigidbody& body);
  void ApplyMassProps(Rigidbody& body);
  Rigidbody* FindBodyFor(Collider& collider) const;
  void DetectChanges();
  void PushPoses(bool all);
  void PullPoses();
  void Refilter(btCollisionObject& object, int layer);
  void RefilterAll();
  void ForgetStaleContacts();
  void GatherAndDeliverEvents();
  void DropPairsOf(const Collider& collider);
  void DeliverTrigger(Collider& self, Collider& other, bool enter);
  void DeliverCollision(Collider& self, const struct Collision& collision);
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  glm::vec3 VelocityOf(const Collider& collider) const;
  bool AcceptsForQuery(const btCollisionObject* object, uint32_t layerMask, QueryTriggerInteraction triggers) const;
  template <class Shape>
  int Sweep(const Shape& shape, const glm::quat& orientation, const glm::vec3& from, const glm::vec3& direction,
            float maxDistance, std::span<RaycastHit> results, uint32_t layerMask, QueryTriggerInteraction triggers);
  template <class Shape>
  int Overlap(Shape& shape, const glm::vec3& center, const glm::quat& orientation, std::span<Collider*> results,
              uint32_t layerMask, QueryTriggerInteraction triggers);

  scene::World& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  CollisionMatrix matrix_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> dirtyColliders_;
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<Pair> touching_;      // sorted by key
  std::vector<Pair> pendingExits_;  // trigger pairs whose collider left the world
  std::vector<Observed> observed_;  // scratch
  std::vector<Observed> sortedObserved_;   // scratch
  std::vector<uint64_t> observedKeys_;     // last step's pair keys, in manifold order
  std::vector<uint32_t> observedOrder_;    // and the order that sorts them
  std::vector<Pair> nextTouching_;  // scratch
  int64_t stepCount_ = 0;
  bool delivering_ = false;
};

}  // namespace engine::physics
