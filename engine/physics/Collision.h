#pragma once
// What OnCollisionEnter receives. Everything is seen from the receiving object: `collider`,
// `rigidbody` and `gameObject` are the other side's. Valid only during the callback.
#include <vector>

#include <glm/vec3.hpp>

namespace engine::scene {
class GameObject;
}

namespace engine::physics {

class Collider;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};   // world position, midway between the two surfaces
  glm::vec3 normal{0.0f};  // unit world normal pointing from the other collider toward this one
  float separation = 0.0f;  // distance between the surfaces; negative while they interpenetrate
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;           // the other collider
  Rigidbody* rigidbody = nullptr;         // the other collider's body; null for a static collider
  scene::GameObject* gameObject = nullptr;  // the other collider's object
  // Velocity of the other body relative to this one, measured before the step that made the contact.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine::physics
