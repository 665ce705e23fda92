/*
 * Ties the shop's component classes to the type strings that templates name them by, so the
 * strings here must match the "type" values in the template data.
 */
#include "game/ui/screens/shop/RegisterShopComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/screens/shop/HintSkinSelection.h"
#include "game/ui/screens/shop/ShopWindow.h"
#include "game/ui/screens/shop/UISkinElement.h"

namespace game::ui::screens {

void RegisterShopComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<ShopWindow>("ShopWindow");
  ComponentRegistry::Register<UISkinElement>("UISkinElement");
  ComponentRegistry::Register<HintSkinSelection>("HintSkinSelection");
}

}  // namespace game::ui::screens
