#pragma once
namespace game::ui::screens {

// Registers the lobby's and the HUD's components with the component registry, for templates.
void RegisterScreenComponents();

}  // namespace game::ui::screens
