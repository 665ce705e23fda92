#pragma once
// Which player configuration each level uses: one entry per level that differs, by level number
// (1-based), and a default for the rest. Read from content/config/<address>.json
// (GameConfig::PlayerToLevelsConfig names the address):
//
//   { "defaultPlayerConfig": "PlayerConfig",
//     "playerConfigs": [ { "levelCount": 1, "playerConfig": "PlayerConfig_FirstLevel" } ] }
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "game/data/configs/PlayerConfig.h"

namespace engine::content {
class ContentStore;
}

namespace game::data {

struct PlayerToLevelConfig {
  int levelCount = 0;  // the level number it applies to, 1-based
  PlayerConfig playerConfig;

  int LevelIndex() const { return levelCount - 1; }
};

struct PlayerToLevelsConfig {
  PlayerConfig defaultPlayerConfig;
  std::vector<PlayerToLevelConfig> playerConfigs;

  // The configuration of the first entry whose levelCount is levelIndex + 1; the default when no
  // entry has it.
  const PlayerConfig& GetPlayerConfig(int levelIndex) const;

  // The authored file.
  struct Entry {
    int levelCount = 0;
    std::string playerConfig;

    template <class V>
    void Reflect(V& v) {
      v("levelCount", levelCount);
      v("playerConfig", playerConfig);
    }
  };
  struct File {
    std::string defaultPlayerConfig = "PlayerConfig";
    std::vector<Entry> playerConfigs;

    template <class V>
    void Reflect(V& v) {
      v("defaultPlayerConfig", defaultPlayerConfig);
      v("playerConfigs", playerConfigs);
    }
  };

  // Reads config/<address>.json and every player configuration it names (PlayerConfig::Load). Level
  // numbers below 1, and entries that repeat an earlier level number (they would never be used),
  // are reported and left out. False when anything was wrong.
  static bool Load(const engine::content::ContentStore& store, const std::string& address, PlayerToLevelsConfig& config,
                   engine::content::ContentErrors& errors);
};

}  // namespace game::data
