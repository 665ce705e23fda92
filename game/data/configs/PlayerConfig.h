#pragma once
// Everything the player object is set up with when a level starts: the camera, how it turns, the
// ride along the path, the three screen vignettes and the fall of the camera on death. The file
// (content/config/<address>.json) names one configuration file under content/config/ per part:
//
//   { "egoCameraConfig": "EgoCameraConfig", "smoothLookAtConfig": "SmoothLookAtConfig",
//     "splineMovementConfig": "SplineMovementConfig",
//     "vignetteFlashConfig": "PlayerVignetteFlashConfig", "vignetteDeathConfig": "PlayerVignetteDeathConfig",
//     "vignetteDamageConfig": "PlayerVignetteDamageConfig",
//     "deathAnimationConfig": "PlayerDeathAnimationConfig" }
//
// Load reads that file and then each named one into the records below.
#include <string>

#include "engine/content/ContentError.h"
#include "game/data/configs/DeathAnimationConfig.h"
#include "game/data/configs/VignetteConfig.h"
#include "game/player/EgoCameraConfig.h"
#include "game/player/SmoothLookAtConfig.h"
#include "game/player/SplineMovementConfig.h"

namespace engine::content {
class ContentStore;
}

namespace game::data {

struct PlayerConfig {
  player::EgoCameraConfig egoCameraConfig;
  player::SmoothLookAtConfig smoothLookAtConfig;
  player::SplineMovementConfig splineMovementConfig;
  VignetteConfig vignetteFlashConfig;
  VignetteConfig vignetteDeathConfig;
  VignetteConfig vignetteDamageConfig;
  DeathAnimationConfig deathAnimationConfig;
  // The address it was read from ("" for the built-in defaults), for log lines.
  std::string address;

  // The authored file: the address of each part.
  struct File {
    std::string egoCameraConfig = "EgoCameraConfig";
    std::string smoothLookAtConfig = "SmoothLookAtConfig";
    std::string splineMovementConfig = "SplineMovementConfig";
    std::string vignetteFlashConfig = "PlayerVignetteFlashConfig";
    std::string vignetteDeathConfig = "PlayerVignetteDeathConfig";
    std::string vignetteDamageConfig = "PlayerVignetteDamageConfig";
    std::string deathAnimationConfig = "PlayerDeathAnimationConfig";

    template <class V>
    void Reflect(V& v) {
      v("egoCameraConfig", egoCameraConfig);
      v("smoothLookAtConfig", smoothLookAtConfig);
      v("splineMovementConfig", splineMovementConfig);
      v("vignetteFlashConfig", vignetteFlashConfig);
      v("vignetteDeathConfig", vignetteDeathConfig);
      v("vignetteDamageConfig", vignetteDamageConfig);
      v("deathAnimationConfig", deathAnimationConfig);
    }
  };

  // Reads config/<address>.json and every file it names. A part whose file is missing or broken
  // keeps its defaults; each problem is reported with the file and field it is in (a name that
  // points nowhere is reported at the field that holds it). False when anything was wrong.
  static bool Load(const engine::content::ContentStore& store, const std::string& address, PlayerConfig& config,
                   engine::content::ContentErrors& errors);
};

// What the game needs of the two smaller records; each problem is reported with `file`.
void ValidateVignetteConfig(const VignetteConfig& config, const std::string& file,
                            engine::content::ContentErrors& errors);
void ValidateDeathAnimationConfig(const DeathAnimationConfig& config, const std::string& file,
                                  engine::content::ContentErrors& errors);

}  // namespace game::data
