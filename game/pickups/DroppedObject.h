#pragma once
// A coin that bursts out of a dying enemy in a bonus level, or out of a breakable collectable: it
// gets a kick and a spin, lies for m_timeToCollect (plus its place in the burst) real seconds, then
// flies to the player's projectile target, m_collectSpeed units a frame, and gives m_coinAmount
// coins when it arrives. Its body must be on the template's root.
//
//   { "type": "DroppedObject", "m_coinAmount": 5, "m_timeToCollect": 1 }
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "game/combat/CombatEvent.h"
#include "game/core/Timer.h"

namespace game::pickups {

class DroppedObject : public engine::scene::Component {
 public:
  // Where drops fly to; without one they ask the game manager's player for its projectile target.
  using TargetQuery = std::function<std::optional<glm::vec3>()>;
  static void SetTargetQuery(TargetQuery query);

  float m_forceScale = 5.0f;
  float m_forwardForceScale = 5.0f;
  float m_torqueScale = 5.0f;
  float m_minYForceDir = 0.2f;
  float m_timeToCollect = 1.0f;  // real seconds before it flies to the player
  float m_collectSpeed = 10.0f;  // units a frame
  float m_epsilon = 0.1f;        // capture distance
  int m_coinAmount = 5;

  // Raised when a drop reaches the player.
  static combat::CombatEvent<>& OnDropCollected();

  // Makes `numObjects` drops from GameConfig::m_droppedObjectsToSpawnOnEnemyDeath around `position`
  // (never below it) under the level; each starts flying m_droppedObjectMoveDelay after the one before.
  static void Spawn(engine::scene::World& world, int numObjects, const glm::vec3& position);
  // Sends a fresh drop off; it starts flying `moveDelay` seconds after its m_timeToCollect.
  void Create(float moveDelay);

  const core::Timer& CollectTimer() const { return m_timerCollect; }

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_forceScale", m_forceScale);
    v("m_forwardForceScale", m_forwardForceScale);
    v("m_torqueScale", m_torqueScale);
    v("m_minYForceDir", m_minYForceDir);
    v("m_timeToCollect", m_timeToCollect);
    v("m_collectSpeed", m_collectSpeed);
    v("m_epsilon", m_epsilon);
    v("m_coinAmount", m_coinAmount);
  }

 private:
  engine::scene::Ref<engine::physics::Rigidbody> m_rigidbody;
  core::Timer m_timerCollect;
  bool collected_ = false;
};

}  // namespace game::pickups
