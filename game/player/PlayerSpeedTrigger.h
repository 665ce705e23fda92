#pragma once
// A trigger volume in a level that imposes a path speed on the player while it passes (negative
// pushes the player back). Needs a trigger collider on the same object, on a layer that touches
// "Player" (the shipped matrix: "Default"). Only colliders on the physics layer "Player" count, and
// the player is the IPlayerSpeedControl component on that collider's object or a parent of it.
//
//   { "type": "PlayerSpeedTrigger", "m_speed": -4, "m_keepSpeedOnExit": false }
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game::player {

// What a speed trigger needs of the player; the Player component implements it with its speed
// helpers (which already do nothing for a dead player).
class IPlayerSpeedControl {
 public:
  virtual ~IPlayerSpeedControl() = default;
  virtual bool IsAlive() const = 0;
  virtual void SetSpeed(float speed) = 0;
  virtual float GetDefaultSpeed() const = 0;
  // Path speed = max(current speed, default speed).
  virtual void SetToDefaultSpeedOrGreater() = 0;
};

class PlayerSpeedTrigger : public engine::scene::Component {
 public:
  float m_speed = 0.0f;           // world units per second imposed on entry; negative pushes back
  bool m_keepSpeedOnExit = true;  // false: the default speed comes back when the player leaves

  // The current level's player, or null when there is no level or no player. A trigger that goes
  // away (usually with its level) hands that player back at least its default speed, so a push
  // never outlives its volume. The game manager sets it; without it the trigger falls back to the
  // player it last saw, if that one is still there.
  using PlayerLookup = std::function<IPlayerSpeedControl*()>;
  static void SetCurrentPlayerLookup(PlayerLookup lookup);

  void OnTriggerEnter(engine::physics::Collider& other) override;
  void OnTriggerExit(engine::physics::Collider& other) override;
  void OnDestroy() override;

  // The player that entered last, while it exists.
  IPlayerSpeedControl* RememberedPlayer() const;

  template <class V>
  void Reflect(V& v) {
    v("m_speed", m_speed);
    v("m_keepSpeedOnExit", m_keepSpeedOnExit);
  }

 private:
  bool IsOnPlayerLayer(const engine::physics::Collider& other);

  engine::scene::Ref<engine::scene::Component> _player;
  bool _warnedNoLayer = false;
};

}  // namespace game::player
