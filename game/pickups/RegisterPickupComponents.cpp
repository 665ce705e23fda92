#include "game/pickups/RegisterPickupComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/pickups/Collectable.h"

namespace game::pickups {

void RegisterPickupComponents() { engine::content::ComponentRegistry::Register<Collectable>("Collectable"); }

}  // namespace game::pickups
