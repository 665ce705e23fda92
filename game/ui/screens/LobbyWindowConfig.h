#pragma once
// From how many completed levels on the lobby shows its coin counter, settings button and shop
// button (content/config/LobbyWindowConfig.json, named by the game configuration).
#include "engine/content/JsonReader.h"

namespace game::ui::screens {

struct LobbyWindowConfig {
  int levelShowCoinDisplay = 0;
  int levelShowSettingsButton = 0;
  int levelShowShopButton = 0;

  bool IsCoinDisplayActive(int levelCount) const { return levelCount >= levelShowCoinDisplay; }
  bool IsSettingsButtonActive(int levelCount) const { return levelCount >= levelShowSettingsButton; }
  bool IsShopButtonActive(int levelCount) const { return levelCount >= levelShowShopButton; }

  template <class V>
  void Reflect(V& v) {
    v("levelShowCoinDisplay", levelShowCoinDisplay);
    v("levelShowSettingsButton", levelShowSettingsButton);
    v("levelShowShopButton", levelShowShopButton);
  }
};

}  // namespace game::ui::screens
