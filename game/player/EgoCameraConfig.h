#pragma once
// How the first-person camera frames the ride: its field of view normally and in slow motion, how
// quickly the field of view follows, and where on a target it aims. One record per player
// configuration (content/config/EgoCameraConfig.json is the shipped one); a file that leaves a field
// out gets the value below.
#include <cmath>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"

namespace game::player {

struct EgoCameraConfig {
  float defaultFov = 60.0f;           // degrees, vertical; outside slow motion
  float standingFov = 52.0f;          // degrees, vertical; during slow motion while the level is played
  float smoothTimeFov = 0.25f;        // seconds to settle on a new field of view; 0 snaps
  float enemyTargetHeight = 1.2f;     // world units to aim above a target's position (its feet)
  bool shouldUseUnscaledTime = true;  // smoothing in real time, so slow motion does not slow the camera

  // The range of usable fields of view, degrees, both ends included.
  static constexpr float kMinFov = 1.0f;
  static constexpr float kMaxFov = 179.0f;

  static bool IsUsableFov(float degrees) { return std::isfinite(degrees) && degrees >= kMinFov && degrees <= kMaxFov; }

  void Validate(const std::string& file, engine::content::ContentErrors& errors) const {
    auto fov = [&](const char* key, float value) {
      if (!IsUsableFov(value)) {
        errors.push_back({file, std::string("/") + key, "must be a field of view from 1 to 179 degrees"});
      }
    };
    fov("defaultFov", defaultFov);
    fov("standingFov", standingFov);
    if (!std::isfinite(smoothTimeFov) || smoothTimeFov < 0.0f) {
      errors.push_back({file, "/smoothTimeFov", "must be a finite number of seconds, 0 or more"});
    }
    if (!std::isfinite(enemyTargetHeight)) errors.push_back({file, "/enemyTargetHeight", "must be a finite number"});
  }

  template <class V>
  void Reflect(V& v) {
    v("defaultFov", defaultFov);
    v("standingFov", standingFov);
    v("smoothTimeFov", smoothTimeFov);
    v("enemyTargetHeight", enemyTargetHeight);
    v("shouldUseUnscaledTime", shouldUseUnscaledTime);
  }
};

}  // namespace game::player
