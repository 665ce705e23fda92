#pragma once
// What a run did, written as JSON by --summary:
//   {"frames", "simulatedSeconds", "wallSeconds", "stages": [{"name", "atSeconds"}],
//    "levels": [{"name", "result", "seconds", "startSeconds", "progress", "slices", "kills", "coins",
//                "keys", "projectilesDeflected", "projectilesReturned", "projectilesCut", "damageTaken",
//                "combos"}], "errors": [...]}
// In a level record: "slices" every cut (projectiles and halves too), "kills" enemy deaths,
// "projectilesDeflected" projectiles sent back the way they came, "projectilesReturned" projectiles
// sent homing on their thrower, "projectilesCut" the cuts that were of projectiles, "damageTaken"
// health the player lost, "combos" hit combos fired (app/LevelRecorder.h).
// Level records carry more fields as the game grows; the names here stay stable.
// "extra" holds run-specific sections; "sdk" is what the SDK stand-ins showed and heard (sdk/SdkRecords.h):
//   {"adsShown": [{"unit", "format", "placement", "result", "clicked", "rewarded"}], "bannerShown",
//    "consentCalls": [...], "remoteConfigReadyAt", "activation"}.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct RunSummary {
  struct Stage {
    std::string name;
    double atSeconds = 0.0;
  };
  int64_t frames = 0;
  double simulatedSeconds = 0.0;
  double wallSeconds = 0.0;
  std::vector<Stage> stages;
  std::vector<nlohmann::ordered_json> levels;
  std::vector<std::string> errors;
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();  // run-specific sections ("demo")

  nlohmann::ordered_json ToJson() const;
  // Writes the summary; false with the reason when the file cannot be written.
  bool Write(const std::string& file, std::string& error) const;
};

}  // namespace app
