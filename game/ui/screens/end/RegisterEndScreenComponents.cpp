#include "game/ui/screens/end/RegisterEndScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/ui/screens/end/BonusWinWindow.h"
#include "game/ui/screens/end/LoseWindow.h"
#include "game/ui/screens/end/NoThanksButton.h"
#include "game/ui/screens/end/WinWindow.h"

namespace game::ui::screens::end {

void RegisterEndScreenComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<WinWindow>("WinWindow");
  ComponentRegistry::Register<BonusWinWindow>("BonusWinWindow");
  ComponentRegistry::Register<LoseWindow>("LoseWindow");
  ComponentRegistry::Register<NoThanksButton>("NoThanksButton");
  // The rewarded button sits in these windows and in others' (chest room, shop): whoever comes first.
  if (!ComponentRegistry::Find("GameRewardedAdButton")) {
    ComponentRegistry::Register<ads::GameRewardedAdButton>("GameRewardedAdButton");
  }
}

}  // namespace game::ui::screens::end
