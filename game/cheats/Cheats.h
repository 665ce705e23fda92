#pragma once
// Development builds only: the testers' cheats, each a static operation listed with its place in the
// cheats menu ("Menu/Game/Add1000Coins": the "Add1000Coins" button under "Menu" then "Game").
// Each one that needs a part of the game (game manager, level, UI manager) does nothing without it.
#ifdef HEWN_DEV_BUILD
#include <functional>
#include <string>
#include <vector>

namespace game::cheats {

struct GameMenuCheatItem {
  std::string MenuItem;  // path, levels separated by "/"
  std::function<void()> Method;
};

class Cheats {
 public:
  static void ShowMaxDebugger();
  static void DisableHud();
  static void Add1000Coins();
  static void RestartLevel();
  static void ForceLevelWin();
  static void ShowLevelCheatPanel();
  static void UnlockAll();

  // Every cheat with its menu path, in the order the menu lists them.
  static const std::vector<GameMenuCheatItem>& Items();
};

}  // namespace game::cheats
#endif
