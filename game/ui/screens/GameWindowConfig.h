#pragma once
// The in-game HUD's tuning (content/config/GameWindowConfig.json, named by the game configuration):
// how long the key counter stays up after the last key, and from how many completed levels on the
// coin counter shows.
#include "engine/content/JsonReader.h"

namespace game::ui::screens {

struct GameWindowConfig {
  float disableKeyDisplayDuration = 2.0f;  // seconds
  int levelShowCoinDisplay = 0;

  float DisableKeyDisplayDuration() const { return disableKeyDisplayDuration; }
  bool IsCoinDisplayActive(int levelCount) const { return levelCount >= levelShowCoinDisplay; }

  template <class V>
  void Reflect(V& v) {
    v("disableKeyDisplayDuration", disableKeyDisplayDuration);
    v("levelShowCoinDisplay", levelShowCoinDisplay);
  }
};

}  // namespace game::ui::screens
