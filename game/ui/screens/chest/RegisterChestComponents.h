#pragma once
// The chest room's and the reward window's component types, for templates and validation.
namespace game::ui::screens {

void RegisterChestComponents();

}  // namespace game::ui::screens
