/*
 * Fills the sword's tuning record from a JSON file and checks its values, adding problems to the
 * caller's list instead of stopping at the first. Load runs Validate on the config it has just
 * read, so a field left at 0 is checked like a written one. Validate changes nothing: a rejected
 * value stays in the config.
 */
#include "game/combat/SwordConfig.h"

#include <cmath>

#include "engine/content/ContentStore.h"

namespace game::combat {

void SwordConfig::Validate(const std::string& file, engine::content::ContentErrors& errors) const {
  auto finite = [&](const char* key, float value) {
    if (std::isfinite(value)) return true;
    errors.push_back({file, std::string("/") + key, "must be a finite number"});
    return false;
  };
  // Goes through finite first, so a NaN or infinity gets one report, not two.
  auto notNegative = [&](const char* key, float value) {
    if (finite(key, value) && value < 0.0f) errors.push_back({file, std::string("/") + key, "must not be negative"});
  };
  auto inFront = [&](const char* key, float value) {
    if (finite(key, value) && value <= 0.0f) {
      errors.push_back({file, std::string("/") + key, "must be positive: a depth in front of the camera"});
    }
  };
  inFront("nearPositionZ", nearPositionZ);
  inFront("farPositionZ", farPositionZ);
  finite("factorNear", factorNear);
  finite("factorFar", factorFar);
  finite("sensitivity", sensitivity);
  notNegative("maxDistance2D", maxDistance2D);
  notNegative("lerpSpeedNear", lerpSpeedNear);
  notNegative("lerpSpeedFar", lerpSpeedFar);
  notNegative("angleLerpSpeed", angleLerpSpeed);
  notNegative("smoothTime", smoothTime);
  notNegative("angleSmoothTime", angleSmoothTime);
  notNegative("backToOriginLerpSpeed", backToOriginLerpSpeed);
  notNegative("backToOriginDelay", backToOriginDelay);
  notNegative("disableDelay", disableDelay);
  notNegative("disableTrailDelay", disableTrailDelay);
  notNegative("enableDelay", enableDelay);
  // Components are reported under the vector's key without an index, so two bad ones give two
  // equal entries.
  for (int i = 0; i < 3; ++i) {
    finite("swordOffsetNear", swordOffsetNear[i]);
    finite("swordOffsetFar", swordOffsetFar[i]);
  }
}

bool SwordConfig::Load(const engine::content::ContentStore& store, const std::string& address, SwordConfig& config,
                       engine::content::ContentErrors& errors) {
  const std::string file = "config/" + address + ".json";
  // The list may already hold errors from other files, so only growth counts: 3 before and 3 after
  // is success, 4 is failure.
  const size_t before = errors.size();
  store.LoadRecord(file, config, errors);
  config.Validate(file, errors);
  return errors.size() == before;
}

}  // namespace game::combat
