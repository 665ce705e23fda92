#pragma once
// The physics queries of the helper library. All share one buffer of 200 hits, clear `results`
// first, and return the number of hits; with no PhysicsWorld::Current() they log and return 0.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/physics/PhysicsEnums.h"
#include "engine/physics/RaycastHit.h"

namespace engine::physics {
class Rigidbody;
}

namespace game::core {

class HelperFunctionsPhysics {
 public:
  static constexpr int kMaxHits = 200;
  using RaycastHit = engine::physics::RaycastHit;

  // Every hit of the ray up to maxDistance, nearest first. `debugColor` only colours a debug drawing.
  static int RaycastAllSorted(const glm::vec3& originPos, const glm::vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& results, uint32_t layerMask, const glm::vec4& debugColor,
                              engine::physics::QueryTriggerInteraction query);
  static void SortHitsByDistance(std::vector<RaycastHit>& results);
  // Sweeps the capsule p0-p1 along the normalised p1 - p0; hits unsorted.
  static int CapsuleCast(const glm::vec3& p0, const glm::vec3& p1, float radius, float maxDistance,
                         std::vector<RaycastHit>& results, uint32_t layerMask);
  static int BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                     const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& results, uint32_t layerMask);
  static int SphereCast(const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance,
                        std::vector<RaycastHit>& results, uint32_t layerMask);
  // Copies the first numHits entries of the shared buffer into `results` (after clearing it).
  static void AddHits(std::vector<RaycastHit>& results, int numHits);
  // Zero velocity and angular velocity, set the rotation, reset centre of mass and inertia tensor.
  static void ResetRigidbody(engine::physics::Rigidbody* rigidbody, const glm::quat& startRotation);

 private:
  static std::array<RaycastHit, kMaxHits>& Hits();
};

}  // namespace game::core
