/*
 * Registers the cheat components by type name and creates the menu and the level panel, in
 * development builds only. Both functions exist in every build, so callers need no HEWN_DEV_BUILD
 * check of their own.
 */
#include "game/cheats/RegisterCheatComponents.h"

#ifdef HEWN_DEV_BUILD
#include "engine/content/ComponentRegistry.h"
#include "game/cheats/CheatActivator.h"
#include "game/cheats/CheatsMenuController.h"
#include "game/cheats/LevelCheatPanel.h"
#endif

namespace game::cheats {

void RegisterCheatComponents() {
#ifdef HEWN_DEV_BUILD
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<CheatsMenuController>("CheatsMenuController");
  ComponentRegistry::Register<CheatActivator>("CheatActivator");
  ComponentRegistry::Register<LevelCheatPanel>("LevelCheatPanel");
#endif
}

void CreateCheatTools([[maybe_unused]] engine::scene::World& world, [[maybe_unused]] engine::scene::GameObject* parent,
                      [[maybe_unused]] engine::scene::GameObject* uiCanvas) {
#ifdef HEWN_DEV_BUILD
  CheatsMenuController::Create(world, parent);
  // Without a UI canvas the menu is still created, but it has no level panel to show.
  if (uiCanvas) LevelCheatPanel::Create(world, *uiCanvas);
#endif
}

}  // namespace game::cheats
