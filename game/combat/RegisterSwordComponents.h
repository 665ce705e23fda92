#pragma once
// Makes the sword's components known to templates by type name: "Sword" and "SwordInputEnabler".
// Safe to call again; call once at start-up, before content is instantiated.
namespace game::combat {

void RegisterSwordComponents();

}  // namespace game::combat
