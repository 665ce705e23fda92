#pragma once
// Makes the combat components known to templates by type name: "Sword", "SwordInputEnabler",
// "SwordCollisionHandler", "SwordColliderScaler", "Slicable", "HealthComponent" and "Protector", and
// tells the sword how to find its blade's collision handler. Safe to call again; call once at
// start-up, before content is instantiated.
namespace game::combat {

void RegisterSwordComponents();

}  // namespace game::combat
