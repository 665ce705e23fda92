/*
 * Assembles a player's configuration from one file of names and the seven part files it points to.
 * Each part is located, read into its record and then range-checked, independently of the others,
 * so one pass gathers the problems of several files. All steps append to one shared error list,
 * and its growth decides the result.
 */
#include "game/data/configs/PlayerConfig.h"

#include <cmath>
#include <filesystem>

#include "engine/content/ContentStore.h"

namespace game::data {

using engine::content::ContentErrors;

namespace {

// Reads the part that `field` of `file` names into `record`, then lets `validate` check it.
template <class T, class Validate>
void LoadPart(const engine::content::ContentStore& store, const std::string& file, const char* field,
              const std::string& address, T& record, ContentErrors& errors, Validate validate) {
  // Problems with the name itself are reported against the naming file at this path; problems
  // inside the part are reported against the part's own file.
  const std::string path = std::string("/") + field;
  if (address.empty()) {
    errors.push_back({file, path, "must name a configuration file under config/"});
    return;
  }
  const std::string partFile = "config/" + address + ".json";
  // With an error code the file check does not throw; a failed query returns false and is reported
  // like a missing file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(store.root() / partFile, ec)) {
    errors.push_back({file, path, "names \"" + address + "\", but there is no " + partFile});
    return;
  }
  // Ranges are checked only after a successful read, so a record that failed to load gets no
  // further errors from validation.
  if (store.LoadRecord(partFile, record, errors)) validate(record, partFile);
}

}  // namespace

void ValidateVignetteConfig(const VignetteConfig& config, const std::string& file, ContentErrors& errors) {
  for (int i = 0; i < 4; ++i) {
    // The negated range test also catches NaN, and the break limits the report to one error
    // however many channels are wrong.
    if (!(config.color[i] >= 0.0f && config.color[i] <= 1.0f)) {
      errors.push_back({file, "/color", "channels must lie within [0, 1]"});
      break;
    }
  }
  // The finite test is needed beside the sign test, because NaN < 0 is false and would pass.
  if (!std::isfinite(config.duration) || config.duration < 0.0f) {
    errors.push_back({file, "/duration", "must be a finite number of seconds, 0 or more"});
  }
  if (!std::isfinite(config.amount)) errors.push_back({file, "/amount", "must be a finite number"});
}

void ValidateDeathAnimationConfig(const DeathAnimationConfig& config, const std::string& file, ContentErrors& errors) {
  if (!std::isfinite(config.targetCameraHeight)) {
    errors.push_back({file, "/targetCameraHeight", "must be a finite number"});
  }
  if (!std::isfinite(config.targetCameraZRotation)) {
    errors.push_back({file, "/targetCameraZRotation", "must be a finite number of degrees"});
  }
  // Zero is accepted as a duration; height and roll above may also be negative.
  if (!std::isfinite(config.animationTime) || config.animationTime < 0.0f) {
    errors.push_back({file, "/animationTime", "must be a finite number of seconds, 0 or more"});
  }
}

bool PlayerConfig::Load(const engine::content::ContentStore& store, const std::string& address, PlayerConfig& config,
                        ContentErrors& errors) {
  // The list may already hold errors from earlier loads, so success is judged by growth, not by
  // emptiness.
  const size_t before = errors.size();
  const std::string file = "config/" + address + ".json";
  config.address = address;
  File names;
  // An error with an empty path concerns the file as a whole and ends the load. Errors at a field
  // let it go on with the names held so far, which start as the defaults in File. The size test
  // comes before back(), which must not be called on an empty list.
  if (!store.LoadRecord(file, names, errors) && errors.size() > before && errors.back().path.empty()) {
    return false;  // no file, or not JSON: nothing to follow
  }
  LoadPart(store, file, "egoCameraConfig", names.egoCameraConfig, config.egoCameraConfig, errors,
           [&](const auto& c, const std::string& f) { c.Validate(f, errors); });
  LoadPart(store, file, "smoothLookAtConfig", names.smoothLookAtConfig, config.smoothLookAtConfig, errors,
           [&](const auto& c, const std::string& f) { c.Validate(f, errors); });
  LoadPart(store, file, "splineMovementConfig", names.splineMovementConfig, config.splineMovementConfig, errors,
           [&](const auto& c, const std::string& f) { c.Validate(f, errors); });
  auto vignette = [&](const VignetteConfig& c, const std::string& f) { ValidateVignetteConfig(c, f, errors); };
  LoadPart(store, file, "vignetteFlashConfig", names.vignetteFlashConfig, config.vignetteFlashConfig, errors, vignette);
  LoadPart(store, file, "vignetteDeathConfig", names.vignetteDeathConfig, config.vignetteDeathConfig, errors, vignette);
  LoadPart(store, file, "vignetteDamageConfig", names.vignetteDamageConfig, config.vignetteDamageConfig, errors,
           vignette);
  LoadPart(store, file, "deathAnimationConfig", names.deathAnimationConfig, config.deathAnimationConfig, errors,
           [&](const DeathAnimationConfig& c, const std::string& f) { ValidateDeathAnimationConfig(c, f, errors); });
  return errors.size() == before;
}

}  // namespace game::data
