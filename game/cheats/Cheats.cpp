/*
 * The testers' cheats look up the game's managers at the time of the call and keep none of them,
 * so the table of menu paths and functions stays usable while games and levels come and go.
 */
#include "game/cheats/Cheats.h"

#ifdef HEWN_DEV_BUILD
#include "engine/core/Log.h"
#include "game/ads/AppLovinManager.h"
#include "game/cheats/LevelCheatPanel.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"

namespace game::cheats {

using engine::core::Log;

void Cheats::ShowMaxDebugger() { ads::AppLovinManager::ShowDebugger(); }

void Cheats::DisableHud() { Log::Error("Test Cheat action!"); }

void Cheats::Add1000Coins() {
  // The manager is tested before its static accessor is used; a null from the accessor is a
  // separate case.
  if (!flow::GameManager::Instance()) return;
  if (data::SaveDataManager* save = flow::GameManager::SaveDataManager()) save->AddCoins(1000, 0.0f);
}

void Cheats::RestartLevel() {
  if (flow::GameManager* manager = flow::GameManager::Instance()) manager->RestartLevel();
}

void Cheats::ForceLevelWin() {
  if (flow::LevelManager* level = flow::LevelManager::Instance()) level->ForceCompleteLevelWin();
}

void Cheats::ShowLevelCheatPanel() {
  ui::UIManager* manager = ui::UIManager::Instance();
  if (!manager) return;
  // The panel sits on an inactive object until it is shown, so this search has to reach inactive
  // children too.
  if (LevelCheatPanel* panel = manager->gameObject().GetComponentInChildren<LevelCheatPanel>(true)) {
    panel->Show();
  } else {
    Log::Warning("Cheats: ShowLevelCheatPanel: the UI canvas has no level cheat panel");
  }
}

void Cheats::UnlockAll() {
  if (!flow::GameManager::Instance()) return;
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  if (!save) return;
  save->UnlockAll();
  // Saved straight away, so the unlocks do not wait for a save elsewhere.
  save->Save();
}

const std::vector<GameMenuCheatItem>& Cheats::Items() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<GameMenuCheatItem> items = {
      {"Menu/Debug/Max Debugger", &Cheats::ShowMaxDebugger},
      {"Menu/Test", &Cheats::DisableHud},
      {"Menu/Game/Add1000Coins", &Cheats::Add1000Coins},
      {"Menu/Game/RestartLevel", &Cheats::RestartLevel},
      {"Menu/Game/ForceLevelWin", &Cheats::ForceLevelWin},
      {"Menu/Game/ShowLevelCheatPanel", &Cheats::ShowLevelCheatPanel},
      {"Menu/Game/UnlockAll", &Cheats::UnlockAll},
  };
  return items;
}

}  // namespace game::cheats
#endif
