#pragma once
namespace game::pickups {

// Lets level templates name "Collectable".
void RegisterPickupComponents();

}  // namespace game::pickups
