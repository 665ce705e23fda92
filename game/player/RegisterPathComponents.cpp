/*
 * Ties the two path component types to string keys in the content registry; changing a key breaks
 * templates that use it.
 */
#include "game/player/RegisterPathComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/player/PlayerSpeedTrigger.h"
#include "game/player/SplineMovement.h"

namespace game::player {

void RegisterPathComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<SplineMovement>("SplineMovement");
  ComponentRegistry::Register<PlayerSpeedTrigger>("PlayerSpeedTrigger");
}

}  // namespace game::player
