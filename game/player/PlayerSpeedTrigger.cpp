/*
 * Sets the speed of a player whose collider enters the volume, and puts the default back on exit
 * unless told to keep it. Entry remembers the player; exit acts on that remembered player, not on
 * the collider that left. Destruction asks the lookup shared by all triggers, and turns to the
 * remembered player only when no lookup is set.
 */
#include "game/player/PlayerSpeedTrigger.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace game::player {

namespace {

PlayerSpeedTrigger::PlayerLookup& CurrentPlayerLookup() {
  static PlayerSpeedTrigger::PlayerLookup lookup;
  return lookup;
}

}  // namespace

void PlayerSpeedTrigger::SetCurrentPlayerLookup(PlayerLookup lookup) { CurrentPlayerLookup() = std::move(lookup); }

bool PlayerSpeedTrigger::IsOnPlayerLayer(const engine::physics::Collider& other) {
  const int playerLayer = engine::scene::Layers::NameToLayer("Player");
  if (playerLayer < 0) {
    if (!_warnedNoLayer) {
      engine::core::Log::Warning("PlayerSpeedTrigger: trigger: there is no \"Player\" physics layer; " +
                                 gameObject().name() + " ignores everything");
      // Kept per trigger, so a missing layer is logged once and not on every contact.
      _warnedNoLayer = true;
    }
    return false;
  }
  return other.gameObject().layer() == playerLayer;
}

void PlayerSpeedTrigger::OnTriggerEnter(engine::physics::Collider& other) {
  if (!IsOnPlayerLayer(other)) return;
  auto* player = other.gameObject().GetComponentInParent<IPlayerSpeedControl>();
  if (!player) {
    engine::core::Log::Warning("PlayerSpeedTrigger: OnTriggerEnter: " + other.gameObject().name() +
                               " is on the Player layer but has no player component");
    return;
  }
  if (!player->IsAlive()) return;
  player->SetSpeed(m_speed);
  // The interface is not a Component, so this cast crosses to the component side, which a Ref can
  // hold; RememberedPlayer casts back.
  _player = dynamic_cast<engine::scene::Component*>(player);
}

void PlayerSpeedTrigger::OnTriggerExit(engine::physics::Collider& other) {
  if (!IsOnPlayerLayer(other) || m_keepSpeedOnExit) return;
  IPlayerSpeedControl* player = RememberedPlayer();
  if (player && player->IsAlive()) player->SetSpeed(player->GetDefaultSpeed());
}

void PlayerSpeedTrigger::OnDestroy() {
  const PlayerLookup& lookup = CurrentPlayerLookup();
  // A lookup that answers null is final: the remembered player is not tried then.
  IPlayerSpeedControl* player = lookup ? lookup() : RememberedPlayer();
  // When the level goes, the player usually goes with it; its parts may already be half removed.
  if (auto* component = dynamic_cast<engine::scene::Component*>(player);
      component && component->gameObject().destroyMarked()) {
    return;
  }
  // Runs even if the player never entered here, so it may only raise the speed: with a default of
  // 6, -4 becomes 6 and 9 stays 9.
  if (player) player->SetToDefaultSpeedOrGreater();
}

IPlayerSpeedControl* PlayerSpeedTrigger::RememberedPlayer() const {
  return dynamic_cast<IPlayerSpeedControl*>(_player.Get());
}

}  // namespace game::player
