/*
 * Scatters coins and brings them to the player. Spawn places drops made from random templates and
 * calls Create on each, which throws the body and starts its timer. Update does nothing until that
 * timer has elapsed, then moves the drop towards CurrentTarget every frame and pays the coins on
 * arrival. Physics moves the drop in the first phase and Update sets its position in the second,
 * so the body turns kinematic in between.
 */
#include "game/pickups/DroppedObject.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatServices.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"

namespace game::pickups {

using engine::core::Log;
using engine::core::Random;
using engine::physics::ForceMode;

namespace {

DroppedObject::TargetQuery& TargetHook() {
  static DroppedObject::TargetQuery query;
  return query;
}

// A query that has been set replaces the player lookup entirely, even when it answers with no
// target. An empty result makes the drop wait and ask again next frame.
std::optional<glm::vec3> CurrentTarget() {
  if (TargetHook()) return TargetHook()();
  flow::GameManager* manager = flow::GameManager::Instance();
  player::Player* player = manager ? manager->Player() : nullptr;
  if (!player) return std::nullopt;
  return player->ProjectileTargetPosition();
}

}  // namespace

// Passing an empty function restores the lookup through the game manager.
void DroppedObject::SetTargetQuery(TargetQuery query) { TargetHook() = std::move(query); }

combat::CombatEvent<>& DroppedObject::OnDropCollected() {
  static combat::CombatEvent<> event;
  return event;
}

void DroppedObject::Spawn(engine::scene::World& world, int numObjects, const glm::vec3& position) {
  const data::GameConfig& config = combat::CombatServices::Config();
  const std::vector<std::string>& templates = config.m_droppedObjectsToSpawnOnEnemyDeath;
  if (templates.empty()) {
    if (numObjects > 0) Log::Warning("DroppedObject: Spawn: no templates to drop");
    return;
  }
  engine::scene::GameObject* level = combat::CombatServices::LevelRoot();
  for (int i = 0; i < numObjects; ++i) {
    // The upper bound is exclusive: three templates give an index from 0 to 2. Each drop picks for
    // itself, so templates can repeat within one burst.
    const std::string& address = templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))];
    glm::vec3 offset = Random::InsideUnitSphere() * config.m_dropRadius;
    // Offsets in the lower half of the sphere are flattened: (0.3, -0.4, 0) becomes (0.3, 0, 0).
    if (offset.y < 0.0f) offset.y = 0.0f;
    engine::scene::GameObject* drop =
        combat::CombatServices::Spawn(world, address, position + offset, level, "DroppedObject: Spawn");
    // A failed spawn still uses up its index, so the drops after it keep their own delays and a
    // gap remains in the sequence.
    if (!drop) continue;
    if (auto* dropped = drop->GetComponent<DroppedObject>()) {
      // With a move delay of 0.1, the first three drops wait an extra 0, 0.1 and 0.2 seconds, so
      // they leave one after another.
      dropped->Create(config.m_droppedObjectMoveDelay * static_cast<float>(i));
    } else {
      Log::Warning("DroppedObject: Spawn: " + address + " has no DroppedObject on its root");
    }
  }
}

void DroppedObject::Awake() { m_rigidbody = gameObject().GetComponent<engine::physics::Rigidbody>(); }

void DroppedObject::Create(float moveDelay) {
  // Looked up again in case Create is called before Awake has filled the reference.
  if (!m_rigidbody) m_rigidbody = gameObject().GetComponent<engine::physics::Rigidbody>();
  if (engine::physics::Rigidbody* body = m_rigidbody.Get()) {
    glm::vec3 euler = transform().eulerAngles();
    // Only the heading is random; the other two angles stay as they were.
    euler.y = static_cast<float>(Random::Range(0, 360));
    body->SetRotation(glm::quat(glm::radians(euler)));
    glm::vec3 kick = Random::InsideUnitSphere() * m_forceScale;
    // The limit applies after scaling, so it is an impulse and not a fraction of the direction.
    // With a scale of 5, a y of -0.5 becomes -2.5 and is raised to 0.2.
    if (kick.y < m_minYForceDir) kick.y = m_minYForceDir;
    body->AddForce(kick, ForceMode::Impulse);
    body->AddForce(glm::vec3(0.0f, 0.0f, 1.0f) * m_forwardForceScale, ForceMode::Impulse);
    body->AddTorque(Random::InsideUnitSphere() * m_torqueScale, ForceMode::Impulse);
  } else {
    Log::Warning("DroppedObject: Create: " + gameObject().name() + " has no Rigidbody");
  }
  // Started even without a Rigidbody, so such a drop still flies to the player. The lower bound
  // keeps a negative sum from reaching the timer.
  m_timerCollect.Start(std::max(m_timeToCollect + moveDelay, 0.0f));
}

void DroppedObject::Update() {
  m_timerCollect.UpdateUnscaled();
  // collected_ keeps the coins from being paid twice should Update run again before the destroy
  // takes effect.
  if (!m_timerCollect.Elapsed() || collected_) return;
  const std::optional<glm::vec3> target = CurrentTarget();
  if (!target) return;
  const glm::vec3 position = transform().position();
  const glm::vec3 toTarget = *target - position;
  const float distance = glm::length(toTarget);
  if (distance > m_epsilon) {
    // From here the position is set by hand; a dynamic body would be pulled away by gravity and
    // collisions.
    if (engine::physics::Rigidbody* body = m_rigidbody.Get()) body->SetIsKinematic(true);
    // Never past the target: a step longer than what is left lands on it, so the drop cannot swing
    // back and forth around the player without ever being caught.
    const float step = std::min(m_collectSpeed, distance);
    // From 25 units away at speed 10 the steps are 10, 10 and 5. The next frame measures a
    // distance of 0 and captures the drop.
    transform().SetPosition(position + toTarget / distance * step);
    return;
  }
  collected_ = true;
  // Listeners run before the level receives the coins, so a total read in one does not include
  // this drop yet.
  OnDropCollected().Invoke();
  world().Destroy(&gameObject());
  if (flow::LevelManager* level = flow::LevelManager::Instance()) {
    level->AddCoinsDuringLevel(m_coinAmount, 0.0f);
  } else {
    Log::Warning("DroppedObject: Update: no level to add " + std::to_string(m_coinAmount) + " coins to");
  }
}

}  // namespace game::pickups
