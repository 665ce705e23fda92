/*
 * Ties each component type of the chest and reward windows to the name that templates use for it.
 */
#include "game/ui/screens/chest/RegisterChestComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/screens/RewardDisplay.h"
#include "game/ui/screens/chest/ChestRoomWindow.h"
#include "game/ui/screens/chest/RewardReceivedWindow.h"
#include "game/ui/screens/chest/UIChestElement.h"

namespace game::ui::screens {

void RegisterChestComponents() {
  using engine::content::ComponentRegistry;
  // These strings must match the "type" values in the templates; renaming a class does not require
  // changing them.
  ComponentRegistry::Register<ChestRoomWindow>("ChestRoomWindow");
  ComponentRegistry::Register<UIChestElement>("UIChestElement");
  ComponentRegistry::Register<RewardReceivedWindow>("RewardReceivedWindow");
  // Registered here too because the chest and the reward window both look for a RewardDisplay
  // component.
  ComponentRegistry::Register<RewardDisplay>("RewardDisplay");
}

}  // namespace game::ui::screens
