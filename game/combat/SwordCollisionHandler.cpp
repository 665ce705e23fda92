#include "game/combat/SwordCollisionHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/content/ContentStore.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/combat/CombatServices.h"
#include "game/combat/HealthComponent.h"
#include "game/combat/ObjectSlicer.h"
#include "game/combat/Protector.h"

namespace game::combat {

using engine::core::Log;
using engine::physics::ContactPoint;
using engine::physics::ForceMode;
using engine::scene::GameObject;

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

// The cut face named by the configuration is drawn with the shader of that name. One material per
// name, so a half cut again finds its cut face among its materials and reuses that submesh.
engine::render::MaterialPtr CrossSectionMaterial(const std::string& name) {
  static std::map<std::string, engine::render::MaterialPtr> cache;
  if (name.empty()) return nullptr;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto material = std::make_shared<engine::render::Material>();
  material->name = name;
  material->shader = name;
  material->SetColor("_Color", {1.0f, 0.92f, 0.75f, 1.0f});
  cache.emplace(name, material);
  return material;
}

// The halves' surface, read from the content when it has a record of that name.
const engine::physics::PhysicsMaterial& SlicedSurface(const std::string& name) {
  static std::map<std::string, engine::physics::PhysicsMaterial> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  engine::physics::PhysicsMaterial surface;
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (store && !name.empty() && store->HasAddress(name)) {
    engine::content::ContentErrors errors;
    if (!store->LoadRecord(store->RelativePath(name), surface, errors)) {
      Log::Warning("SwordCollisionHandler: SetupSlicedPart: the surface " + name + " could not be read");
      surface = {};
    }
  }
  return cache.emplace(name, surface).first->second;
}

bool IsOnLayer(const GameObject& object, const char* name) {
  const int layer = engine::scene::Layers::NameToLayer(name);
  return layer >= 0 && object.layer() == layer;
}

bool HasActiveProtector(GameObject& object) {
  return object.GetComponentInChildren<Protector>(false) != nullptr;
}

// 2 or more health and a weapon that does not kill at once: the hit only wears the object down.
bool WearsDown(HealthComponent* health, const data::WeaponData& weapon) {
  return health && health->Health >= 2 && !weapon.killInstant;
}

// One contact where the blade's box meets `other`, estimated from bounds as a trigger reports no
// points: the middle of the overlap of the two boxes (else the point of theirs nearest the blade's
// centre), its normal from their centre toward the blade.
ContactPoint BladeContactFromBounds(const engine::mesh::Bounds& mine, engine::physics::Collider* own,
                                    engine::physics::Collider& other) {
  const engine::mesh::Bounds theirs = other.bounds();
  glm::vec3 point = glm::clamp(mine.center, theirs.min(), theirs.max());
  const glm::vec3 lo = glm::max(mine.min(), theirs.min()), hi = glm::min(mine.max(), theirs.max());
  if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) point = (lo + hi) * 0.5f;
  glm::vec3 normal = mine.center - theirs.center;
  const float length = glm::length(normal);
  normal = length > 1e-6f ? normal / length : kWorldUp;
  return {point, normal, 0.0f, own, &other};
}

// The world box that holds an oriented box.
engine::mesh::Bounds BoundsOfOrientedBox(const glm::vec3& center, const glm::quat& rotation,
                                         const glm::vec3& halfExtents) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  const glm::vec3 extents =
      glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
  return {center, extents};
}

float SmallestOf(const glm::vec3& v) { return std::min({v.x, v.y, v.z}); }

bool HasRef(const std::vector<engine::scene::Ref<engine::physics::Collider>>& list,
            const engine::physics::Collider& collider) {
  return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == &collider; });
}

engine::render::MeshRenderer* FindRenderer(GameObject& object) {
  engine::render::MeshRenderer* found = nullptr;
  object.VisitDepthFirst(false, [&](GameObject& node) {
    for (auto* renderer : node.GetComponents<engine::render::MeshRenderer>()) {
      if (renderer->enabled()) {
        found = renderer;
        return false;
      }
    }
    return true;
  });
  return found;
}

}  // namespace

void SwordCollisionHandler::Awake() {
  _lastPosition = transform().position();
  _lastMoveDirection = glm::vec3(0.0f);
  contactScratch_.reserve(1);
  overlapScratch_.resize(32);
}

engine::physics::BoxCollider* SwordCollisionHandler::OwnBox() {
  engine::physics::BoxCollider* box = ownBox_.Get();
  if (!box) {
    box = gameObject().GetComponent<engine::physics::BoxCollider>();
    ownBox_ = box;
  }
  return box;
}

void SwordCollisionHandler::FixedUpdate() {
  const glm::vec3 position = transform().position();
  _lastMoveDirection = position - _lastPosition;
  _lastPosition = position;

  swept_.clear();
  lastSweepPoses_ = 0;
  std::erase_if(touching_, [](const auto& ref) { return !ref; });
  engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::For(world());
  engine::physics::BoxCollider* box = OwnBox();
  if (!physics || !box || !box->isTrigger() || !box->isSimulated() || !box->enabled()) {
    lastPoseStep_ = -1;
    return;
  }
  const engine::scene::Transform& t = box->transform();
  const BladePose pose{t.TransformPoint(box->center()), t.rotation(), glm::abs(box->size() * t.lossyScale()) * 0.5f};
  // Only a pose taken right before the last step is where the step saw the blade.
  const int64_t step = physics->stepCount();
  const bool sweep = lastPoseStep_ >= 0 && lastPoseStep_ + 1 == step;
  const BladePose from = lastPose_;
  lastPose_ = pose;
  lastPoseStep_ = step;
  if (sweep) SweepFrom(from, pose);
}

void SwordCollisionHandler::SweepFrom(const BladePose& from, const BladePose& to) {
  const glm::vec3 smallest = glm::min(from.halfExtents, to.halfExtents) * 2.0f;
  const float thickness = SmallestOf(smallest);
  if (!(thickness > 1e-4f)) return;
  // Neighbouring poses must overlap. Along the way the centre goes, the box reaches as far as its
  // chord through the middle in that direction: its length when it thrusts (the ride carries it
  // forward), its thickness when it cuts sideways. A turn swings its far corners across its thin side.
  const glm::vec3 move = to.center - from.center;
  const float distance = glm::length(move);
  float chord = std::numeric_limits<float>::max();
  if (distance > 1e-6f) {
    for (const glm::quat& rotation : {from.rotation, to.rotation}) {
      const glm::vec3 along = glm::abs(glm::conjugate(rotation) * (move / distance));
      for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] > 1e-6f) chord = std::min(chord, smallest[axis] / along[axis]);
      }
    }
  }
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(from.rotation, to.rotation)));
  const float turn = 2.0f * std::acos(cosHalf);
  const float reach = glm::length(glm::max(from.halfExtents, to.halfExtents));
  const float spans = (distance > 1e-6f ? distance / chord : 0.0f) + turn * reach / thickness;
  if (!std::isfinite(spans)) return;
  // Poses between the two ends (the ends themselves are the steps' own).
  const float intervals = std::ceil(spans);
  if (!(intervals > 1.0f)) return;
  const int poses = intervals > static_cast<float>(kMaxSweepPoses) ? kMaxSweepPoses : static_cast<int>(intervals) - 1;
  lastSweepPoses_ = poses;

  engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::For(world());
  engine::physics::BoxCollider* own = OwnBox();
  if (!physics || !own) return;
  const uint32_t mask = physics->collisionMatrix().CollisionMask(own->gameObject().layer());
  const engine::physics::Rigidbody* ownBody = own->attachedRigidbody();
  for (int i = 1; i <= poses; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(poses + 1);
    const glm::vec3 center = glm::mix(from.center, to.center, f);
    const glm::quat rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, f));
    const glm::vec3 halfExtents = glm::mix(from.halfExtents, to.halfExtents, f);
    const int found = physics->OverlapBox(center, halfExtents, rotation, overlapScratch_, mask,
                                          engine::physics::QueryTriggerInteraction::Collide);
    // Contacts may destroy objects and with them colliders: keep handles, not pointers.
    std::vector<engine::scene::Ref<engine::physics::Collider>> met;
    for (int k = 0; k < found; ++k) {
      engine::physics::Collider* other = overlapScratch_[static_cast<size_t>(k)];
      const engine::physics::Rigidbody* otherBody = other->attachedRigidbody();
      // The pairs the physics world reports: a body on at least one side, and not the same one.
      if (other == own || (!ownBody && !otherBody) || (ownBody && otherBody == ownBody)) continue;
      if (IsTouching(*other) || WasSwept(*other)) continue;
      met.emplace_back(other);
    }
    const engine::mesh::Bounds bounds = BoundsOfOrientedBox(center, rotation, halfExtents);
    for (const auto& ref : met) {
      engine::physics::Collider* other = ref.Get();
      if (!other || other->gameObject().destroyMarked() || WasSwept(*other)) continue;
      swept_.emplace_back(other);
      contactScratch_.clear();
      contactScratch_.push_back(BladeContactFromBounds(bounds, own, *other));
      HandleContactWithUp(other->gameObject(), contactScratch_, rotation * kWorldUp);
      // A shield's knock-back switches the blade off: the rest of the swing is blocked.
      if (!enabled() || !gameObject().activeInHierarchy()) return;
    }
  }
}

bool SwordCollisionHandler::IsTouching(const engine::physics::Collider& collider) const {
  return HasRef(touching_, collider);
}

bool SwordCollisionHandler::WasSwept(const engine::physics::Collider& collider) const {
  return HasRef(swept_, collider);
}

void SwordCollisionHandler::OnDisable() {
  // Switched off, the blade is not followed: the next sweep starts from where it is then.
  lastPoseStep_ = -1;
}

void SwordCollisionHandler::OnCollisionEnter(const engine::physics::Collision& collision) {
  if (collision.gameObject) HandleContact(*collision.gameObject, collision.contacts);
}

void SwordCollisionHandler::OnTriggerEnter(engine::physics::Collider& other) {
  // The pair is a touch from now until its exit, whoever handled it.
  const bool swept = WasSwept(other);
  if (!IsTouching(other)) touching_.emplace_back(&other);
  if (swept) return;  // the sweep gave it its contact on the way here
  // A trigger reports no points: the contact is taken where the two boxes overlap, its normal from
  // the other collider toward the blade.
  engine::physics::Collider* own = nullptr;
  for (auto* collider : gameObject().GetComponents<engine::physics::Collider>()) {
    if (collider->isSimulated()) own = collider;
  }
  const engine::mesh::Bounds mine = own ? own->bounds() : engine::mesh::Bounds{transform().position(), glm::vec3(0.0f)};
  contactScratch_.clear();
  contactScratch_.push_back(BladeContactFromBounds(mine, own, other));
  GameObject& otherObject = other.gameObject();
  HandleContact(otherObject, contactScratch_);
}

void SwordCollisionHandler::OnTriggerExit(engine::physics::Collider& other) {
  std::erase_if(touching_, [&](const auto& ref) { return !ref || ref.Get() == &other; });
}

void SwordCollisionHandler::HandleContact(GameObject& other, std::span<const ContactPoint> contacts) {
  HandleContactWithUp(other, contacts, transform().up());
}

void SwordCollisionHandler::HandleContactWithUp(GameObject& other, std::span<const ContactPoint> contacts,
                                                const glm::vec3& sliceUpDir) {
  if (!enabled() || contacts.empty()) return;
  const data::GameConfig& config = CombatServices::Config();
  const data::WeaponData& weapon = CombatServices::EquippedWeaponData();
  Slicable* slicable = other.GetComponent<Slicable>();
  HealthComponent* health = other.GetComponent<HealthComponent>();
  Protector* protector = other.GetComponent<Protector>();

  const float sliceForceScale =
      slicable && slicable->m_sliceForceOverride > 0.0f ? slicable->m_sliceForceOverride : config.m_sliceForce;

  if (IsOnLayer(other, "Enemy") && HasActiveProtector(other)) return;

  const ContactPoint& first = contacts.front();
  if (protector) protector->HandleCollision(gameObject(), first.point);

  // The object may have gone with the shield's reaction (it never does today, but the rule reads it
  // again rather than keep pointers across the call).
  slicable = other.GetComponent<Slicable>();
  health = other.GetComponent<HealthComponent>();

  if (IsOnLayer(other, "Projectile_Enemy")) {
    if (WearsDown(health, weapon)) {
      health->TakeDamage(1);
      return;
    }
    ISwordReactiveProjectile* projectile = other.GetComponent<ISwordReactiveProjectile>();
    if (!projectile) {
      // Not a projectile that reacts to the blade: cut it like any slicable.
      if (slicable) SliceObject(other, sliceForceScale, sliceUpDir, first.point, first.normal, _lastMoveDirection);
      return;
    }
    switch (projectile->SwordProjectileType()) {
      case ProjectileType::ReflectBackToAttacker:
        projectile->ReflectBackToOwner(config.m_projectileReflectForce);
        OnCollideWithReflectBackToAttackerObject.Invoke(other);
        break;
      case ProjectileType::Reflectable:
        projectile->Reflect(config.m_projectileReflectForce);
        OnCollideWithReflectableObject.Invoke(other);
        break;
      case ProjectileType::Slicable:
        projectile->DestroySuccess();
        // A projectile authored without a Slicable has nothing to be cut as; it only goes.
        if (slicable) SliceObject(other, sliceForceScale, sliceUpDir, first.point, first.normal, _lastMoveDirection);
        break;
    }
    return;
  }

  if (!slicable) return;
  if (WearsDown(health, weapon)) {
    health->TakeDamage(1);
    return;
  }
  SliceObject(other, sliceForceScale, sliceUpDir, first.point, first.normal, _lastMoveDirection);
}

void SwordCollisionHandler::PlaySliceFeedback() {
  const data::GameConfig& config = CombatServices::Config();
  const auto now = static_cast<float>(engine::time::Time::unscaledTime());
  if (now - _timeLastSliceSound > config.m_sliceSoundDelay) {
    _timeLastSliceSound = now;
    CombatServices::Vibrate(config.m_vibrationSlice);
    CombatServices::PlaySound(kSliceSound);
  }
}

void SwordCollisionHandler::SliceObject(GameObject& objToSlice, float sliceForceScale, const glm::vec3& sliceUpDir,
                                        const glm::vec3& contactPos, const glm::vec3& contactNormal,
                                        const glm::vec3& swingDir) {
  const data::GameConfig& config = CombatServices::Config();
  Slicable* slicable = objToSlice.GetComponent<Slicable>();
  const auto currentTime = static_cast<float>(engine::time::Time::unscaledTime());

  if (slicable) {
    const float delay = slicable->m_sliceDelayOverride > 0.0f ? slicable->m_sliceDelayOverride : config.m_sliceDelay;
    if (slicable->timeLastSlice() != 0.0f && currentTime - slicable->timeLastSlice() < delay) return;
  }
  if (objToSlice.destroyMarked()) return;  // cut already this frame (two contacts of one swing)

  if (slicable) slicable->Slice();
  // The object goes at the end of the frame on every path below; it is marked only on the way out,
  // because a marked object no longer shows its parts to the lookups here.
  struct DestroyOnExit {
    engine::scene::World& world;
    GameObject& object;
    ~DestroyOnExit() { world.Destroy(&object); }
  } destroyOnExit{world(), objToSlice};

  engine::render::MeshRenderer* renderer = FindRenderer(objToSlice);
  if (!renderer) {
    Log::Error(engine::core::Format("SwordCollisionHandler: SliceObject: Cannot slice. Failed to get Renderer of '{0}'",
                                    objToSlice.name()));
    return;
  }

  PlaySliceFeedback();

  engine::render::MaterialPtr crossSection =
      slicable && slicable->m_crossSectionMaterial ? slicable->m_crossSectionMaterial
                                                   : CrossSectionMaterial(config.m_sliceCrossSectionMaterial);
  if (!crossSection && !renderer->materials.empty()) crossSection = renderer->materials.front();

  // An animated enemy is cut in the pose it shows, not its authored one.
  ObjectSlicer::BakePose(objToSlice);
  std::optional<ObjectSlicedHull> hull = ObjectSlicer::Slice(objToSlice, contactPos, sliceUpDir, crossSection);
  for (const glm::vec3& normal : kFallbackNormals) {
    if (hull) break;
    hull = ObjectSlicer::Slice(objToSlice, contactPos, normal, crossSection);
  }

  if (slicable) OnSliceObject.Invoke(*slicable);

  if (!hull) {
    Log::Warning(engine::core::Format("SwordCollisionHandler: SliceObject: Failed to slice '{0}'", objToSlice.name()));
    return;
  }

  const glm::vec3 swingForce = glm::dot(swingDir, swingDir) > 0.01f
                                   ? glm::normalize(swingDir) * config.m_sliceForceDirectional
                                   : glm::vec3(0.0f);
  const glm::vec3 force = glm::vec3(-contactNormal.z, 0.0f, contactNormal.x) * sliceForceScale;
  const int layer = engine::scene::Layers::NameToLayer(kSlicedPartLayer);

  if (GameObject* lower = hull->CreateLower()) SetupSlicedPart(*lower, layer, force, currentTime, swingForce, slicable);
  if (GameObject* upper = hull->CreateUpper()) SetupSlicedPart(*upper, layer, -force, currentTime, swingForce, slicable);

  if (slicable && !slicable->m_particle.empty()) {
    CombatServices::Spawn(world(), slicable->m_particle, contactPos, nullptr, "SwordCollisionHandler: SliceObject");
  }
}

void SwordCollisionHandler::SetupSlicedPart(GameObject& partObj, int layer, const glm::vec3& force, float currentTime,
                                            const glm::vec3& swingForce, const Slicable* original) {
  const data::GameConfig& config = CombatServices::Config();
  if (layer >= 0) partObj.SetLayer(layer);
  if (GameObject* level = CombatServices::LevelRoot()) partObj.transform().SetParent(&level->transform(), true);

  auto* collider = partObj.AddComponent<engine::physics::MeshCollider>();
  collider->SetConvex(true);
  if (auto* filter = partObj.GetComponent<engine::render::MeshFilter>()) collider->SetMesh(filter->mesh);
  auto* body = partObj.AddComponent<engine::physics::Rigidbody>();

  body->AddForce(force + kWorldForward * config.m_sliceForceForward + kWorldUp * config.m_sliceForceUp + swingForce,
                 ForceMode::Impulse);
  body->AddTorque(engine::core::Random::InsideUnitSphere() * config.m_sliceTorque, ForceMode::Impulse);
  collider->SetMaterial(SlicedSurface(config.m_ph_sliced));

  auto* slicable = partObj.AddComponent<Slicable>();
  slicable->SetTimeLastSlice(currentTime);
  if (original) {
    slicable->m_particle = original->m_particle;
    slicable->m_crossSectionMaterial = original->m_crossSectionMaterial;
    slicable->m_sliceForceOverride = original->m_sliceForceOverride;
  }
  slicable->SetIsSlicedPart(true);
  slicable->StartDestroy(config.m_slicableDestroyDelay);
}

}  // namespace game::combat
