/*
 * Keeps a Bullet world in step with a scene's colliders and bodies. Adding or changing a component
 * only queues it; FlushPending later builds colliders first and then the bodies whose shapes they
 * form. A step flushes, polls for scale and layer changes, pushes Transform poses into Bullet,
 * simulates, pulls the results back and finally delivers events. Triggers and colliders without a
 * body get a collision object of their own; the others become part of their body's shape. Bullet
 * holds raw pointers to these objects and shapes, so they are unlinked before they are freed or
 * replaced.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace engine::physics {
namespace {

// btCollisionObject user index: what the user pointer points at.
constexpr int kStandaloneCollider = 0;
constexpr int kBody = 1;

// Neither pointer is owned; the physics world's destructor removes its entry.
struct Registration {
  const scene::World* scene;
  PhysicsWorld* physics;
};
std::vector<Registration>& Registry() {
  static std::vector<Registration> registry;
  return registry;
}
PhysicsWorld* g_current = nullptr;

// Pairs pass the layer matrix (through the proxies' group and mask), need a body on one side, and
// never join two parts of the same body.
class PairFilter : public btOverlapFilterCallback {
 public:
  // Both directions must agree: each side's layer bit has to be in the other's mask. Layer 3, for
  // example, has group bit 8.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
      return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // The second user index holds the owning body's id, or -1 for a collider without a body. Two
    // static colliders therefore never pair, and a body never meets its own triggers.
    const int bodyA = a->getUserIndex2(), bodyB = b->getUserIndex2();
    if (bodyA < 0 && bodyB < 0) return false;
    return bodyA != bodyB;
  }
};

// Walks up from the touched part, since Bullet gives a compound child or a mesh triangle a wrapper
// of its own; the first shape with a user pointer is the one BuildCollider tagged.
const Collider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
  for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
    if (void* user = w->getCollisionShape()->getUserPointer()) return static_cast<const Collider*>(user);
  }
  return nullptr;
}

// Bullet calls this for every new contact point; it replaces Bullet's product rule with the
// colliders' combine rules. Contacts that start nearly at rest use the static friction.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                      int, int) {
  const Collider* c0 = ColliderOfWrapper(w0);
  const Collider* c1 = ColliderOfWrapper(w1);
  if (!c0 || !c1) return false;
  const PhysicsMaterial& m0 = c0->material();
  const PhysicsMaterial& m1 = c1->material();
  btVector3 v0(0, 0, 0), v1(0, 0, 0);
  // Standalone colliders are not rigid bodies, so upcast gives null and their velocity counts as
  // zero.
  if (const btRigidBody* b = btRigidBody::upcast(w0->getCollisionObject())) {
    v0 = b->getVelocityInLocalPoint(cp.m_positionWorldOnA - b->getCenterOfMassPosition());
  }
  if (const btRigidBody* b = btRigidBody::upcast(w1->getCollisionObject())) {
    v1 = b->getVelocityInLocalPoint(cp.m_positionWorldOnB - b->getCenterOfMassPosition());
  }
  btVector3 relative = v0 - v1;
  // Removing the part along the normal leaves the sliding velocity, so a straight fall onto a
  // surface counts as at rest.
  relative -= cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB);
  // This is a squared length: the limit is a sliding speed of 0.1.
  const bool atRest = relative.length2() < 0.01f;
  cp.m_combinedFriction = PhysicsMaterial::Combine(atRest ? m0.staticFriction : m0.dynamicFriction, m0.frictionCombine,
                                                   atRest ? m1.staticFriction : m1.dynamicFriction, m1.frictionCombine);
  cp.m_combinedRestitution = PhysicsMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
  return true;
}

// World poses for PushPoses, computed as Transform computes them, but with the parent's matrix and
// rotation kept while the objects that follow share it (a level's pieces hang under one object).
// Valid only while no Transform changes.
class PoseReader {
 public:
  // Remembers just the last parent: ten siblings in a row cost one matrix, while alternating
  // between two parents reads it anew each time.
  void Read(const scene::Transform& t, glm::vec3& position, glm::quat& rotation) {
    const scene::Transform* parent = t.parent();
    if (!parent) {
      position = t.position();
      rotation = t.rotation();
      return;
    }
    if (parent != parent_) {
      parent_ = parent;
      parentMatrix_ = parent->localToWorldMatrix();
      parentRotation_ = parent->rotation();
    }
    position = glm::vec3(parentMatrix_ * glm::vec4(t.localPosition(), 1.0f));
    rotation = glm::normalize(parentRotation_ * t.localRotation());
  }

 private:
  const scene::Transform* parent_ = nullptr;
  glm::mat4 parentMatrix_{1.0f};
  glm::quat parentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Drops mirroring and keeps sizes above zero: (-2, 0, 1) becomes (2, 0.001, 1).
glm::vec3 SafeScale(const glm::vec3& scale) { return glm::max(glm::abs(scale), glm::vec3(1e-3f)); }

// The shape already carries its local scaling, so its box is at final size. The floor keeps the
// sum of weights in RebuildBody above zero.
float AabbVolume(const btCollisionShape& shape, const glm::vec3& scale) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  (void)scale;
  return std::max(size.x() * size.y() * size.z(), 1e-9f);
}

}  // namespace

// Sets up Bullet, registers this world for its scene and queues the active components found there;
// nothing is built until the first FlushPending. Dispatcher, broadphase, solver and filter are
// handed over as raw pointers and must outlive dynamics_.
PhysicsWorld::PhysicsWorld(scene::World& scene) : scene_(scene) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get());
  dynamics_->setGravity(ToBt(gravity_));
  // Sleeping bodies keep their boxes; only moving ones are refreshed.
  dynamics_->setForceUpdateAllAabbs(false);
  pairFilter_ = std::make_unique<PairFilter>();
  dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  emptyShape_ = std::make_unique<btEmptyShape>();
  // This hook is global to Bullet, so all physics worlds share it; the function uses no world
  // state.
  gContactAddedCallback = &CombineMaterials;

  for (auto& r : Registry()) {
    if (r.scene == &scene) {
      core::Log::Warning("PhysicsWorld: create: this scene already has a physics world; the new one takes over");
    }
  }
  std::erase_if(Registry(), [&](const Registration& r) { return r.scene == &scene; });
  Registry().push_back({&scene, this});

  for (Rigidbody* body : scene.FindObjectsOfType<Rigidbody>()) {
    if (body->isActiveAndEnabled()) AddBody(*body);
  }
  for (Collider* collider : scene.FindObjectsOfType<Collider>()) {
    if (collider->isActiveAndEnabled()) AddCollider(*collider);
  }
}

// The components may outlive this world, so each is unlinked and can join another later. Collider
// shapes stay with their colliders; only the Bullet objects and compounds go.
PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    RemoveStandalone(*c);
    c->inBodyShape_ = false;
    c->body_ = nullptr;
    c->world_ = nullptr;
    c->dirty_ = false;
  }
  for (Rigidbody* b : bodies_) {
    if (b->inWorld_) dynamics_->removeRigidBody(b->body_.get());
    b->body_.reset();
    b->compound_.reset();
    b->colliders_.clear();
    b->inWorld_ = false;
    b->world_ = nullptr;
    b->dirty_ = false;
  }
  std::erase_if(Registry(), [this](const Registration& r) { return r.physics == this; });
  if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_current; }
void PhysicsWorld::SetCurrent(PhysicsWorld* world) { g_current = world; }

PhysicsWorld* PhysicsWorld::For(const scene::World& scene) {
  for (const auto& r : Registry()) {
    if (r.scene == &scene) return r.physics;
  }
  return nullptr;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  dynamics_->setGravity(ToBt(gravity));
  // Bullet stores gravity per body, so built bodies apply their settings again; the rest do so in
  // RebuildBody.
  for (Rigidbody* b : bodies_) {
    if (b->body_) b->ApplySettings();
  }
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix) {
  matrix_ = matrix;
  RefilterAll();
}

bool PhysicsWorld::LoadLayers(const content::ContentStore& store, const std::string& relativePath) {
  // Loads into a copy, so a failed load changes neither the matrix nor the published layer names.
  CollisionMatrix matrix = matrix_;
  if (!matrix.Load(store, relativePath)) return false;
  matrix.ApplyLayerNames();
  SetCollisionMatrix(matrix);
  return true;
}

bool PhysicsWorld::LoadLayersFile(const std::filesystem::path& path) {
  CollisionMatrix matrix = matrix_;
  if (!matrix.LoadFile(path)) return false;
  matrix.ApplyLayerNames();
  SetCollisionMatrix(matrix);
  return true;
}

// --- registration ---------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_ == this) return;
  if (c.world_) c.world_->RemoveCollider(c);
  c.world_ = this;
  c.worldIndex_ = colliders_.size();
  colliders_.push_back(&c);
  // MarkDirty ignores a collider whose flag is set, so a leftover flag would keep it out of this
  // world's queue.
  c.dirty_ = false;
  MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  DropPairsOf(c);
  RemoveStandalone(c);
  // DetachFromBody needs body_ to find the compound, so the pointer is cleared only afterwards.
  DetachFromBody(c);
  c.body_ = nullptr;
  if (c.dirty_) std::erase(dirtyColliders_, &c);
  c.dirty_ = false;
  // Swaps in the last entry: removing index 1 of 5 moves entry 4 there and updates its
  // worldIndex_. List order is therefore not stable.
  const size_t index = c.worldIndex_;
  colliders_[index] = colliders_.back();
  colliders_[index]->worldIndex_ = index;
  colliders_.pop_back();
  c.world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  if (c.world_ != this || c.dirty_) return;
  c.dirty_ = true;
  dirtyColliders_.push_back(&c);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b.world_ == this) return;
  b.world_ = this;
  b.worldIndex_ = bodies_.size();
  bodies_.push_back(&b);
  b.dirty_ = false;
  MarkDirty(b);
  // Colliders below it may belong to it now.
  for (Collider* c : colliders_) {
    if (c->transform().IsChildOf(b.transform())) MarkDirty(*c);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (b.world_ != this) return;
  for (Collider* c : colliders_) {
    // This includes triggers riding the body, whose objects carry its id and must be made anew.
    // Once queued, each collider looks for another body above it or ends up with none.
    if (c->body_ != &b) continue;
    DetachFromBody(*c);
    if (c->object_) RemoveStandalone(*c);
    c->body_ = nullptr;
    MarkDirty(*c);
  }
  if (b.inWorld_) dynamics_->removeRigidBody(b.body_.get());
  b.inWorld_ = false;
  b.body_.reset();
  b.compound_.reset();
  b.colliders_.clear();
  // DetachFromBody above may have queued the body again; its pointer must not stay in the queue.
  if (b.dirty_) std::erase(dirtyBodies_, &b);
  b.dirty_ = false;
  const size_t index = b.worldIndex_;
  bodies_[index] = bodies_.back();
  bodies_[index]->worldIndex_ = index;
  bodies_.pop_back();
  b.world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
  if (b.world_ != this || b.dirty_) return;
  b.dirty_ = true;
  dirtyBodies_.push_back(&b);
}

Rigidbody* PhysicsWorld::FindBodyFor(Collider& c) const {
  // Searches from the collider's own object upwards, so the nearest body wins; one that is not
  // registered in this world is passed over.
  for (scene::Transform* t = &c.transform(); t; t = t->parent()) {
    for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>()) {
      if (b->world_ == this) return b;
    }
  }
  return nullptr;
}

// --- building -------------------------------------------------------------------------------------

void PhysicsWorld::FlushPending() {
  // Colliders go first because building them can queue bodies, which then get rebuilt in the same
  // pass. The lists are swapped out so that new entries land in a fresh list, and the loop runs
  // until both are empty.
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    std::vector<Collider*> colliders;
    colliders.swap(dirtyColliders_);
    for (Collider* c : colliders) {
      if (c->world_ != this || !c->dirty_) continue;
      c->dirty_ = false;
      BuildCollider(*c);
    }
    std::vector<Rigidbody*> bodies;
    bodies.swap(dirtyBodies_);
    for (Rigidbody* b : bodies) {
      if (b->world_ != this || !b->dirty_) continue;
      b->dirty_ = false;
      RebuildBody(*b);
    }
  }
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  if (!c.object_) return;
  dynamics_->removeCollisionObject(c.object_.get());
  c.object_.reset();
}

void PhysicsWorld::DetachFromBody(Collider& c) {
  if (!c.inBodyShape_ || !c.body_) {
    c.inBodyShape_ = false;
    return;
  }
  Rigidbody& b = *c.body_;
  std::erase(b.colliders_, &c);
  c.inBodyShape_ = false;
  // The body's shape may point at this collider's shape: take it out of the simulation until rebuilt.
  if (b.inWorld_) {
    dynamics_->removeRigidBody(b.body_.get());
    b.inWorld_ = false;
  }
  // The empty shape stands in so the body never points at a freed compound; RebuildBody sets the
  // real one.
  if (b.body_) b.body_->setCollisionShape(emptyShape_.get());
  b.compound_.reset();
  MarkDirty(b);
}

void PhysicsWorld::BuildCollider(Collider& c) {
  Rigidbody* body = FindBodyFor(c);
  // A trigger gets its own object even under a body, because the no-response flag belongs to a
  // whole object, not to a compound child.
  const bool standalone = c.isTrigger_ || !body;
  const bool forDynamic = !standalone && !body->isKinematic_;
  // A non-convex MeshCollider builds triangles for a kinematic body but a hull for a dynamic one,
  // so a change of isKinematic_ leads to a new shape here.
  const bool rebuildShape = c.shapeDirty_ || !c.shape_ || c.shapeForDynamic_ != forDynamic;
  const bool placeChanged = standalone != (c.object_ != nullptr) || c.body_ != body;
  if (rebuildShape || placeChanged) {
    DetachFromBody(c);
    RemoveStandalone(c);
  }
  if (rebuildShape) {
    c.shape_ = c.BuildShape(c.shapeOrigin_, forDynamic);
    if (!c.shape_) {
      core::Log::Error("Collider: build: '" + c.gameObject().name() + "' made no shape; using a small sphere");
      c.shape_ = std::make_unique<btSphereShape>(0.05f);
      c.shapeOrigin_ = glm::vec3(0.0f);
    }
    c.shape_->setUserPointer(&c);
    c.shapeForDynamic_ = forDynamic;
    c.shapeDirty_ = false;
    // Zero marks the scale as unset, so the comparison below applies it to the new shape.
    c.scale_ = glm::vec3(0.0f);
  }
  const glm::vec3 scale = c.ShapeScale(SafeScale(c.transform().lossyScale()));
  if (scale != c.scale_) {
    c.shape_->setLocalScaling(ToBt(scale));
    c.scale_ = scale;
    // The compound's child offsets and centre of mass include the scale, so the body is rebuilt.
    if (c.inBodyShape_ && c.body_) MarkDirty(*c.body_);
    if (c.object_) {
      // The shape's origin offset scales too: an offset of 1 along x at scale 2 puts the object 2
      // units from the Transform.
      c.object_->setWorldTransform(ToBt(c.position_ + c.rotation_ * (c.scale_ * c.shapeOrigin_), c.rotation_));
      dynamics_->updateSingleAabb(c.object_.get());
    }
  }
  c.body_ = body;
  if (standalone && !c.object_) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    // Asks Bullet to run CombineMaterials for this object's contacts.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(&c);
    object->setUserIndex(kStandaloneCollider);
    object->setUserIndex2(body ? static_cast<int>(body->id_) : -1);
    c.position_ = c.transform().position();
    c.rotation_ = c.transform().rotation();
    object->setWorldTransform(ToBt(c.position_ + c.rotation_ * (c.scale_ * c.shapeOrigin_), c.rotation_));
    // Statics sleep so resting bodies cost nothing; colliders riding a body stay awake with it.
    object->forceActivationState(body || c.moved_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.layer_ = c.gameObject().layer();
    c.object_ = std::move(object);
    // Group and mask are set at insertion; later layer changes go through Refilter. The & 31 keeps
    // the shift inside 32 bits.
    dynamics_->addCollisionObject(c.object_.get(), static_cast<int>(1u << (c.layer_ & 31)),
                                  static_cast<int>(matrix_.CollisionMask(c.layer_)));
  } else if (!standalone && !c.inBodyShape_) {
    body->colliders_.push_back(&c);
    c.inBodyShape_ = true;
    MarkDirty(*body);
  }
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
  if (!b.body_) {
    // The btRigidBody is made once and reused by later rebuilds. It has no motion state, because
    // PushPoses and PullPoses carry the poses.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, emptyShape_.get());
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(kBody);
    b.body_->setUserIndex2(static_cast<int>(b.id_));
    b.body_->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  }
  btRigidBody& rb = *b.body_;
  if (b.inWorld_) {
    dynamics_->removeRigidBody(&rb);
    b.inWorld_ = false;
  }
  rb.setCollisionShape(emptyShape_.get());
  b.compound_.reset();
  std::erase_if(b.colliders_, [&](Collider* c) { return c->world_ != this || c->body_ != &b; });

  const scene::Transform& t = b.transform();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  btCollisionShape* shape = emptyShape_.get();
  glm::vec3 com(0.0f);
  if (b.colliders_.size() == 1 && &b.colliders_[0]->gameObject() == &b.gameObject() && !b.customCom_) {
    // One collider on the body's own object: use its shape directly, no compound in between.
    Collider& c = *b.colliders_[0];
    shape = c.shape_.get();
    // Bullet takes a body's origin as its centre of mass, so the shape's own centre, scaled,
    // becomes the offset from the Transform.
    com = c.scale_ * c.shapeOrigin_;
  } else if (!b.colliders_.empty()) {
    struct Child {
      glm::quat rotation;
      glm::vec3 origin;
      btCollisionShape* shape;
      float weight;
    };
    std::vector<Child> children;
    const glm::quat inverse = glm::conjugate(rotation);
    glm::vec3 weighted(0.0f);
    float total = 0.0f;
    for (Collider* c : b.colliders_) {
      const scene::Transform& ct = c->transform();
      const glm::quat relRotation = inverse * ct.rotation();
      const glm::vec3 relPosition = inverse * (ct.position() - position);
      const glm::vec3 origin = relPosition + relRotation * (c->scale_ * c->shapeOrigin_);
      // Box volume stands in for each part's share of the mass, as if density were even.
      const float weight = AabbVolume(*c->shape_, c->scale_);
      children.push_back({relRotation, origin, c->shape_.get(), weight});
      weighted += origin * weight;
      total += weight;
    }
    // Volumes of 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3; the children then sit at -3 and 1
    // around it.
    com = b.customCom_ ? b.customComLocal_ : weighted / total;
    // Beyond 8 children the compound keeps an AABB tree, so a contact test need not visit them
    // all.
    b.compound_ = std::make_unique<btCompoundShape>(children.size() > 8);
    for (const Child& child : children) b.compound_->addChildShape(ToBt(child.origin - com, child.rotation), child.shape);
    shape = b.compound_.get();
  } else if (b.customCom_) {
    com = b.customComLocal_;
  }
  b.comOffset_ = com;
  rb.setCollisionShape(shape);
  const btTransform pose = ToBt(position + rotation * com, rotation);
  rb.setWorldTransform(pose);
  // Without this the jump from the old pose could be read as motion.
  rb.setInterpolationWorldTransform(pose);
  b.position_ = position;
  b.rotation_ = rotation;
  b.layer_ = b.gameObject().layer();
  b.ApplySettings();
  dynamics_->addRigidBody(&rb, static_cast<int>(1u << (b.layer_ & 31)), static_cast<int>(matrix_.CollisionMask(b.layer_)));
  b.inWorld_ = true;
  b.ApplySettings();  // addRigidBody resets gravity
  if (!b.isKinematic_) rb.activate(true);
}

// --- stepping -------------------------------------------------------------------------------------

void PhysicsWorld::Refilter(btCollisionObject& object, int layer) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  proxy->m_collisionFilterGroup = static_cast<int>(1u << (layer & 31));
  proxy->m_collisionFilterMask = static_cast<int>(matrix_.CollisionMask(layer));
  // A new proxy drops the pairs the old filter let through; the next step finds the allowed ones.
  dynamics_->refreshBroadphaseProxy(&object);
  // Forced so that statics wake too: Bullet skips pairs in which neither object is active.
  object.activate(true);
}

void PhysicsWorld::RefilterAll() {
  for (Collider* c : colliders_) {
    // Colliders inside a body's shape have no object; the body's layer filters for them.
    if (c->object_) Refilter(*c->object_, c->layer_);
  }
  for (Rigidbody* b : bodies_) {
    if (b->inWorld_) Refilter(*b->body_, b->layer_);
  }
}

void PhysicsWorld::DetectChanges() {
  for (Collider* c : colliders_) {
    if (c->dirty_) continue;
    const glm::vec3 scale = c->ShapeScale(SafeScale(c->transform().lossyScale()));
    // A scale change waits for the next FlushPending, whereas a layer change is applied at once
    // below.
    if (scale != c->scale_) MarkDirty(*c);
    if (c->object_) {
      const int layer = c->gameObject().layer();
      if (layer != c->layer_) {
        c->layer_ = layer;
        Refilter(*c->object_, layer);
      }
    }
  }
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    const int layer = b->gameObject().layer();
    if (layer != b->layer_) {
      b->layer_ = layer;
      Refilter(*b->body_, layer);
    }
  }
}

void PhysicsWorld::PushPoses(bool all) {
  PoseReader poses;
  for (Collider* c : colliders_) {
    if (!c->object_) continue;
    glm::vec3 position;
    glm::quat rotation;
    poses.Read(c->transform(), position, rotation);
    // Exact comparison works because the stored pose came from the same computation; an unmoved
    // object gives equal values.
    if (position == c->position_ && rotation == c->rotation_) continue;
    c->position_ = position;
    c->rotation_ = rotation;
    c->object_->setWorldTransform(ToBt(position + rotation * (c->scale_ * c->shapeOrigin_), rotation));
    // Boxes are not refreshed for all objects in a step, so a moved one is updated by hand.
    dynamics_->updateSingleAabb(c->object_.get());
    if (!c->body_ && !c->moved_) {
      // A static that moves keeps testing against sleeping bodies from now on.
      c->moved_ = true;
      c->object_->forceActivationState(DISABLE_DEACTIVATION);
    }
  }
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    btRigidBody& rb = *b->body_;
    const scene::Transform& t = b->transform();
    glm::vec3 position;
    glm::quat rotation;
    poses.Read(t, position, rotation);
    if (b->isKinematic_) {
      // A requested target wins over the Transform for this step.
      if (b->hasMovePosition_) position = b->movePosition_;
      if (b->hasMoveRotation_) rotation = b->moveRotation_;
      if (all || position != b->position_ || rotation != b->rotation_ || b->hasMovePosition_ || b->hasMoveRotation_) {
        // Only the world transform: Bullet derives the kinematic velocity from the previous pose.
        rb.setWorldTransform(ToBt(position + rotation * b->comOffset_, rotation));
        b->position_ = position;
        b->rotation_ = rotation;
        // SyncTransforms passes true and has no step after it to refresh the box, so it is done
        // here.
        if (all) dynamics_->updateSingleAabb(&rb);
      }
      continue;
    }
    // PullPoses stored the last pose it wrote, so a difference means something else moved the
    // Transform, and the body is teleported there.
    if (position != b->position_ || rotation != b->rotation_) {
      const btTransform pose = ToBt(position + rotation * b->comOffset_, rotation);
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      rb.activate(true);
      dynamics_->updateSingleAabb(&rb);
      b->position_ = position;
      b->rotation_ = rotation;
    }
    // Taken before the step, as solving contacts changes the velocity.
    b->preStepVelocity_ = ToGlm(rb.getLinearVelocity());
  }
}

void PhysicsWorld::PullPoses() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    scene::Transform& t = b->gameObject().transform();
    if (b->isKinematic_) {
      // Only requested moves are written back, and each request lasts one step; otherwise the
      // Transform already leads.
      if (b->hasMovePosition_ || b->hasMoveRotation_) {
        t.SetPositionAndRotation(b->position_, b->rotation_);
        b->position_ = t.position();
        b->rotation_ = t.rotation();
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
      }
      continue;
    }
    const btRigidBody& rb = *b->body_;
    // A sleeping body has not moved, so its Transform is left alone.
    if (!rb.isActive()) continue;
    const btTransform& pose = rb.getWorldTransform();
    const glm::quat rotation = ToGlm(pose.getRotation());
    // Undoes the offset added in PushPoses: Bullet's origin at y = 5 with an upright offset of 1
    // puts the object at y = 4.
    const glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * b->comOffset_;
    t.SetPositionAndRotation(position, rotation);
    // Keep what the Transform reads back, so rounding in a parent's matrix is not taken for a teleport.
    b->position_ = t.position();
    b->rotation_ = t.rotation();
  }
}

void PhysicsWorld::SyncTransforms() {
  // Brings shapes and poses up to date without simulating. The second flush builds what
  // DetectChanges queued.
  FlushPending();
  DetectChanges();
  FlushPending();
  PushPoses(true);
}

void PhysicsWorld::PhysicsStep(float stepSeconds) {
  // Events go out at the end of a step; a nested step would move bodies in mid-delivery.
  if (delivering_) {
    core::Log::Error("PhysicsWorld: step: called from inside a physics callback; skipped");
    return;
  }
  FlushPending();
  DetectChanges();
  FlushPending();
  PushPoses(false);
  // A zero step still syncs poses, counts and delivers events.
  if (stepSeconds > 0.0f) {
    ForgetStaleContacts();
    // Zero substeps means one step of exactly stepSeconds, with no fixed-step accumulation.
    dynamics_->stepSimulation(stepSeconds, 0, stepSeconds);
  }
  ++stepCount_;
  PullPoses();
  // Comes last, so callbacks see the poses after the step.
  GatherAndDeliverEvents();
}

}  // namespace engine::physics
