/*
 * Keeps a second, plain Bullet world in step with a game's world by copying its collision objects.
 * Sync matches sources to entries by address, rebuilds a copy when its shape, flags or kind has
 * changed, passes on the movement of static and kinematic objects, and drops copies whose source
 * has gone. Dynamic bodies take their motion from the source only when they are copied; after that
 * Step moves them by this world's own simulation. Call Sync before Step so that the step sees the
 * current objects. Each entry owns its object and shapes, but mesh copies borrow the source's
 * triangles, which must outlive them.
 */
#include "bench/stress/BulletMirror.h"

#include <vector>

namespace hewn_stress {
namespace {

// Flags the copy keeps: ours adds a material callback that reads our colliders, which raw Bullet has
// no use for (the copies carry the combined friction and bounciness of their source instead).
int CopiedFlags(const btCollisionObject& source) {
  // Sync compares stored flags with this masked value, so the dropped bit alone never forces a
  // rebuild: a static source with flags 9 (1 + 8) gives 1 both times.
  return source.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
}

// Exact comparison without a tolerance, so even the smallest move is passed on.
bool SamePose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
         a.getBasis()[2] == b.getBasis()[2];
}

// A compound can change its children while keeping its address, and Bullet counts such changes in
// the revision. Other shapes give 0, which leaves address and scaling to reveal a change.
int RevisionOf(const btCollisionShape& shape) {
  return shape.isCompound() ? static_cast<const btCompoundShape&>(shape).getUpdateRevision() : 0;
}

}  // namespace

// A custom filter replaces Bullet's own group and mask test, so that test is repeated here, in
// both directions. After it, indices -1 and -1 are refused, as are 3 and 3, while 3 and 4 or 3 and
// -1 may collide.
bool BulletMirror::PairRule::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
    return false;
  }
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const int bodyA = a->getUserIndex2(), bodyB = b->getUserIndex2();
  if (bodyA < 0 && bodyB < 0) return false;
  return bodyA != bodyB;
}

BulletMirror::BulletMirror() {
  // Bullet then refreshes the boxes of active objects only, which is why Sync updates the box of a
  // moved static itself.
  world_.setForceUpdateAllAabbs(false);
  world_.getPairCache()->setOverlapFilterCallback(&pairRule_);
}

BulletMirror::~BulletMirror() {
  // The world holds bare pointers, so objects must leave it before the entries free them.
  for (auto& [source, entry] : entries_) Remove(entry);
}

// Returns a bare pointer; entry.shapes owns the copy. Compounds recurse with the same entry, so
// two boxes in a compound leave three shapes there, the children first.
btCollisionShape* BulletMirror::CopyShape(const btCollisionShape& source, Entry& entry) {
  std::unique_ptr<btCollisionShape> copy;
  switch (source.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      copy = std::make_unique<btBoxShape>(static_cast<const btBoxShape&>(source));
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      copy = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(source));
      break;
    case CAPSULE_SHAPE_PROXYTYPE:
      copy = std::make_unique<btCapsuleShape>(static_cast<const btCapsuleShape&>(source));
      break;
    case CONVEX_HULL_SHAPE_PROXYTYPE:
      copy = std::make_unique<btConvexHullShape>(static_cast<const btConvexHullShape&>(source));
      break;
    case EMPTY_SHAPE_PROXYTYPE:
      copy = std::make_unique<btEmptyShape>();
      break;
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(source);
      auto made =
          std::make_unique<btCompoundShape>(compound.getDynamicAabbTree() != nullptr, compound.getNumChildShapes());
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // Bullet applies a compound's scaling directly to its children, so these copies already
        // carry it. Setting it on the new compound would apply it twice: a child moved from x 3 to
        // 6 by a scale of 2 would land at 12.
        made->addChildShape(compound.getChildTransform(i), CopyShape(*compound.getChildShape(i), entry));
      }
      made->setMargin(compound.getMargin());
      copy = std::move(made);
      break;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      // A level mesh: a tree of its own over the same triangles (the copy goes before they do).
      const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(source);
      auto* triangles = const_cast<btStridingMeshInterface*>(mesh.getMeshInterface());
      copy = std::make_unique<btBvhTriangleMeshShape>(triangles, true);
      copy->setLocalScaling(mesh.getLocalScaling());
      break;
    }
    default: {
      // Any other shape becomes a box with the size of its bounds: bounds from -1 to 1 give half
      // extents of 1. The counter rises for each such copy, rebuilds included.
      ++approximated_;
      btVector3 lo, hi;
      source.getAabb(btTransform::getIdentity(), lo, hi);
      copy = std::make_unique<btBoxShape>((hi - lo) * 0.5f);
      break;
    }
  }
  // Copy construction brings the source's user pointer along, and the copy should not lead back to
  // the game's data.
  copy->setUserPointer(nullptr);
  btCollisionShape* raw = copy.get();
  entry.shapes.push_back(std::move(copy));
  return raw;
}

void BulletMirror::Add(const btCollisionObject& source, Entry& entry) {
  const btBroadphaseProxy* proxy = source.getBroadphaseHandle();
  entry.sourceShape = source.getCollisionShape();
  entry.sourceRevision = RevisionOf(*entry.sourceShape);
  entry.sourceScaling = entry.sourceShape->getLocalScaling();
  // Without a proxy the source has no filter to read, so it gets group 1 and a mask with all bits
  // set.
  entry.group = proxy ? proxy->m_collisionFilterGroup : 1;
  entry.mask = proxy ? proxy->m_collisionFilterMask : -1;
  entry.flags = CopiedFlags(source);
  // The entry's old object must be gone by now, since it would still point at these shapes; Sync
  // calls Remove first.
  entry.shapes.clear();
  btCollisionShape* shape = CopyShape(*entry.sourceShape, entry);
  if (const btRigidBody* body = btRigidBody::upcast(&source)) {
    entry.rigid = true;
    btRigidBody::btRigidBodyConstructionInfo info(body->getMass(), nullptr, shape, body->getLocalInertia());
    info.m_startWorldTransform = body->getWorldTransform();
    info.m_linearDamping = body->getLinearDamping();
    info.m_angularDamping = body->getAngularDamping();
    info.m_friction = body->getFriction();
    info.m_rollingFriction = body->getRollingFriction();
    info.m_spinningFriction = body->getSpinningFriction();
    info.m_restitution = body->getRestitution();
    info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
    auto copy = std::make_unique<btRigidBody>(info);
    // Flags must be set before the body is added, because addRigidBody handles static bodies
    // differently.
    copy->setCollisionFlags(entry.flags);
    copy->setFlags(body->getFlags());
    copy->setInterpolationWorldTransform(body->getInterpolationWorldTransform());
    copy->setLinearVelocity(body->getLinearVelocity());
    copy->setAngularVelocity(body->getAngularVelocity());
    copy->setInterpolationLinearVelocity(body->getInterpolationLinearVelocity());
    copy->setInterpolationAngularVelocity(body->getInterpolationAngularVelocity());
    copy->setLinearFactor(body->getLinearFactor());
    copy->setAngularFactor(body->getAngularFactor());
    copy->setCcdMotionThreshold(body->getCcdMotionThreshold());
    copy->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
    copy->setUserIndex2(body->getUserIndex2());
    btRigidBody* raw = copy.get();
    entry.object = std::move(copy);
    world_.addRigidBody(raw, entry.group, entry.mask);
    raw->setGravity(body->getGravity());  // adding resets it
    // Adding can change the activation state, so it is restored afterwards, and forced because the
    // plain setter will not leave some states. The deactivation time lets the copy fall asleep
    // when its source would.
    raw->forceActivationState(body->getActivationState());
    raw->setDeactivationTime(body->getDeactivationTime());
  } else {
    entry.rigid = false;
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(shape);
    copy->setCollisionFlags(entry.flags);
    // The pose must be in place before the object is added, since Bullet computes its first
    // broadphase box from it.
    copy->setWorldTransform(source.getWorldTransform());
    copy->setInterpolationWorldTransform(source.getInterpolationWorldTransform());
    copy->setFriction(source.getFriction());
    copy->setRestitution(source.getRestitution());
    copy->setUserIndex2(source.getUserIndex2());
    copy->forceActivationState(source.getActivationState());
    btCollisionObject* raw = copy.get();
    entry.object = std::move(copy);
    world_.addCollisionObject(raw, entry.group, entry.mask);
  }
}

void BulletMirror::Remove(Entry& entry) {
  // A new entry has no object yet, and Sync calls Remove on those too.
  if (!entry.object) return;
  if (btRigidBody* body = btRigidBody::upcast(entry.object.get())) {
    world_.removeRigidBody(body);
  } else {
    world_.removeCollisionObject(entry.object.get());
  }
  // The object points at its shape, so it is freed first.
  entry.object.reset();
  entry.shapes.clear();
}

void BulletMirror::Sync(btDiscreteDynamicsWorld& game) {
  world_.setGravity(game.getGravity());
  world_.getSolverInfo() = game.getSolverInfo();
  world_.getDispatchInfo() = game.getDispatchInfo();
  // Entries still unmarked after the loop over the game's objects belong to sources that have
  // left, and are removed at the end.
  for (auto& [source, entry] : entries_) entry.seen = false;

  const btCollisionObjectArray& objects = game.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject& source = *objects[i];
    auto [it, isNew] = entries_.try_emplace(&source);
    Entry& entry = it->second;
    entry.seen = true;
    const btBroadphaseProxy* proxy = source.getBroadphaseHandle();
    const btCollisionShape* shape = source.getCollisionShape();
    const bool rebuilt = isNew || entry.sourceShape != shape || entry.sourceRevision != RevisionOf(*shape) ||
                         !(entry.sourceScaling == shape->getLocalScaling()) || entry.flags != CopiedFlags(source) ||
                         entry.rigid != (btRigidBody::upcast(&source) != nullptr);
    if (rebuilt) {
      Remove(entry);
      Add(source, entry);
      // Add has just copied filter, pose and activation, so the checks below have nothing left to
      // do.
      continue;
    }
    if (proxy && (proxy->m_collisionFilterGroup != entry.group || proxy->m_collisionFilterMask != entry.mask)) {
      entry.group = proxy->m_collisionFilterGroup;
      entry.mask = proxy->m_collisionFilterMask;
      btBroadphaseProxy* own = entry.object->getBroadphaseHandle();
      own->m_collisionFilterGroup = entry.group;
      own->m_collisionFilterMask = entry.mask;
      // This recreates the proxy from the group and mask written just above, dropping old pairs so
      // the new filter decides them afresh.
      world_.refreshBroadphaseProxy(entry.object.get());
      // Wakes a sleeping body so that it reacts to its changed contacts. Statics and kinematic
      // bodies get the source's state back below.
      entry.object->activate(true);
    }
    // What the game moves by its own logic: statics, triggers and kinematic bodies.
    if (source.isStaticOrKinematicObject() &&
        !SamePose(source.getWorldTransform(), entry.object->getWorldTransform())) {
      entry.object->setWorldTransform(source.getWorldTransform());
      // Steps skip the boxes of sleeping statics, so a moved one would keep colliding at its old
      // place; an active kinematic body's box is refreshed by the step.
      if (!source.isKinematicObject()) world_.updateSingleAabb(entry.object.get());
    }
    if (source.isStaticOrKinematicObject() && source.getActivationState() != entry.object->getActivationState()) {
      entry.object->forceActivationState(source.getActivationState());
    }
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.seen) {
      // Remove must come before erase, which would free the object while the world still points at
      // it.
      Remove(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void BulletMirror::Step(float seconds) {
  // With zero substeps Bullet takes exactly one step of the given length and carries no remainder
  // over: 0.02 is one step of 0.02 s. Zero or negative time does nothing.
  if (seconds > 0.0f) world_.stepSimulation(seconds, 0, seconds);
}

}  // namespace hewn_stress
