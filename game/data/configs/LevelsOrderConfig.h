#pragma once
// The level list: per platform a list of funnels, each an ordered list of levels. The game plays the
// first funnel of its platform's list.
#include <string>
#include <vector>

#include "game/data/serializables/LevelData.h"

namespace game::data {

struct LevelFunnel {
  std::string prefabsPath;      // where the level templates lie (authoring)
  std::string platformPostfix;  // the suffix their names carry (authoring)
  std::vector<LevelData> datas;

  template <class V>
  void Reflect(V& v) {
    v("prefabsPath", prefabsPath);
    v("platformPostfix", platformPostfix);
    v("datas", datas);
  }
};

struct LevelsOrderConfig {
  std::vector<LevelFunnel> androidLevelFunnels;
  std::vector<LevelFunnel> iosLevelFunnels;

  // Picks the platform's list; this game ships the Android one.
  void Init() { _levelFunnels = androidLevelFunnels; }
  const std::vector<LevelFunnel>& LevelFunnels() const { return _levelFunnels; }

  template <class V>
  void Reflect(V& v) {
    v("androidLevelFunnels", androidLevelFunnels);
    v("iosLevelFunnels", iosLevelFunnels);
  }

 private:
  std::vector<LevelFunnel> _levelFunnels;
};

// Real-time delays shared by every level.
struct CommonLevelConfig {
  float winDelayInBossLevels = 2.0f;
  float winDelayInDefaultLevels = 1.0f;
  float loseDelayInLevels = 1.0f;

  float WinDelay(bool hasBoss) const { return hasBoss ? winDelayInBossLevels : winDelayInDefaultLevels; }
  float LoseDelayInLevels() const { return loseDelayInLevels; }

  template <class V>
  void Reflect(V& v) {
    v("winDelayInBossLevels", winDelayInBossLevels);
    v("winDelayInDefaultLevels", winDelayInDefaultLevels);
    v("loseDelayInLevels", loseDelayInLevels);
  }
};

}  // namespace game::data
