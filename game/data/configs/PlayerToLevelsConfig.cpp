/*
 * Turns an authored table of level numbers and configuration names into loaded player
 * configurations, and answers which of them a level index uses. Load reads the table, then the
 * default configuration, then the entries, because an entry whose named file does not exist takes
 * a copy of the default. Problems are added to the caller's error list while loading goes on with
 * the rest, unless the table itself fails with an error that carries no field path.
 */
#include "game/data/configs/PlayerToLevelsConfig.h"

#include <filesystem>
#include <set>

#include "engine/content/ContentStore.h"

namespace game::data {

const PlayerConfig& PlayerToLevelsConfig::GetPlayerConfig(int levelIndex) const {
  for (const PlayerToLevelConfig& entry : playerConfigs) {
    // Indices count from 0 and level numbers from 1: index 0 matches levelCount 1.
    if (entry.levelCount == levelIndex + 1) return entry.playerConfig;
  }
  return defaultPlayerConfig;
}

namespace {

// Loads the player configuration that `path` of `file` names; a name that points nowhere is
// reported at that field. False when there was no such file.
bool LoadNamed(const engine::content::ContentStore& store, const std::string& file, const std::string& path,
               const std::string& address, PlayerConfig& config, engine::content::ContentErrors& errors) {
  if (address.empty()) {
    errors.push_back({file, path, "must name a player configuration under config/"});
    return false;
  }
  const std::string named = "config/" + address + ".json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(store.root() / named, ec)) {
    errors.push_back({file, path, "names \"" + address + "\", but there is no " + named});
    return false;
  }
  // Faults inside the file are reported through errors; true here means that the file exists, so
  // the caller keeps what was loaded.
  PlayerConfig::Load(store, address, config, errors);
  return true;
}

}  // namespace

bool PlayerToLevelsConfig::Load(const engine::content::ContentStore& store, const std::string& address,
                                PlayerToLevelsConfig& config, engine::content::ContentErrors& errors) {
  const size_t before = errors.size();
  const std::string file = "config/" + address + ".json";
  File authored;
  if (!store.LoadRecord(file, authored, errors) && errors.size() > before && errors.back().path.empty()) {
    return false;
  }
  LoadNamed(store, file, "/defaultPlayerConfig", authored.defaultPlayerConfig, config.defaultPlayerConfig, errors);

  config.playerConfigs.clear();
  std::set<int> seen;
  for (size_t i = 0; i < authored.playerConfigs.size(); ++i) {
    const Entry& entry = authored.playerConfigs[i];
    const std::string path = "/playerConfigs/" + std::to_string(i);
    if (entry.levelCount < 1) {
      errors.push_back({file, path + "/levelCount", "must be a level number, 1 or more"});
      continue;
    }
    // Runs after the range check, so rejected numbers do not enter the set.
    if (!seen.insert(entry.levelCount).second) {
      errors.push_back(
          {file, path + "/levelCount",
           "level " + std::to_string(entry.levelCount) + " has an earlier entry; this one would never be used"});
      continue;
    }
    PlayerToLevelConfig level;
    level.levelCount = entry.levelCount;
    // A level whose configuration is missing plays with the default one rather than with none.
    if (!LoadNamed(store, file, path + "/playerConfig", entry.playerConfig, level.playerConfig, errors)) {
      level.playerConfig = config.defaultPlayerConfig;
    }
    config.playerConfigs.push_back(std::move(level));
  }
  // Compared with the count at entry, since the list may already hold errors from earlier loads.
  return errors.size() == before;
}

}  // namespace game::data
