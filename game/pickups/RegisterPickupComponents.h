#pragma once
namespace game::pickups {

// Lets level templates name "Collectable", "DroppedObject" and "ActivateObjectTrigger".
void RegisterPickupComponents();

}  // namespace game::pickups
