// PhysicsWorld: rays, sweeps and overlaps.
#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

// Bullet detects contacts of an object with CF_NO_CONTACT_RESPONSE but does not push back, so the
// flag serves here as the mark of a trigger.
bool IsTriggerObject(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Keeps the nearest hit per collider.
void KeepNearest(std::vector<RaycastHit>& hits, const RaycastHit& hit) {
  // One collider can be hit several times, for example on two triangles of a mesh. With a hit at
  // 4.0 stored, one at 2.5 takes its slot, while one at 4.0 or beyond is dropped.
  for (RaycastHit& h : hits) {
    if (h.collider == hit.collider) {
      if (hit.distance < h.distance) h = hit;
      return;
    }
  }
  hits.push_back(hit);
}

// Writes unit only on success, so a caller must test the result before using it.
bool ValidDirection(const glm::vec3& direction, glm::vec3& unit, const char* operation) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // The negated comparison makes a NaN length fail too; the finite test catches components so
  // large that the sum of squares overflows.
  if (!(length > 1e-8f) || !std::isfinite(length)) {
    core::Log::Warning(std::string("PhysicsWorld: ") + operation + ": direction has no length; no hits");
    return false;
  }
  unit = direction / length;
  return true;
}

float ClampDistance(float maxDistance) {
  // NaN needs its own test because comparisons with it are false. Positive infinity passes this
  // line and comes out as kMaxQueryDistance.
  if (std::isnan(maxDistance) || maxDistance < 0.0f) return 0.0f;
  return std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
}

int CopyOut(std::vector<RaycastHit>& hits, std::span<RaycastHit> results) {
  // The smallest of three limits wins: 5 hits into a span of 3 give 3, and kMaxQueryHits caps even
  // a larger span. Entries past the returned count keep their old contents.
  const size_t n = std::min({hits.size(), results.size(), static_cast<size_t>(PhysicsWorld::kMaxQueryHits)});
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}

}  // namespace

// Filter shared by rays, sweeps and overlaps, run through their needsCollision before the exact
// shape test. The object's group must share a bit with layerMask, and a trigger must also be
// wanted by the query.
bool PhysicsWorld::AcceptsForQuery(const btCollisionObject* object, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) const {
  // Bullet creates the proxy when an object is added to a world; without one there is no filter
  // group to test.
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy || !(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
  if (IsTriggerObject(object)) {
    // UseGlobal defers to this world's queriesHitTriggers; of the other values only Collide lets
    // triggers through.
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                             : triggers == QueryTriggerInteraction::Collide;
    if (!hitTriggers) return false;
  }
  return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hits[1];
  // The nearest of all hits: one collider per hit, so the first sorted entry is the answer.
  if (RaycastAll(origin, direction, maxDistance, hits, layerMask, triggers) == 0) return false;
  // hit is written only here, so a miss leaves the caller's value as it was.
  hit = hits[0];
  return true;
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::span<RaycastHit> results, uint32_t layerMask, QueryTriggerInteraction triggers) {
  glm::vec3 unit;
  if (results.empty() || !ValidDirection(direction, unit, "RaycastAll")) return 0;
  // Pending changes must reach Bullet before the test, or the ray would run against outdated
  // bodies.
  FlushPending();
  const float distance = ClampDistance(maxDistance);
  if (distance <= 0.0f) return 0;
  // Bullet takes end points, not a direction: (0, 0, 5) with maxDistance 10 gives the unit vector
  // (0, 0, 1) and an end 10 units along Z, so the direction's own length has no effect.
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * distance);

  struct Callback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    float length;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    // Replaces Bullet's own group and mask test, so the filter fields of the base callback play no
    // part.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world->AcceptsForQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const btCollisionObject* object = r.m_collisionObject;
      // For a compound, Bullet passes the child's index in m_triangleIndex. For a plain mesh the
      // same field is a triangle number, which is why the next line passes -1 unless the shape is
      // a compound.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* collider = world->ColliderOf(object, object->getCollisionShape()->isCompound() ? child : -1);
      if (!collider) return m_closestHitFraction;
      RaycastHit hit;
      // The fraction runs from 0 at the start to 1 at the end: with a length of 10, a fraction of
      // 0.25 lies 2.5 units along the ray.
      hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
      const btVector3 normal =
          normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // A zero normal is passed on as it is, since normalizing it would divide by zero.
      hit.normal = ToGlm(normal.length2() > 0 ? normal.normalized() : normal);
      hit.distance = r.m_hitFraction * length;
      hit.collider = collider;
      hit.rigidbody = collider->attachedRigidbody();
      KeepNearest(hits, hit);
      // The base class's hasHit() looks at this pointer.
      m_collisionObject = object;
      return m_closestHitFraction;  // keep looking: we want every collider on the ray
    }
  } callback;
  callback.world = this;
  callback.mask = layerMask;
  callback.triggers = triggers;
  callback.length = distance;
  callback.from = from;
  callback.to = to;
  dynamics_->rayTest(from, to, callback);
  // Bullet promises no order of hits. Sorting before the copy gives a short span the nearest ones,
  // which Raycast relies on with its single entry.
  std::sort(callback.hits.begin(), callback.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return CopyOut(callback.hits, results);
}

// Moves a convex shape in a straight line, without turning it, and gathers one hit per collider.
// SphereCast, BoxCast and CapsuleCast differ only in the shape and start pose they pass in.
template <class Shape>
int PhysicsWorld::Sweep(const Shape& shape, const glm::quat& orientation, const glm::vec3& from, const glm::vec3& direction,
                        float maxDistance, std::span<RaycastHit> results, uint32_t layerMask,
                        QueryTriggerInteraction triggers) {
  glm::vec3 unit;
  if (results.empty() || !ValidDirection(direction, unit, "shape cast")) return 0;
  FlushPending();
  const float distance = ClampDistance(maxDistance);
  // A rotation needs a unit quaternion; one of another length would distort the start and end
  // transforms.
  const glm::quat rotation = glm::normalize(orientation);
  const btTransform start = ToBt(from, rotation);
  const btTransform end = ToBt(from + unit * distance, rotation);

  struct Callback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    float length;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world->AcceptsForQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      const btCollisionObject* object = r.m_hitCollisionObject;
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* collider = world->ColliderOf(object, object->getCollisionShape()->isCompound() ? child : -1);
      if (!collider) return m_closestHitFraction;
      RaycastHit hit;
      // Bullet delivers this point in world space despite the member's name, so it is not
      // transformed by the object's pose.
      hit.point = ToGlm(r.m_hitPointLocal);
      const btVector3 normal =
          normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hit.normal = ToGlm(normal.length2() > 0 ? normal.normalized() : normal);
      hit.distance = r.m_hitFraction * length;
      hit.collider = collider;
      hit.rigidbody = collider->attachedRigidbody();
      KeepNearest(hits, hit);
      // Returning the fraction unchanged keeps Bullet from cutting the sweep short at this hit, so
      // colliders behind it are reported too.
      return m_closestHitFraction;
    }
  } callback;
  callback.world = this;
  callback.mask = layerMask;
  callback.triggers = triggers;
  callback.length = distance;
  dynamics_->convexSweepTest(&shape, start, end, callback, 0.0f);
  return CopyOut(callback.hits, results);
}

int PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                             std::span<RaycastHit> results, uint32_t layerMask, QueryTriggerInteraction triggers) {
  // The floor turns a zero or negative radius into a tiny sphere. The shape can live on the stack
  // because it is needed only during the sweep.
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Sweep(sphere, glm::quat(1, 0, 0, 0), origin, direction, maxDistance, results, layerMask, triggers);
}

int PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                          const glm::vec3& direction, float maxDistance, std::span<RaycastHit> results, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
  // Extents of either sign are accepted, and a flat box gets some thickness: (-0.5, 0, 2) becomes
  // (0.5, 0.0001, 2).
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  return Sweep(box, orientation, center, direction, maxDistance, results, layerMask, triggers);
}

namespace {
// A Y-up capsule between two cap centres: its rotation and centre.
glm::quat CapsuleRotation(const glm::vec3& p1, const glm::vec3& p2) {
  const glm::vec3 axis = p2 - p1;
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  // Coinciding points leave no axis to divide by. The capsule is then a sphere, for which any
  // rotation will do.
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  // The shortest turn from +Y onto the axis: points (0, 0, 0) and (2, 0, 0) give the axis (1, 0,
  // 0), a quarter turn about -Z.
  return glm::quat(glm::vec3(0, 1, 0), axis / length);
}
}  // namespace

int PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                              float maxDistance, std::span<RaycastHit> results, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
  // Bullet's capsule height is the distance between the cap centres, without the caps: points 2
  // apart with radius 0.5 make a capsule 3 long.
  btCapsuleShape capsule(std::max(radius, 1e-4f), glm::length(point2 - point1));
  return Sweep(capsule, CapsuleRotation(point1, point2), (point1 + point2) * 0.5f, direction, maxDistance, results,
               layerMask, triggers);
}

template <class Shape>
int PhysicsWorld::Overlap(Shape& shape, const glm::vec3& center, const glm::quat& orientation,
                          std::span<Collider*> results, uint32_t layerMask, QueryTriggerInteraction triggers) {
  if (results.empty()) return 0;
  FlushPending();
  // A temporary object that is not added to the world: contactTest needs just its shape and pose.
  // The shape is borrowed and must outlive the call.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt(center, glm::normalize(orientation)));

  struct Callback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world->AcceptsForQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet can also report points of shapes that are close but still apart, with a positive
      // distance. Exact touching, at 0, counts as an overlap.
      if (cp.getDistance() > 0.0f) return 0;
      // Bullet may hand over the pair in either order, so the other object and its child index are
      // picked by finding the probe first.
      const bool probeIs0 = w0->getCollisionObject() == probe;
      const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
      const int index = probeIs0 ? index1 : index0;
      Collider* collider = world->ColliderOf(other, other->getCollisionShape()->isCompound() ? index : -1);
      // A pair can yield several contact points, yet each collider is to appear once.
      if (collider && std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
      return 0;
    }
  } callback;
  callback.world = this;
  callback.mask = layerMask;
  callback.triggers = triggers;
  callback.probe = &probe;
  dynamics_->contactTest(&probe, callback);
  // The order is that in which contacts were reported, not distance, so a span that is too short
  // gets no particular choice of colliders.
  const size_t n = std::min({callback.found.size(), results.size(), static_cast<size_t>(kMaxQueryHits)});
  std::copy_n(callback.found.begin(), n, results.begin());
  return static_cast<int>(n);
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results, uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Overlap(sphere, center, glm::quat(1, 0, 0, 0), results, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                             std::span<Collider*> results, uint32_t layerMask, QueryTriggerInteraction triggers) {
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  // btBoxShape counts the margin inside its half extents, so setting it to zero keeps the outer
  // size.
  box.setMargin(0.0f);
  return Overlap(box, center, orientation, results, layerMask, triggers);
}

int PhysicsWorld::OverlapCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                 std::span<Collider*> results, uint32_t layerMask, QueryTriggerInteraction triggers) {
  btCapsuleShape capsule(std::max(radius, 1e-4f), glm::length(point2 - point1));
  // The shape's own origin is its middle, hence the midpoint of the two cap centres.
  return Overlap(capsule, (point1 + point2) * 0.5f, CapsuleRotation(point1, point2), results, layerMask, triggers);
}

}  // namespace engine::physics
