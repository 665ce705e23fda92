/*
 * Loads the slow-motion settings, checks them and picks tutorial curves. Load reads the record
 * into the config and then validates the result, so defaults that were kept are checked as well.
 * Problems are only reported; no value is corrected here.
 */
#include "game/flow/SlowMotionConfig.h"

#include <cmath>

#include "engine/content/ContentStore.h"

namespace game::flow {

using engine::anim::AnimationCurve;

const AnimationCurve& SlowMotionConfig::SliceTutorialSlowMotion(int index) const {
  // Must come first: the fallback to entry 0 below needs at least one entry.
  if (sliceTutorialSlowMotions.empty()) return defaultSlowMotion;
  if (index < 0 || index >= static_cast<int>(sliceTutorialSlowMotions.size())) index = 0;
  return sliceTutorialSlowMotions[static_cast<size_t>(index)];
}

namespace {

void ValidateCurve(const AnimationCurve& curve, const std::string& file, const std::string& path,
                   engine::content::ContentErrors& errors) {
  // Returning here also protects the back() call below, which needs a key.
  if (curve.empty()) {
    errors.push_back({file, path, "needs at least one key"});
    return;
  }
  for (size_t i = 0; i < curve.keys().size(); ++i) {
    const float value = curve.keys()[i].value;
    if (!std::isfinite(value) || value < 0.0f) {
      errors.push_back({file, path + "/keys/" + std::to_string(i) + "/value", "a time scale must not be below 0"});
    }
  }
  // Only the last key counts, with a small tolerance: 0.9995 passes, 0.99 is reported.
  if (std::abs(curve.keys().back().value - 1.0f) > 1e-3f) {
    errors.push_back({file, path, "must end at 1, or the game stays slow after the slow motion"});
  }
}

}  // namespace

void SlowMotionConfig::Validate(const std::string& file, engine::content::ContentErrors& errors) const {
  // Written as a negated comparison so that NaN is reported too.
  if (!(duration > 0.0f)) errors.push_back({file, "/duration", "must be positive"});
  if (!(smallerTimeScaleThreshold >= 0.0f && smallerTimeScaleThreshold <= 1.0f)) {
    errors.push_back({file, "/smallerTimeScaleThreshold", "must lie within [0, 1]"});
  }
  ValidateCurve(defaultSlowMotion, file, "/defaultSlowMotion", errors);
  for (size_t i = 0; i < sliceTutorialSlowMotions.size(); ++i) {
    ValidateCurve(sliceTutorialSlowMotions[i], file, "/sliceTutorialSlowMotions/" + std::to_string(i), errors);
  }
}

bool SlowMotionConfig::Load(const engine::content::ContentStore& store, const std::string& address,
                            SlowMotionConfig& config, engine::content::ContentErrors& errors) {
  const std::string file = "config/" + address + ".json";
  // The list may already hold errors from other files, so success means that the count did not
  // grow.
  const size_t before = errors.size();
  store.LoadRecord(file, config, errors);
  config.Validate(file, errors);
  return errors.size() == before;
}

}  // namespace game::flow
