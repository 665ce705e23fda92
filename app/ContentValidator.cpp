#include "app/ContentValidator.h"

#include <cstdio>

#include "engine/audio/SoundBank.h"
#include "engine/content/ContentStore.h"
#include "game/combat/SwordConfig.h"
#include "game/data/configs/GameConfig.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/flow/SlowMotionConfig.h"
#include "game/data/configs/PlayerToLevelsConfig.h"

#ifndef HEWN_DEFAULT_CONTENT_DIR
#define HEWN_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

int ValidateContent(const RunOptions& options) {
  std::string dir = options.contentDir.empty() ? HEWN_DEFAULT_CONTENT_DIR : options.contentDir;
  engine::content::ContentStore store(dir);
  engine::content::ContentErrors errors = store.indexErrors();
  game::data::GameConfig config;
  store.LoadRecord("config/GameConfig.json", config, errors);
  config.Validate("config/GameConfig.json", errors);
  game::flow::SlowMotionConfig slowMotion;
  game::flow::SlowMotionConfig::Load(store, config.SlowMotionConfig, slowMotion, errors);
  game::data::CommonLevelConfig common;
  store.LoadRecord("config/" + config.CommonLevelConfig + ".json", common, errors);
  game::combat::SwordConfig sword;
  game::combat::SwordConfig::Load(store, config.PlayerSwordConfig, sword, errors);
  // The player's configurations and every camera, path and vignette file they name.
  game::data::PlayerToLevelsConfig playerToLevels;
  game::data::PlayerToLevelsConfig::Load(store, config.PlayerToLevelsConfig, playerToLevels, errors);
  engine::audio::SoundBank sounds;
  sounds.Load(store.root(), engine::audio::SoundBank::kDefaultFile, errors);
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  std::printf("hewn validate: %zu content files, %zu problems\n", store.Addresses().size(), errors.size());
  return errors.empty() ? 0 : 1;
}

}  // namespace app
