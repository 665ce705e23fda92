#pragma once
// A trigger volume in a level where a held slow motion is released: while the player stands inside,
// the level state machine calls TimeScaleManager::StopSlowMotion every frame.
//
// Only the player counts. Enemies, their weapons, projectiles and cut halves pass through without
// effect, and one of the player's colliders leaving does not forget a player whose other colliders are
// still inside. Which object a collider belongs to as "the player" is decided by a lookup: by default
// a collider whose collision layer is "Player" (its own object's layer, or its rigidbody's object's for
// a solid collider of a body), and the player is that object. Once a Player component exists, the game
// installs a lookup that finds it instead (SetPlayerLookup).
#include <functional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::flow {

class NoSlowMotionZone : public engine::scene::Component {
 public:
  // The player object that `collider` belongs to, or null when it is not the player's.
  using PlayerLookup = std::function<engine::scene::GameObject*(engine::physics::Collider& collider)>;
  // Replaces the lookup for every zone; an empty function restores the "Player" layer rule.
  static void SetPlayerLookup(PlayerLookup lookup);
  // The "Player" layer rule.
  static engine::scene::GameObject* PlayerByLayer(engine::physics::Collider& collider);

  // The player currently inside, or null.
  engine::scene::GameObject* Player() const;
  // Whether `player` stands inside any enabled zone (what the level state machine asks each frame).
  static bool IsInsideAnyZone(const engine::scene::GameObject* player);

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;
  void OnTriggerExit(engine::physics::Collider& other) override;

 private:
  void Forget();

  engine::scene::Ref<engine::scene::GameObject> _player;
  std::vector<engine::scene::Ref<engine::physics::Collider>> _playerColliders;  // the player's, inside
};

}  // namespace game::flow
