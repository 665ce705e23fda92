/*
 * Keeps a body's settings in plain fields and carries them over to a Bullet body that is built
 * through the PhysicsWorld. Simple setters store the value, then call ApplySettings if the body
 * exists; a change of kinematic state or centre of mass is marked dirty and flushed through the
 * world instead. Velocity, pose and force calls go through EnsureBuilt first, and without a body
 * they fall back to the Transform, to zero or to doing nothing. Bullet's pose is that of the
 * centre of mass, so the pose methods convert with comOffset_.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {
namespace {
uint32_t g_nextBodyId = 1;

// Per-second drag to Bullet's damping: both lose 1 - e^-drag of the speed per second.
float Damping(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }
}  // namespace

// The mask clears the top bit, so ids fit a non-negative 32-bit int. They start at 1 and repeat
// after 2^31 constructions.
Rigidbody::Rigidbody() : id_(g_nextBodyId++ & 0x7fffffffu) {}

// Runs before the members are destroyed, so the world lets go of the body while body_ and
// compound_ still exist.
Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::For(gameObject().world())) {
    world->AddBody(*this);
  } else {
    // One flag for all rigidbodies: only the first failure in the process is logged.
    static bool warned = false;
    if (!warned) {
      core::Log::Warning("Rigidbody: enable: no PhysicsWorld for this scene; '" + gameObject().name() + "' is not simulated");
      warned = true;
    }
  }
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

bool Rigidbody::EnsureBuilt() const {
  if (!world_) return false;
  // Const callers can trigger a build here, since world_ points to a non-const world. body_ may be
  // replaced by the flush, so take references to it only afterwards.
  if (dirty_ || !body_ || !inWorld_) world_->FlushPending();
  return body_ != nullptr;
}

// Pushes every setting at once from the fields, so it can be repeated after any change. Mass comes
// first, because the inertia and gravity steps build on it.
void Rigidbody::ApplySettings() {
  if (!body_) return;
  btRigidBody& rb = *body_;
  // The custom material flag makes Bullet call the global contact-added callback for this body's
  // contacts.
  int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags = isKinematic_ ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  if (isKinematic_) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    // Bullet marks mass-0 bodies static; a kinematic one must stay among the moving bodies.
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float mass = std::max(mass_, 1e-4f);
    // The fallback for a body without a real shape is the inertia of a solid unit cube, mass / 6
    // per axis: a mass of 3 gives 0.5. A custom tensor takes precedence over the shape.
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
    if (customInertia_) {
      inertia = ToBt(customInertiaValue_);
    } else if (rb.getCollisionShape() && rb.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
      rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    rb.setMassProps(mass, inertia);
    // Undoes the state set for kinematic bodies; if it stayed, a body made dynamic again could not
    // fall asleep.
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
  }
  rb.updateInertiaTensor();
  // Bullet scales speed by (1 - damping)^dt. A drag of 1 gives a damping of about 0.632, leaving
  // 36.8% of the speed after one second.
  rb.setDamping(Damping(drag_), Damping(angularDrag_));
  // A factor of 0 cancels forces and impulses on a frozen axis, 1 lets them through. The axes are
  // those of the world.
  auto free = [&](RigidbodyConstraints flag) { return HasFlag(constraints_, flag) ? 0.0f : 1.0f; };
  rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                               free(RigidbodyConstraints::FreezePositionZ)));
  rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                free(RigidbodyConstraints::FreezeRotationZ)));
  if (useGravity_ && !isKinematic_) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(world_ ? ToBt(world_->gravity()) : btVector3(0, -9.81f, 0));
  } else {
    // Without this flag Bullet would put the world's gravity back when the body is added to the
    // world.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  if (collisionDetection_ == CollisionDetectionMode::Continuous && rb.getCollisionShape()) {
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // Bullet sweeps a sphere once a step's motion exceeds the threshold. A 2 x 1 x 0.5 box has a
    // smallest side of 0.5, so the threshold is 0.25 and the radius 0.2. The floor keeps both
    // above zero, as a zero threshold turns the sweep off.
    const float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
    rb.setCcdMotionThreshold(smallest * 0.5f);
    rb.setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    rb.setCcdMotionThreshold(0.0f);
    rb.setCcdSweptSphereRadius(0.0f);
  }
}

void Rigidbody::SetMass(float mass) {
  if (mass <= 0.0f) core::Log::Warning("Rigidbody: SetMass: mass must be positive; using 0.0001");
  mass_ = std::max(mass, 1e-4f);
  if (body_) ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (body_) ApplySettings();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  if (body_) ApplySettings();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (body_) {
    ApplySettings();
    // A sleeping body would otherwise hang in place after gravity is switched on.
    body_->activate(true);
  }
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  if (isKinematic_ == isKinematic) return;
  isKinematic_ = isKinematic;
  // Targets stored by MovePosition or MoveRotation belong to the old mode and are dropped.
  hasMovePosition_ = hasMoveRotation_ = false;
  if (!world_) return;
  // Mesh colliders change shape with the kind of body, and Bullet wants the body added again.
  for (Collider* c : colliders_) world_->MarkDirty(*c);
  world_->MarkDirty(*this);
  world_->FlushPending();
  // The speed of the last kinematic move must not carry over, so a body that becomes dynamic
  // starts at rest.
  if (body_ && !isKinematic) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  if (body_) ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (body_) ApplySettings();
}

glm::vec3 Rigidbody::velocity() const { return EnsureBuilt() ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (!EnsureBuilt() || isKinematic_) return;
  body_->setLinearVelocity(ToBt(velocity));
  // Setting zero does not wake a sleeping body.
  if (glm::dot(velocity, velocity) > 0.0f) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return EnsureBuilt() ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  if (!EnsureBuilt() || isKinematic_) return;
  body_->setAngularVelocity(ToBt(angularVelocity));
  if (glm::dot(angularVelocity, angularVelocity) > 0.0f) body_->activate(true);
}

glm::vec3 Rigidbody::position() const {
  if (!EnsureBuilt()) return gameObject().transform().position();
  const btTransform& pose = body_->getWorldTransform();
  // Undoes the centre of mass shift: with an offset of (0, 1, 0) and an unrotated body at (0, 5,
  // 0), the object is at (0, 4, 0).
  return ToGlm(pose.getOrigin()) - ToGlm(pose.getRotation()) * comOffset_;
}

glm::quat Rigidbody::rotation() const {
  return EnsureBuilt() ? ToGlm(body_->getWorldTransform().getRotation()) : gameObject().transform().rotation();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
  scene::Transform& t = gameObject().transform();
  // Written first, so the move takes effect even when there is no body.
  t.SetPosition(position);
  if (!EnsureBuilt()) return;
  const glm::quat rotation = ToGlm(body_->getWorldTransform().getRotation());
  btTransform pose = body_->getWorldTransform();
  pose.setOrigin(ToBt(position + rotation * comOffset_));
  body_->setWorldTransform(pose);
  // A teleport, also for kinematic bodies: Bullet must not read it as a move and give the body the
  // speed of the jump.
  body_->setInterpolationWorldTransform(pose);
  // Read back from the Transform rather than copied from the argument, since the field holds the
  // pose last exchanged with it.
  position_ = t.position();
  hasMovePosition_ = false;
  if (!isKinematic_) body_->activate(true);
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
  scene::Transform& t = gameObject().transform();
  t.SetRotation(rotation);
  if (!EnsureBuilt()) return;
  const glm::quat r = glm::normalize(rotation);
  // Read before the body is turned, because the object's origin is the pivot and the centre of
  // mass swings around it: offset (0, 1, 0), turned 90 degrees about Z, becomes (-1, 0, 0).
  const glm::vec3 origin = position();
  const btTransform pose = ToBt(origin + r * comOffset_, r);
  body_->setWorldTransform(pose);
  // A teleport, also for kinematic bodies: Bullet must not read it as a move and give the body the
  // speed of the jump.
  body_->setInterpolationWorldTransform(pose);
  // The world-space inertia depends on the orientation and must follow it.
  body_->updateInertiaTensor();
  rotation_ = t.rotation();
  hasMoveRotation_ = false;
  if (!isKinematic_) body_->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!EnsureBuilt() || isKinematic_) return;
  btRigidBody& rb = *body_;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Multiplying by mass cancels Bullet's division: an acceleration of 3 on a mass of 2 is a
    // force of 6.
    case ForceMode::Acceleration: rb.applyCentralForce(f * std::max(mass_, 1e-4f)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    // Sets the velocity directly, so the linear factor must be applied by hand to keep frozen axes
    // still.
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
  }
  rb.activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!EnsureBuilt() || isKinematic_) return;
  btRigidBody& rb = *body_;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Acceleration: {
      // Torque = I * alpha, with the world inertia (the inverse of Bullet's inverse tensor).
      btMatrix3x3 inverse = rb.getInvInertiaTensorWorld();
      if (std::abs(inverse.determinant()) > 1e-12f) rb.applyTorque(inverse.inverse() * t);
      break;
    }
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
  }
  rb.activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!isKinematic_) {
    SetPosition(position);
    return;
  }
  // Only stored; a later call before the step replaces the target.
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  if (!isKinematic_) {
    SetRotation(rotation);
    return;
  }
  moveRotation_ = glm::normalize(rotation);
  hasMoveRotation_ = true;
}

glm::vec3 Rigidbody::centerOfMass() const {
  // Called for its flush alone: comOffset_ is returned whether or not there is a body.
  EnsureBuilt();
  return comOffset_;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& localCenter) {
  customCom_ = true;
  customComLocal_ = localCenter;
  if (world_) {
    world_->MarkDirty(*this);
    world_->FlushPending();
  }
}

void Rigidbody::ResetCenterOfMass() {
  if (!customCom_) return;
  customCom_ = false;
  if (world_) {
    world_->MarkDirty(*this);
    world_->FlushPending();
  }
}

glm::vec3 Rigidbody::inertiaTensor() const {
  // Without a body this is the stored custom value, which starts as 1 per axis.
  if (!EnsureBuilt()) return customInertiaValue_;
  const btVector3 inverse = body_->getInvInertiaDiagLocal();
  // Bullet keeps inverses, so 0.25 reads as 4. An inverse of 0, as on a kinematic body, is
  // reported as 0 instead of dividing by zero.
  auto invert = [](float v) { return v > 0.0f ? 1.0f / v : 0.0f; };
  return {invert(inverse.x()), invert(inverse.y()), invert(inverse.z())};
}

void Rigidbody::SetInertiaTensor(const glm::vec3& inertia) {
  customInertia_ = true;
  // Bullet treats an inertia of 0 as one that cannot be turned, hence the small positive floor.
  customInertiaValue_ = glm::max(inertia, glm::vec3(1e-6f));
  if (body_) ApplySettings();
}

void Rigidbody::ResetInertiaTensor() {
  customInertia_ = false;
  if (body_) ApplySettings();
}

void Rigidbody::Sleep() {
  if (!EnsureBuilt() || isKinematic_) return;
  // Velocities are cleared first, or the body would resume its old motion on waking.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (EnsureBuilt()) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return EnsureBuilt() && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine::physics
