/*
 * Flies a projectile, homes it on a target and resolves its contacts and deflections. Create sets
 * direction, side and thrower; each physics step FixedUpdate then steers it straight on, directly
 * at its target, or along a height curve for a guided missile not yet reflected. Reflect and
 * ReflectBackToOwner turn it round and swap its side through ReflectShared, DestroySuccess marks
 * it spent and Fall leaves it to gravity; the last two end the steering. Side and state choose the
 * layer, and HandleContact reads another projectile's layer as it was before the current step
 * changed it.
 */
#include "game/projectiles/Projectile.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/audio/SoundNames.h"
#include "game/combat/CombatServices.h"
#include "game/combat/HealthComponent.h"
#include "game/combat/Protector.h"
#include "game/combat/SwordMath.h"
#include "game/core/components/BasicRotator.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyServices.h"
#include "game/player/Player.h"

namespace game::projectiles {

using engine::core::Log;
using engine::physics::ForceMode;
using engine::scene::GameObject;

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

glm::vec3 NormalizedOrZero(const glm::vec3& v, float minLength) {
  const float length = glm::length(v);
  // A NaN length fails the comparison as well, so it also yields zero.
  return length > minLength ? v / length : glm::vec3(0.0f);
}

// The object while it is in play: null once it is gone or goes at the end of this frame.
GameObject* Live(const engine::scene::Ref<GameObject>& ref) {
  GameObject* object = ref.Get();
  return object && !object->destroyMarked() ? object : nullptr;
}

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Reports an address the current store does not know and empties it, so that Spawn later skips it.
// Without a current store nothing is checked and the address stays.
void CheckAddress(engine::content::JsonReader& reader, const char* key, std::string& address) {
  const engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (address.empty() || !store || store->HasAddress(address)) return;
  reader.Error(reader.path() + "/" + key, "no content with address \"" + address + "\"");
  address.clear();
}

}  // namespace

void Projectile::CheckFields(engine::content::JsonReader& reader) {
  CheckAddress(reader, "m_onSuccessHitObjToSpawn", m_onSuccessHitObjToSpawn);
  CheckAddress(reader, "m_spawnOnReflect", m_spawnOnReflect);
}

void Projectile::Awake() {
  _rigidbody = gameObject().GetComponent<engine::physics::Rigidbody>();
  // Drawn once per projectile, so the aim point does not jitter in flight. The sign of an authored
  // value does not matter: -0.5 and 0.5 both give a range from -0.5 to 0.5.
  if (m_rndTargetOffset != glm::vec3(0.0f)) {
    for (int axis = 0; axis < 3; ++axis) {
      const float range = std::abs(m_rndTargetOffset[axis]);
      _calcRndtargetOffset[axis] = engine::core::Random::Range(-range, range);
    }
  }
}

// --- launch -------------------------------------------------------------------------------------

void Projectile::Create(const ProjectileParam& param, bool isOutlineEnabled) {
  _direction = NormalizedOrZero(param.direction, kMinDirectionLength);
  _isPlayer = param.isPlayer;
  _owner = param.owner;
  // Where the arc's share of the way is measured from until the thrower is seen in flight.
  GameObject* owner = Live(_owner);
  _lastOwnerPos = owner ? owner->transform().position() : transform().position();
  // Has to follow the assignment of _isPlayer, which decides the layer.
  UpdateLayer();

  engine::physics::Rigidbody* body = _rigidbody.Get();
  // Only a free, unguided body is pushed off; the others are moved step by step in FixedUpdate.
  // VelocityChange ignores mass, so m_speed is the speed gained whatever the body weighs.
  if (body && !body->isKinematic() && !m_guidedMissile) body->AddForce(_direction * m_speed, ForceMode::VelocityChange);
  // Gives FlightDirection an answer even if something is hit before the first physics step.
  flight_ = _direction;
  SetRotation(_direction);
  if (body) body->AddRelativeTorque(m_startTorque, ForceMode::Force);
  for (auto* renderer : gameObject().GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
    renderer->outlineEnabled = isOutlineEnabled;
  }
}

// --- flight -------------------------------------------------------------------------------------

void Projectile::FixedUpdate() {
  // Spent or falling: the physics engine has it now.
  if (_destroyed || falling_) return;
  engine::physics::Rigidbody* body = _rigidbody.Get();
  // True when this code has to move the projectile itself; a free body is carried by its own
  // velocity.
  const bool driven = !body || body->isKinematic();
  const float step = engine::time::Time::fixedDeltaTime();

  // An enemy's guided missile finds the player by itself. The height at that moment becomes the
  // base to which the curve is added. A reflected one is left out, or it would turn on the player
  // again.
  if (m_guidedMissile && !_isPlayer && !_isReflected && !Live(_targetObj)) {
    if (player::Player* player = enemies::EnemyServices::Player()) {
      _targetObj = &player->gameObject();
      _startHeight = transform().position().y;
    }
  }
  // Tested before the straight flight below, which would otherwise carry it on along its old
  // direction.
  if (_isReflected && m_type == ProjectileType::ReflectBackToAttacker && !Live(_targetObj)) {
    DestroySuccess();  // its thrower died while it flew back
    return;
  }

  const glm::vec3 position = transform().position();
  if (!Live(_targetObj)) {
    if (driven) {
      MoveTo(position + _direction * m_speed * step);
      flight_ = _direction;
      SetRotation(_direction);
    }
    return;
  }

  // Kept up to date while the thrower lives, so the arc still has a starting point after the
  // thrower is gone.
  if (GameObject* owner = Live(_owner)) _lastOwnerPos = owner->transform().position();
  const glm::vec3 aim = m_guidedMissile ? GetThrowtargetPos() : GetTargetPos();
  const glm::vec3 d = aim - position;
  // Leaving here also keeps a zero d from being normalised into NaN. A guided missile stays where
  // it is, any other snaps onto the aim point.
  if (glm::dot(d, d) <= kArrivedDistanceSq) {
    if (m_guidedMissile) return;
    MoveTo(aim);
    SetRotation(d);
    return;
  }
  const glm::vec3 u = glm::normalize(d);

  // A reflected guided missile flies straight too; the curve only shapes the throw.
  if (!m_guidedMissile || _isReflected) {
    const glm::vec3 velocity = u * m_speed;
    if (driven) {
      MoveTo(position + velocity * step);
    } else {
      body->SetVelocity(velocity);
    }
    flight_ = u;
    SetRotation(velocity);
    return;
  }

  // The arc: the share of the way covered over the ground gives the height above the launch.
  const float whole = HorizontalDistance(_lastOwnerPos, aim);
  // The negated test also takes this way out when the distance is NaN, before it is used as a
  // divisor.
  if (!(whole > kMinArcDistance)) {
    // Thrown from right above or below its aim: no way over the ground to share out, so it finishes
    // straight at the aim point.
    MoveTo(position + u * m_speed * step);
    // Marks the way as fully covered: should the aim later move off sideways, any share below 1
    // leads to Fall instead of starting the arc afresh.
    _oldX = 1.0f;
    flight_ = u;
    SetRotation(u);
    return;
  }
  // With 10 units from thrower to aim and 4 still to go, t is 0.6. Being farther away than the
  // whole is clamped to t = 0.
  const float t = 1.0f - std::min(HorizontalDistance(position, aim) / whole, 1.0f);
  // The share may only grow. If it was 0.6 and the aim moves so that it is now 0.55, the
  // projectile gives up and falls.
  if (t >= _oldX) {
    const float height = m_guidedMissileCurve.empty() ? 0.0f : m_guidedMissileCurve.Evaluate(t);
    // Height comes from the curve alone, not from u.y: a launch height of 1 and a curve value of
    // 1.5 put it at 2.5. An empty curve keeps it at launch height.
    MoveTo({position.x + u.x * m_speed * step, _startHeight + height, position.z + u.z * m_speed * step});
    _oldX = t;
    flight_ = u;
  } else {
    Fall();  // the target went past it
  }
  SetRotation(u);
}

glm::vec3 Projectile::GetTargetPos() const {
  GameObject* target = _targetObj.Get();
  // Aiming at its own position makes the distance zero, which FixedUpdate treats as arrived.
  if (!target) return transform().position();
  if (const auto* player = target->GetComponent<player::Player>()) return player->ProjectileTargetPosition();
  if (const auto* enemy = target->GetComponent<enemies::Enemy>()) return enemy->GetProjectileTargetPos();
  return target->transform().position();
}

glm::vec3 Projectile::GetThrowtargetPos() const {
  GameObject* target = _targetObj.Get();
  if (!target) return transform().position();
  if (const auto* player = target->GetComponent<player::Player>()) {
    // Only a throw at the player is scattered; guided aim at an enemy or another object is exact.
    return player->ThrowTargetPosition() + _calcRndtargetOffset;
  }
  if (const auto* enemy = target->GetComponent<enemies::Enemy>()) return enemy->GetProjectileTargetPos();
  return target->transform().position();
}

// Tries the free body's velocity, then the last steered direction, then the launch direction, and
// finally the way it faces. Each is used only if it is not zero, so a stopped projectile can still
// be turned back.
glm::vec3 Projectile::FlightDirection() const {
  if (const engine::physics::Rigidbody* body = _rigidbody.Get(); body && !body->isKinematic()) {
    const glm::vec3 velocity = NormalizedOrZero(body->velocity(), kMinDirectionLength);
    if (velocity != glm::vec3(0.0f)) return velocity;
  }
  if (flight_ != glm::vec3(0.0f)) return flight_;
  if (_direction != glm::vec3(0.0f)) return _direction;
  return transform().forward();
}

void Projectile::SetRotation(const glm::vec3& direction) {
  if (!m_updateRotation) return;
  const glm::quat rotation = combat::SwordMath::LookRotation(direction, kWorldUp, transform().rotation());
  // A free body is written through the physics engine, which holds its pose; a kinematic or
  // missing one through the transform. MoveTo makes the same choice.
  if (engine::physics::Rigidbody* body = _rigidbody.Get(); body && !body->isKinematic()) {
    body->SetRotation(rotation);
  } else {
    transform().SetRotation(rotation);
  }
}

void Projectile::MoveTo(const glm::vec3& position) {
  if (engine::physics::Rigidbody* body = _rigidbody.Get(); body && !body->isKinematic()) {
    body->SetPosition(position);
  } else {
    transform().SetPosition(position);
  }
}

void Projectile::Fall() {
  // Stops FixedUpdate from steering, which would fight gravity.
  falling_ = true;
  if (engine::physics::Rigidbody* body = _rigidbody.Get()) {
    body->SetUseGravity(true);
    // A kinematic body would hang where it is: it drops as a free body.
    if (body->isKinematic()) body->SetIsKinematic(false);
  }
  // The spinner would go on turning the object while physics tumbles it.
  if (auto* spin = gameObject().GetComponentInChildren<core::BasicRotator>()) world().Destroy(spin);
}

// --- the blade, success and reflection ----------------------------------------------------------

void Projectile::DestroySuccess() {
  // One hit can report several contacts; only the first plays the sound and schedules the removal.
  if (_destroyed) return;
  _destroyed = true;
  // Lets HandleContact still accept contacts from this same step and refuse later ones.
  destroyedStep_ = PhysicsStep();
  // The object outlives the hit by at least kLeastLinger, even with a configured delay of 0.
  world().Destroy(&gameObject(), std::max(combat::CombatServices::Config().m_projectileDestroyDelay, kLeastLinger));
  combat::CombatServices::PlaySound(audio::SoundNames::projectile_hit_success);
  // Comes after _destroyed is set, since that flag selects the spent layer.
  UpdateLayer();
}

combat::CombatEvent<Projectile&>& Projectile::OnAnyProjectileDeflected() {
  // A function-local static: one event shared by all projectiles, built on first use.
  static combat::CombatEvent<Projectile&> event;
  return event;
}

combat::CombatEvent<Projectile&>& Projectile::OnAnyProjectileReturned() {
  static combat::CombatEvent<Projectile&> event;
  return event;
}

void Projectile::Reflect(float forceScale) {
  if (_destroyed) return;
  // Back along the way it came, whatever it was flying at: a target it homed on is forgotten, or it
  // would turn round at once.
  const glm::vec3 back = -FlightDirection();
  // FixedUpdate moves a kinematic or bodiless projectile along _direction at m_speed, so this line
  // alone turns it round; forceScale affects only free bodies.
  _direction = back;
  _targetObj = nullptr;
  if (engine::physics::Rigidbody* body = _rigidbody.Get(); body && !body->isKinematic()) {
    // forceScale is a minimum speed here: a body arriving at 6 with a scale of 10 leaves at 10,
    // one arriving at 12 keeps 12.
    const float speed = std::max(glm::length(body->velocity()), forceScale);
    body->SetVelocity(back * speed);
  }
  flight_ = back;
  SetRotation(back);
  ReflectShared();
  OnAnyProjectileDeflected().Invoke(*this);
}

void Projectile::ReflectBackToOwner(float forceScale) {
  // A projectile goes back once; repeated contacts while it returns must not raise m_speed again.
  if (_isReflected || _destroyed) return;
  GameObject* owner = Live(_owner);
  // With no thrower left to fly to, the deflection counts as a plain success.
  if (!owner) {
    DestroySuccess();
    return;
  }
  _targetObj = owner;
  _owner = nullptr;
  Log::Info("Projectile: ReflectBackToOwner: " + gameObject().name() + " flies back to " + owner->name());
  // Here the scale is a gain on top: speed 8 with 0.5 becomes 12.
  m_speed *= 1.0f + forceScale;
  if (engine::physics::Rigidbody* body = _rigidbody.Get()) {
    // Kinematic from now on, so FixedUpdate alone steers it home and neither its old velocity nor
    // gravity interferes.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
  ReflectShared();
  // Raised last, so listeners already see the new side, layer and target.
  OnAnyProjectileReturned().Invoke(*this);
}

void Projectile::ReflectShared() {
  // Both flags must change before UpdateLayer, which reads them.
  _isReflected = true;
  _isPlayer = !_isPlayer;
  UpdateLayer();
  combat::CombatServices::PlaySound(audio::SoundNames::projectile_reflect);
  Spawn(m_spawnOnReflect, "Projectile: Reflect");
}

void Projectile::UpdateLayer() {
  // The first match wins: spent beats reflected, and reflected beats either side.
  const char* name = _destroyed ? kSpentLayer : _isReflected ? kReflectedLayer : _isPlayer ? kPlayerLayer : kEnemyLayer;
  const int layer = engine::scene::Layers::NameToLayer(name);
  if (layer < 0) {
    Log::Warning(std::string("Projectile: SetLayer: no layer \"") + name + "\"; " + gameObject().name() +
                 " keeps its layer");
    return;
  }
  // Only the first change in a step saves the old layer. If a projectile is reflected and then
  // spent in one step, layerBefore_ still holds the layer it had before both.
  if (const int64_t step = PhysicsStep(); step != layerChangedStep_) {
    layerChangedStep_ = step;
    layerBefore_ = gameObject().layer();
  }
  // The colliders' objects carry the layer the others read.
  gameObject().SetLayer(layer);
  for (auto* collider : gameObject().GetComponentsInChildren<engine::physics::Collider>(true)) {
    collider->gameObject().SetLayer(layer);
  }
}

void Projectile::Spawn(const std::string& address, const char* who) const {
  if (address.empty()) return;
  GameObject* spawned =
      combat::CombatServices::Spawn(world(), address, transform().position(), combat::CombatServices::LevelRoot(), who);
  // Identity rotation: the spawned object stands upright however the projectile was turned.
  if (spawned) spawned->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Both sides of a hit are told one after the other, and the first may already have changed its
// layer. During that step the earlier layer is returned, so the outcome does not depend on the
// order.
int Projectile::ContactLayer() const {
  return layerChangedStep_ == PhysicsStep() ? layerBefore_ : gameObject().layer();
}

int64_t Projectile::PhysicsStep() const {
  const engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::For(world());
  return physics ? physics->stepCount() : -1;
}

// --- contacts -----------------------------------------------------------------------------------

void Projectile::OnCollisionEnter(const engine::physics::Collision& collision) {
  if (!collision.gameObject) return;
  // Without contact points, the projectile's own position and the reverse of its flight stand in.
  const glm::vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
  const glm::vec3 normal = collision.contacts.empty() ? -FlightDirection() : collision.contacts.front().normal;
  HandleContact(*collision.gameObject, point, normal);
}

void Projectile::OnTriggerEnter(engine::physics::Collider& other) {
  // Shields are often triggers, so that the player's body passes them; the projectile still meets
  // them. Other triggers (an enemy's hit zone, pick-ups) deal with projectiles themselves.
  GameObject& object = other.gameObject();
  if (engine::scene::Layers::LayerToName(object.layer()) != "Protector") return;
  const engine::mesh::Bounds bounds = other.bounds();
  // A trigger reports no contact point, so the nearest point of its bounds is used: x = 3 against
  // bounds from 0 to 2 gives 2.
  const glm::vec3 point = glm::clamp(transform().position(), bounds.min(), bounds.max());
  HandleContact(object, point, -FlightDirection());
}

void Projectile::HandleContact(GameObject& other, const glm::vec3& point, const glm::vec3& normal) {
  // Spent: only the contacts of the step that spent it still count (both sides of that hit).
  if (_destroyed && destroyedStep_ != PhysicsStep()) return;
  // Noted before the branches, because a deflection during the handling flips _isPlayer.
  const bool wasPlayer = _isPlayer;
  // Another projectile is taken as it was when the two met, whichever of them heard of it first.
  const auto* otherProjectile = other.GetComponentInParent<Projectile>();
  const std::string layer =
      engine::scene::Layers::LayerToName(otherProjectile ? otherProjectile->ContactLayer() : other.layer());
  if (layer == "Player") {
    Spawn(m_onSuccessHitObjToSpawn, "Projectile: OnCollisionEnter");
    transform().SetLocalScale(glm::vec3(kHitScale));
  } else if (layer == "Enemy") {
    Spawn(m_onSuccessHitObjToSpawn, "Projectile: OnCollisionEnter");
  } else if (layer == kEnemyLayer || layer == kPlayerLayer) {
    // When projectiles meet, an enemy's flies back to its thrower and returns before the Fall
    // below, while the player's is spent.
    if (!_isPlayer) {
      ReflectBackToOwner(combat::CombatServices::Config().m_projectileReflectForce);
      return;
    }
    DestroySuccess();
  } else if (layer == "Protector") {
    if (auto* protector = other.GetComponent<combat::Protector>()) protector->HandleCollision(gameObject(), point);
    auto* health = other.GetComponent<combat::HealthComponent>();
    // A shield with at least 2 health absorbs the hit for 1. At 1 or less, or without a
    // HealthComponent, the hit goes through to the enemy carrying it.
    if (health && health->Health >= 2) {
      health->TakeDamage(1);
    } else if (auto* enemy = other.GetComponentInParent<enemies::Enemy>()) {
      enemy->TakeDamageAndSliceOnDeath(transform().up(), point, normal);
    }
    DestroySuccess();
  }
  // Whatever the player's projectile touched, unnamed layers included, it drops afterwards; an
  // enemy's flies on unless a branch ended it.
  if (wasPlayer) Fall();
}

}  // namespace game::projectiles
