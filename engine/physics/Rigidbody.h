#pragma once
// Puts its object under the physics simulation. The shape is made of the enabled solid colliders on
// the object and on children that have no Rigidbody of their own. A dynamic body is moved by the
// simulation, which writes its pose to the Transform after every step; a kinematic body follows its
// Transform (or MovePosition / MoveRotation) and pushes dynamic bodies without being pushed.
//
// Setting the Transform of a dynamic body teleports it. Queries and forces may be used right after
// AddComponent: the body is built on first use.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsEnums.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace engine::physics {

class Collider;
class PhysicsWorld;

class Rigidbody : public scene::Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }  // kg, default 1
  void SetMass(float mass);
  // Linear and angular drag: the speed lost per second is about 1 - e^-drag. Defaults 0 and 0.05.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool isKinematic);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // World velocities (m/s, rad/s). A kinematic body reports the velocity of its last move; setting
  // them on a kinematic body is ignored.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  // The object's pose as the simulation has it; the setters teleport the body and its Transform.
  glm::vec3 position() const;
  glm::quat rotation() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);

  // Forces act on the centre of mass and wake the body. Ignored on kinematic bodies.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: where the body is at the end of the next step (velocity is derived from it,
  // so pushed bodies react). On a dynamic body these teleport.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  // Centre of mass in the object's local space (scaled). Computed from the colliders unless set.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(const glm::vec3& localCenter);
  void ResetCenterOfMass();
  // Diagonal of the inertia tensor (kg m^2), from the shape and mass unless set.
  glm::vec3 inertiaTensor() const;
  void SetInertiaTensor(const glm::vec3& inertia);
  void ResetInertiaTensor();

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("collisionDetectionMode", collisionDetection_);
    v("constraints", constraints_);
  }

 private:
  friend class PhysicsWorld;
  friend class Collider;

  // Builds pending changes so the Bullet body is current; false without a physics world.
  bool EnsureBuilt() const;
  void ApplySettings();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // State owned by the PhysicsWorld.
  PhysicsWorld* world_ = nullptr;
  uint32_t id_ = 0;
  size_t worldIndex_ = 0;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> colliders_;  // the solid colliders its shape is made of
  bool dirty_ = false;
  bool inWorld_ = false;
  glm::vec3 comOffset_{0.0f};  // object origin -> centre of mass, in the object's rotated frame
  bool customCom_ = false;
  glm::vec3 customComLocal_{0.0f};
  bool customInertia_ = false;
  glm::vec3 customInertiaValue_{1.0f};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  glm::vec3 movePosition_{0.0f};
  glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 position_{0.0f};  // object pose last exchanged with the Transform
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 preStepVelocity_{0.0f};
  int layer_ = 0;
};

}  // namespace engine::physics
