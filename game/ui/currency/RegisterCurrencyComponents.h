#pragma once
namespace game::ui::currency {

// Registers the currency displays, flyers and counters with the component registry, for templates.
void RegisterCurrencyComponents();

}  // namespace game::ui::currency
