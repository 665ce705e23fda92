/*
 * Ties the currency component classes to the type names that templates use, in one call that has
 * to run before such templates are instantiated.
 */
#include "game/ui/currency/RegisterCurrencyComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/currency/CurrencyDisplayManager.h"
#include "game/ui/currency/UICoinDisplay.h"
#include "game/ui/currency/UIFlyerSpawner.h"
#include "game/ui/currency/UIKeyDisplay.h"
#include "game/ui/currency/UIMoveToTarget.h"

namespace game::ui::currency {

void RegisterCurrencyComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<CurrencyDisplayManager>("CurrencyDisplayManager");
  ComponentRegistry::Register<UIFlyerSpawner>("UIFlyerSpawner");
  // UIFlyerSpawnerData::FlyerDuration searches templates for this same name; if the two differ, it
  // falls back to its default flight time.
  ComponentRegistry::Register<UIMoveToTarget>("UIMoveToTarget");
  ComponentRegistry::Register<UICoinDisplay>("UICoinDisplay");
  ComponentRegistry::Register<UIKeyDisplay>("UIKeyDisplay");
}

}  // namespace game::ui::currency
