#pragma once
// What the win, bonus-win and lose windows share: the save data they pay into, the coins of the
// level that has just ended, and the once-only guard of their leaving actions.
#include <cstdint>

#include "game/data/SaveDataManager.h"
#include "game/ui/UIWindow.h"

namespace game::ui::screens::end {

// Closes an end screen through the UI manager (its close animation), or hides it without one.
void CloseEndScreen(UIWindow& window);

// Code may hand the windows their save data (tests); else the game manager's.
class EndScreenServices {
 public:
  void SetSaveData(data::SaveDataManager* save) { save_ = save; }
  data::SaveDataManager* SaveData() const;

  // Coins of the level that has just ended (0 without a level).
  static int LevelCoins();
  // Adds `coins` when they are not 0, then saves in any case.
  void PayCoinsAndSave(int64_t coins) const;

 private:
  data::SaveDataManager* save_ = nullptr;
};

// A window's leaving action (continue, retry, skip) runs once per opening: a second click in the same
// frame, a click during the close animation or the back key on top of a click find it spent.
class OnceGuard {
 public:
  // True the first time after Reset.
  bool Take() {
    if (spent_) return false;
    spent_ = true;
    return true;
  }
  bool Spent() const { return spent_; }
  void Reset() { spent_ = false; }

 private:
  bool spent_ = false;
};

}  // namespace game::ui::screens::end
