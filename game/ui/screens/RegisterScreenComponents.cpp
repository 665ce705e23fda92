#include "game/ui/screens/RegisterScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/screens/AnimationTutorialOnTimer.h"
#include "game/ui/screens/CurrentLevelLabel.h"
#include "game/ui/screens/GameWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoadingPanel.h"
#include "game/ui/screens/LobbyTutorialsHandler.h"
#include "game/ui/screens/LobbyWindow.h"
#include "game/ui/screens/LocationLevelsBar.h"
#include "game/ui/screens/NoInternetLabel.h"
#include "game/ui/screens/UIHitFeedback.h"
#include "game/ui/screens/end/RegisterEndScreenComponents.h"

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
  end::RegisterEndScreenComponents();
}

}  // namespace game::ui::screens
