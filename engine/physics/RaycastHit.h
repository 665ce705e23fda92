#pragma once
// One hit of a ray or shape cast. The pointers are valid for the frame of the query only.
#include <glm/vec3.hpp>

namespace engine::physics {

class Collider;
class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.0f};   // world position of the hit
  glm::vec3 normal{0.0f};  // unit world surface normal at the hit
  float distance = 0.0f;   // along the cast direction, from the origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, null for a static collider
};

}  // namespace engine::physics
