/*
 * Runs ray and shape queries against the current physics world and hands the hits to the caller as
 * a vector. Each query takes the same path: empty the caller's vector, fetch the world, let it
 * fill one shared static buffer, then copy the reported number of entries out through AddHits. The
 * next query overwrites that buffer, so the copy has to happen before another one starts.
 */
#include "game/core/HelperFunctionsPhysics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game::core {
namespace {

using engine::core::Log;
using engine::physics::PhysicsWorld;

PhysicsWorld* World(const char* operation) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) Log::Warning(std::string("HelperFunctions: ") + operation + ": no physics world; no hits");
  return world;
}

}  // namespace

// A function-local static: the array is built on first use and then reused, so queries need no hit
// array of their own.
std::array<HelperFunctionsPhysics::RaycastHit, HelperFunctionsPhysics::kMaxHits>& HelperFunctionsPhysics::Hits() {
  static std::array<RaycastHit, kMaxHits> hits;
  return hits;
}

int HelperFunctionsPhysics::RaycastAllSorted(const glm::vec3& originPos, const glm::vec3& direction, float maxDistance,
                                             std::vector<RaycastHit>& results, uint32_t layerMask,
                                             const glm::vec4& /*debugColor*/,
                                             engine::physics::QueryTriggerInteraction query) {
  // Emptied before the world is looked up, so a missing world leaves an empty vector and not the
  // hits of an earlier query.
  results.clear();
  PhysicsWorld* world = World("RaycastAllSorted");
  if (!world) return 0;
  const int count = world->RaycastAll(originPos, direction, maxDistance, Hits(), layerMask, query);
  AddHits(results, count);
  SortHitsByDistance(results);
  return count;
}

// The sort is stable: distances 5, 2, 5 become 2, 5, 5 with the two equal hits still in their
// former order.
void HelperFunctionsPhysics::SortHitsByDistance(std::vector<RaycastHit>& results) {
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int HelperFunctionsPhysics::CapsuleCast(const glm::vec3& p0, const glm::vec3& p1, float radius, float maxDistance,
                                        std::vector<RaycastHit>& results, uint32_t layerMask) {
  results.clear();
  PhysicsWorld* world = World("CapsuleCast");
  if (!world) return 0;
  // The sweep direction comes from the end points, so p0 (0,0,0) and p1 (0,2,0) sweep along +y;
  // swapping them reverses the sweep.
  const int count = world->CapsuleCast(p0, p1, radius, p1 - p0, maxDistance, Hits(), layerMask);
  AddHits(results, count);
  return count;
}

int HelperFunctionsPhysics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                                    const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& results,
                                    uint32_t layerMask) {
  results.clear();
  PhysicsWorld* world = World("BoxCast");
  if (!world) return 0;
  const int count = world->BoxCast(center, halfExtents, orientation, direction, maxDistance, Hits(), layerMask);
  AddHits(results, count);
  return count;
}

int HelperFunctionsPhysics::SphereCast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                       float maxDistance, std::vector<RaycastHit>& results, uint32_t layerMask) {
  results.clear();
  PhysicsWorld* world = World("SphereCast");
  if (!world) return 0;
  // The world takes the radius before the direction, the reverse of this method's own parameters.
  const int count = world->SphereCast(origin, radius, direction, maxDistance, Hits(), layerMask);
  AddHits(results, count);
  return count;
}

void HelperFunctionsPhysics::AddHits(std::vector<RaycastHit>& results, int numHits) {
  results.clear();
  // Keeps the end iterator inside the buffer: a count of 250 copies 200 entries, and -1 copies
  // none.
  const int n = std::clamp(numHits, 0, kMaxHits);
  results.insert(results.end(), Hits().begin(), Hits().begin() + n);
}

// The position is left alone, so a caller that puts a body back at its start has to move it
// separately.
void HelperFunctionsPhysics::ResetRigidbody(engine::physics::Rigidbody* rigidbody, const glm::quat& startRotation) {
  if (!rigidbody) {
    Log::Warning("HelperFunctions: ResetRigidbody: no rigid body");
    return;
  }
  rigidbody->SetVelocity(glm::vec3(0.0f));
  rigidbody->SetAngularVelocity(glm::vec3(0.0f));
  rigidbody->SetRotation(startRotation);
  rigidbody->ResetCenterOfMass();
  rigidbody->ResetInertiaTensor();
}

}  // namespace game::core
