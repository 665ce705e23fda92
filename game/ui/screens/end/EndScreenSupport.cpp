/*
 * Finds the save data and the coins of the ended level, pays those coins out and closes an end
 * window. Each call looks its managers up afresh, so an instance that appears or goes away between
 * two calls is taken into account.
 */
#include "game/ui/screens/end/EndScreenSupport.h"

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"

namespace game::ui::screens::end {

data::SaveDataManager* EndScreenServices::SaveData() const {
  return save_ ? save_ : flow::GameManager::SaveDataManager();
}

int EndScreenServices::LevelCoins() {
  const flow::LevelManager* level = flow::LevelManager::Instance();
  return level ? level->CollectedCoins : 0;
}

void EndScreenServices::PayCoinsAndSave(int64_t coins) const {
  data::SaveDataManager* save = SaveData();
  if (!save) {
    engine::core::Log::Warning("EndScreenServices: PayCoinsAndSave: no save data; coins not paid");
    return;
  }
  // The addition comes before the save, or the paid coins would miss this write.
  if (coins != 0) save->AddCoins(coins, 0.0f);
  save->Save();
}

void CloseEndScreen(UIWindow& window) {
  if (UIManager* manager = UIManager::Instance()) {
    manager->DeactivateUIElement(&window);
  } else {
    window.gameObject().SetActive(false);
  }
}

}  // namespace game::ui::screens::end
