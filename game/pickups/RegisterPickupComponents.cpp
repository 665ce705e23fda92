/*
 * Binds the type names used in content to the pick-up component classes, which has to happen
 * before a template that names one of them is loaded.
 */
#include "game/pickups/RegisterPickupComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/pickups/ActivateObjectTrigger.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/DroppedObject.h"

namespace game::pickups {

void RegisterPickupComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<Collectable>("Collectable");
  ComponentRegistry::Register<DroppedObject>("DroppedObject");
  ComponentRegistry::Register<ActivateObjectTrigger>("ActivateObjectTrigger");
}

}  // namespace game::pickups
