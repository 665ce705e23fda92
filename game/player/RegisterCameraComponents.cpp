/*
 * Ties the two camera component types to the string keys that templates look them up by, so keys
 * must match content.
 */
#include "game/player/RegisterCameraComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/player/EgoCamera.h"
#include "game/player/SmoothLookAt.h"

namespace game::player {

void RegisterCameraComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<EgoCamera>("EgoCamera");
  ComponentRegistry::Register<SmoothLookAt>("SmoothLookAt");
}

}  // namespace game::player
