/*
 * Ties a collider's lifetime to its PhysicsWorld: enabling adds it, disabling or destroying
 * removes it, and shape edits in between mark it dirty there. A null world_ means it is not
 * simulated, so the removal paths test it first.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {
namespace {
uint32_t g_nextColliderId = 1;
}

Collider::Collider() : id_(g_nextColliderId++) {}

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::For(gameObject().world())) {
    world->AddCollider(*this);
  } else {
    // Shared by all colliders, so only the first failure is logged.
    static bool warned = false;
    if (!warned) {
      core::Log::Warning("Collider: enable: no PhysicsWorld for this scene; '" + gameObject().name() +
                         "' does not collide (create the PhysicsWorld before the scene's objects)");
      warned = true;
    }
  }
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) { material_ = material; }

// The flag is set even outside a world, so a change made while disabled is not lost.
void Collider::ShapeChanged() {
  shapeDirty_ = true;
  if (world_) world_->MarkDirty(*this);
}

void Collider::ReleaseShape() {
  // The collider must leave the world before the shape it uses there is destroyed.
  if (world_) world_->RemoveCollider(*this);
  shape_.reset();
  shapeDirty_ = true;
}

mesh::Bounds Collider::bounds() const {
  if (!world_ || !shape_) return {};
  const scene::Transform& t = gameObject().transform();
  const glm::quat rotation = t.rotation();
  btTransform pose = ToBt(t.position() + rotation * (scale_ * shapeOrigin_), rotation);
  btVector3 lo, hi;
  shape_->getAabb(pose, lo, hi);
  return mesh::Bounds::FromMinMax(ToGlm(lo), ToGlm(hi));
}

}  // namespace engine::physics
