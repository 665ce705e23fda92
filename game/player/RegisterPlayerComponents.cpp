/*
 * Ties the player and its death collider to string keys in the content registry; changing a key
 * breaks templates using it.
 */
#include "game/player/RegisterPlayerComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/player/Player.h"
#include "game/player/PlayerDeathCollider.h"

namespace game::player {

void RegisterPlayerComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<PlayerDeathCollider>("PlayerDeathCollider");
}

}  // namespace game::player
