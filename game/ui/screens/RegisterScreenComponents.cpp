/*
 * Ties the type names that screen templates carry to the C++ classes behind them, so that content
 * can create these components by name. One call covers the screens' own components and passes on
 * to the chest, shop and end screens, which have registration functions of their own. Nothing is
 * returned or kept here: the effect lies in the shared ComponentRegistry, so the call has to come
 * before the first template that uses one of these names is built.
 */
#include "game/ui/screens/RegisterScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/ui/screens/AnimationTutorialOnTimer.h"
#include "game/ui/screens/CurrentLevelLabel.h"
#include "game/ui/screens/GameWindow.h"
#include "game/ui/screens/KeepSkinWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoadingPanel.h"
#include "game/ui/screens/LobbyTutorialsHandler.h"
#include "game/ui/screens/LobbyWindow.h"
#include "game/ui/screens/LocationLevelsBar.h"
#include "game/ui/screens/NoInternetLabel.h"
#include "game/ui/screens/UIHitFeedback.h"
#include "game/ui/screens/UILevelSkinIcon.h"
#include "game/ui/screens/UIWeaponOption.h"
#include "game/ui/screens/WeaponSelectionWindow.h"
#include "game/ui/screens/chest/RegisterChestComponents.h"
#include "game/ui/screens/end/RegisterEndScreenComponents.h"
#include "game/ui/screens/shop/RegisterShopComponents.h"

namespace game::ui::screens {

void RegisterScreenComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<LobbyWindow>("LobbyWindow");
  ComponentRegistry::Register<GameWindow>("GameWindow");
  ComponentRegistry::Register<CurrentLevelLabel>("CurrentLevelLabel");
  ComponentRegistry::Register<LevelProgressBar>("LevelProgressBar");
  ComponentRegistry::Register<LocationLevelsBar>("LocationLevelsBar");
  ComponentRegistry::Register<LobbyTutorialsHandler>("LobbyTutorialsHandler");
  ComponentRegistry::Register<AnimationTutorialOnTimer>("AnimationTutorialOnTimer");
  ComponentRegistry::Register<NoInternetLabel>("NoInternetLabel");
  ComponentRegistry::Register<UIHitFeedback>("UIHitFeedback");
  ComponentRegistry::Register<LoadingPanel>("LoadingPanel");
  ComponentRegistry::Register<ads::GameRewardedAdButton>("GameRewardedAdButton");
  // Called without a qualifier because name lookup from this namespace reaches both functions; the
  // end screens' function sits in the namespace end and needs its prefix.
  RegisterChestComponents();
  RegisterShopComponents();
  ComponentRegistry::Register<WeaponSelectionWindow>("WeaponSelectionWindow");
  ComponentRegistry::Register<UIWeaponOption>("UIWeaponOption");
  ComponentRegistry::Register<KeepSkinWindow>("KeepSkinWindow");
  ComponentRegistry::Register<UILevelSkinIcon>("UILevelSkinIcon");
  end::RegisterEndScreenComponents();
}

}  // namespace game::ui::screens
