// PhysicsWorld: finding the pairs that started or stopped touching in a step and telling both sides.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {
namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

bool Touches(const btManifoldPoint& point) { return point.getDistance() <= PhysicsWorld::kContactDistance; }

// The first point of the manifold that is a real contact, or -1: Bullet also keeps points a little
// apart (up to its breaking threshold), which are no touch yet.
int FirstTouchingPoint(const btPersistentManifold& manifold) {
  for (int p = 0; p < manifold.getNumContacts(); ++p) {
    if (Touches(manifold.getContactPoint(p))) return p;
  }
  return -1;
}

// Whether Bullet's solver ever reads the manifold: not when a trigger is in it, nor when neither side
// is a dynamic body.
bool HasResponse(const btPersistentManifold& manifold) {
  const btCollisionObject* a = manifold.getBody0();
  const btCollisionObject* b = manifold.getBody1();
  if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
  return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
}

// The objects that hear about a collider's contacts: its own and, when it rides a body on another
// object, the body's.
void Listeners(Collider& collider, scene::GameObject* out[2]) {
  out[0] = &collider.gameObject();
  out[1] = nullptr;
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != out[0]) out[1] = &body->gameObject();
}

template <class F>
void ForEachListener(Collider& collider, F&& call) {
  scene::GameObject* objects[2];
  Listeners(collider, objects);
  std::vector<scene::Ref<scene::Component>> components;
  for (scene::GameObject* object : objects) {
    if (!object || object->destroyMarked()) continue;
    components.clear();
    for (scene::Component* c : object->GetComponents<scene::Component>()) components.emplace_back(c);
    for (auto& ref : components) {
      // A callback may destroy things; skip what is gone or going.
      scene::Component* component = ref.Get();
      if (!component || component->gameObject().destroyMarked()) continue;
      call(*component);
    }
  }
}

}  // namespace

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
  }
  return static_cast<Collider*>(shape->getUserPointer());
}

glm::vec3 PhysicsWorld::VelocityOf(const Collider& collider) const {
  const Rigidbody* body = collider.attachedRigidbody();
  if (!body || !body->body_) return glm::vec3(0.0f);
  return body->isKinematic_ ? ToGlm(body->body_->getLinearVelocity()) : body->preStepVelocity_;
}

void PhysicsWorld::DropPairsOf(const Collider& collider) {
  auto touches = [&](const Pair& p) { return p.idA == collider.id_ || p.idB == collider.id_; };
  for (const Pair& p : touching_) {
    if (touches(p) && p.trigger) pendingExits_.push_back(p);
  }
  std::erase_if(touching_, touches);
}

void PhysicsWorld::DeliverTrigger(Collider& self, Collider& other, bool enter) {
  scene::Ref<Collider> otherRef(&other);
  ForEachListener(self, [&](scene::Component& component) {
    if (Collider* o = otherRef.Get()) {
      if (enter) {
        component.OnTriggerEnter(*o);
      } else {
        component.OnTriggerExit(*o);
      }
    }
  });
}

void PhysicsWorld::DeliverCollision(Collider& self, const Collision& collision) {
  ForEachListener(self, [&](scene::Component& component) { component.OnCollisionEnter(collision); });
}

void PhysicsWorld::ForgetStaleContacts() {
  // A persistent manifold only drops a point that drifts sideways or moves apart along its normal,
  // and always keeps its deepest one. Where the solver pushes the bodies apart that does no harm;
  // but a body passing through a trigger (or a kinematic body through a static one) leaves a point
  // behind whose depth only grows as it moves on, so the pair would touch until the broadphase drops
  // it, which it never does for a body that stops just outside. Those manifolds, which the solver
  // never reads, are emptied before each step so they hold only what this step finds; pairs the
  // narrowphase skips (both asleep) keep theirs.
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0 || HasResponse(*m)) continue;
    if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
    m->clearManifold();
  }
}

void PhysicsWorld::GatherAndDeliverEvents() {
  // 1. What touches after this step, one entry per collider pair.
  observed_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int first = FirstTouchingPoint(*m);
    if (first < 0) continue;
    const btManifoldPoint& point = m->getContactPoint(first);
    Collider* a = ColliderOf(m->getBody0(), point.m_index0);
    Collider* b = ColliderOf(m->getBody1(), point.m_index1);
    if (!a || !b || a == b) continue;
    observed_.push_back({PairKey(a->id_, b->id_), a, b, m, true});
  }
  // Sorted by key, pairs with several manifolds in manifold order. While nothing starts or stops
  // touching (a resting pile), the manifolds and their pairs come in the same order as last step, so
  // the order found then is used again instead of sorting.
  const size_t count = observed_.size();
  bool sameKeys = count == observedKeys_.size();
  for (size_t i = 0; sameKeys && i < count; ++i) sameKeys = observed_[i].key == observedKeys_[i];
  if (!sameKeys) {
    observedKeys_.resize(count);
    observedOrder_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      observedKeys_[i] = observed_[i].key;
      observedOrder_[i] = static_cast<uint32_t>(i);
    }
    std::stable_sort(observedOrder_.begin(), observedOrder_.end(),
                     [&](uint32_t x, uint32_t y) { return observedKeys_[x] < observedKeys_[y]; });
  }
  sortedObserved_.resize(count);
  for (size_t i = 0; i < count; ++i) sortedObserved_[i] = observed_[observedOrder_[i]];
  observed_.swap(sortedObserved_);

  // 2. Compare with the previous step.
  nextTouching_.clear();
  struct Enter {
    size_t observed;
    size_t end;  // observed entries [observed, end) share the pair
  };
  std::vector<Enter> enters;
  std::vector<Pair> exits;
  size_t previous = 0;
  for (size_t i = 0; i < observed_.size();) {
    size_t end = i + 1;
    while (end < observed_.size() && observed_[end].key == observed_[i].key) ++end;
    const Observed& o = observed_[i];
    while (previous < touching_.size() && touching_[previous].key < o.key) exits.push_back(touching_[previous++]);
    const bool known = previous < touching_.size() && touching_[previous].key == o.key;
    if (known) ++previous;
    Pair pair;
    pair.key = o.key;
    pair.a = o.a;
    pair.b = o.b;
    pair.idA = o.a->id_;
    pair.idB = o.b->id_;
    pair.trigger = o.a->isTrigger_ || o.b->isTrigger_;
    nextTouching_.push_back(pair);
    if (!known) enters.push_back({i, end});
    i = end;
  }
  while (previous < touching_.size()) exits.push_back(touching_[previous++]);
  touching_.swap(nextTouching_);

  // 3. Everything callbacks need is copied out before any runs: a callback may remove colliders and
  //    with them Bullet's manifolds.
  struct CollisionEvent {
    scene::Ref<Collider> a, b;
    Collision forA, forB;
  };
  std::vector<CollisionEvent> collisions;
  std::vector<Pair> triggerEnters;
  for (const Enter& e : enters) {
    const Observed& o = observed_[e.observed];
    if (o.a->isTrigger_ || o.b->isTrigger_) {
      triggerEnters.push_back(touching_[static_cast<size_t>(
          std::lower_bound(touching_.begin(), touching_.end(), o.key, [](const Pair& p, uint64_t k) { return p.key < k; }) -
          touching_.begin())]);
      continue;
    }
    CollisionEvent event;
    event.a = o.a;
    event.b = o.b;
    const glm::vec3 va = VelocityOf(*o.a), vb = VelocityOf(*o.b);
    event.forA = {o.b, o.b->attachedRigidbody(), &o.b->gameObject(), vb - va, {}};
    event.forB = {o.a, o.a->attachedRigidbody(), &o.a->gameObject(), va - vb, {}};
    for (size_t k = e.observed; k < e.end; ++k) {
      const btPersistentManifold* m = observed_[k].manifold;
      const bool aIsBody0 = ColliderOf(m->getBody0(), m->getContactPoint(FirstTouchingPoint(*m)).m_index0) == o.a;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& cp = m->getContactPoint(p);
        if (!Touches(cp)) continue;
        const glm::vec3 point = (ToGlm(cp.m_positionWorldOnA) + ToGlm(cp.m_positionWorldOnB)) * 0.5f;
        // Bullet's normal points from body 1 toward body 0.
        const glm::vec3 towardBody0 = ToGlm(cp.m_normalWorldOnB);
        const glm::vec3 towardA = aIsBody0 ? towardBody0 : -towardBody0;
        event.forA.contacts.push_back({point, towardA, cp.getDistance(), o.a, o.b});
        event.forB.contacts.push_back({point, -towardA, cp.getDistance(), o.b, o.a});
      }
    }
    collisions.push_back(std::move(event));
  }
  std::vector<Pair> pending;
  pending.swap(pendingExits_);

  // 4. Deliver: exits first, so an exit and a new enter of the same pair arrive in order.
  delivering_ = true;
  for (const Pair& p : pending) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) continue;  // destroyed: dropped without an exit
    if (a->gameObject().activeInHierarchy()) DeliverTrigger(*a, *b, false);
    if (b->gameObject().activeInHierarchy()) DeliverTrigger(*b, *a, false);
  }
  for (const Pair& p : exits) {
    if (!p.trigger) continue;
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) continue;
    DeliverTrigger(*a, *b, false);
    if ((a = p.a.Get()) && (b = p.b.Get())) DeliverTrigger(*b, *a, false);
  }
  for (const Pair& p : triggerEnters) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) continue;
    DeliverTrigger(*a, *b, true);
    if ((a = p.a.Get()) && (b = p.b.Get())) DeliverTrigger(*b, *a, true);
  }
  for (CollisionEvent& e : collisions) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) continue;
    DeliverCollision(*a, e.forA);
    if ((a = e.a.Get()) && (b = e.b.Get())) DeliverCollision(*b, e.forB);
  }
  delivering_ = false;
}

}  // namespace engine::physics
