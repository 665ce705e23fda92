#pragma once
// Tuning of the player's ride along the level's path, one record per player configuration
// (content/config/SplineMovementConfig.json is the shipped one). Every field is meant to be authored;
// the values below are what a file that leaves a field out gets.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "game/core/Timer.h"

namespace game::player {

struct SplineMovementConfig {
  float defaultSpeed = 6.0f;     // world units per second of game time; the speed the player returns to
  float yPositionOffset = 0.0f;  // world units added along world up to every path point
  float xPositionOffset = 0.0f;  // world units to the right of the direction of travel
  bool shouldStopAtEnd = true;   // true: stop at the end and report it; false: the path is a loop
  bool shouldSetRotation = true;  // turn the body to face along the path
  game::core::UpdateMode updateMode = game::core::UpdateMode::PerFrame;

  // Non-finite values and a negative default speed (the player would run backwards forever) are
  // reported with the file's name.
  void Validate(const std::string& file, engine::content::ContentErrors& errors) const {
    auto finite = [&](const char* key, float value) {
      if (!std::isfinite(value)) errors.push_back({file, std::string("/") + key, "must be a finite number"});
    };
    finite("defaultSpeed", defaultSpeed);
    finite("yPositionOffset", yPositionOffset);
    finite("xPositionOffset", xPositionOffset);
    if (defaultSpeed < 0.0f) errors.push_back({file, "/defaultSpeed", "must not be negative"});
  }

  template <class V>
  void Reflect(V& v) {
    v("defaultSpeed", defaultSpeed);
    v("yPositionOffset", yPositionOffset);
    v("xPositionOffset", xPositionOffset);
    v("shouldStopAtEnd", shouldStopAtEnd);
    v("shouldSetRotation", shouldSetRotation);
    v("updateMode", updateMode);
  }
};

}  // namespace game::player

// Read by name in content ("updateMode": "PerPhysicsStep"). Belongs with UpdateMode in
// game/core/Timer.h once more records author it; there must be only one of these.
namespace engine::content {
template <>
struct EnumNames<game::core::UpdateMode> {
  static constexpr std::array names{std::pair{"PerFrame", game::core::UpdateMode::PerFrame},
                                    std::pair{"PerPhysicsStep", game::core::UpdateMode::PerPhysicsStep},
                                    std::pair{"AfterFrame", game::core::UpdateMode::AfterFrame}};
};
}  // namespace engine::content
