#pragma once
// Base of the collider components. A collider takes part in the simulation while it is enabled and
// its object is active. It belongs to the nearest enabled Rigidbody on its object or a parent; with
// none it is static (moving its transform moves it, as a "moved static"). A trigger never pushes
// anything: it reports OnTriggerEnter / OnTriggerExit instead of contacts.
//
// The collision layer is the layer of the object that carries the collider, or, for a solid collider
// that is part of a Rigidbody, the layer of the Rigidbody's object.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/mesh/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;

class Collider : public scene::Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);
  // The body this collider moves with; null for a static collider.
  Rigidbody* attachedRigidbody() const { return body_; }
  // World-space bounding box as the physics world last saw it (zero size while not simulated).
  mesh::Bounds bounds() const;
  // True while the collider is in a PhysicsWorld.
  bool isSimulated() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The collision shape in the collider's own unscaled space; `origin` receives the local point the
  // shape is centred on. `forDynamicBody` asks for a shape a moving body can use (convex).
  virtual std::unique_ptr<btCollisionShape> BuildShape(glm::vec3& origin, bool forDynamicBody) = 0;
  // The scaling Bullet gets for the object's lossy scale (spheres need a uniform one).
  virtual glm::vec3 ShapeScale(const glm::vec3& lossyScale) const { return lossyScale; }
  // Subclasses call this when a field that shapes the collider changes.
  void ShapeChanged();
  // Drops the shape now (subclasses whose shape points into their own data call it first).
  void ReleaseShape();

  template <class V>
  void ReflectCommon(V& v) {
    v("isTrigger", isTrigger_);
    v("material", material_);
  }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  bool isTrigger_ = false;
  PhysicsMaterial material_;

  // State owned by the PhysicsWorld.
  PhysicsWorld* world_ = nullptr;
  uint32_t id_ = 0;
  size_t worldIndex_ = 0;
  std::unique_ptr<btCollisionShape> shape_;
  glm::vec3 shapeOrigin_{0.0f};
  bool shapeForDynamic_ = false;
  std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and triggers
  Rigidbody* body_ = nullptr;
  bool inBodyShape_ = false;  // a part of body_'s shape
  bool dirty_ = false;
  bool shapeDirty_ = true;
  bool moved_ = false;  // a static that has moved since it was added
  glm::vec3 scale_{1.0f};
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  int layer_ = 0;
};

}  // namespace engine::physics
