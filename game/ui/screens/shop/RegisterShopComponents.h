#pragma once
// The shop's component types, for templates and validation.
namespace game::ui::screens {

void RegisterShopComponents();

}  // namespace game::ui::screens
