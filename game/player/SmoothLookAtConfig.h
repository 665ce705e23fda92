#pragma once
// How fast the first-person camera turns towards the direction it is given
// (content/config/SmoothLookAtConfig.json is the shipped one).
#include <cmath>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"

namespace game::player {

struct SmoothLookAtConfig {
  // Per second: each frame the camera covers frame time × lerpSpeed of the remaining turn (all of it
  // once that reaches 1), so larger is snappier.
  float lerpSpeed = 4.0f;

  void Validate(const std::string& file, engine::content::ContentErrors& errors) const {
    if (!std::isfinite(lerpSpeed) || lerpSpeed < 0.0f) {
      errors.push_back({file, "/lerpSpeed", "must be a finite number, 0 or more"});
    }
  }

  template <class V>
  void Reflect(V& v) {
    v("lerpSpeed", lerpSpeed);
  }
};

}  // namespace game::player
