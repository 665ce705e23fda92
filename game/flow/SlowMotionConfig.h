#pragma once
// The authored shape of slow motion: how long it lasts, how it speeds back up, and the held curves of
// the slicing tutorial. Read from content/config/SlowMotionConfig.json (GameConfig::SlowMotionConfig
// names its address). The defaults below are a plain usable slow motion, for when the file is missing.
//
// A curve maps the slow motion's progress (0 at its start, 1 at its end, in real time) to a time
// scale. Curves should start low and end at 1; values below 0 are read as 0.
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/ContentError.h"

namespace engine::content {
class ContentStore;
}

namespace game::flow {

struct SlowMotionConfig {
  // Real seconds a slow motion lasts when its caller gives no duration of its own.
  float duration = 1.0f;
  // Share of the slow motion (0..1) before which the curve may slow the game but never speed it up.
  float smallerTimeScaleThreshold = 0.5f;
  // Time scale by progress for kills, marked collectables and combos.
  engine::anim::AnimationCurve defaultSlowMotion = engine::anim::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
  // Held curves of the slicing tutorial, by index.
  std::vector<engine::anim::AnimationCurve> sliceTutorialSlowMotions;

  // The tutorial curve at `index`; an index outside the list uses entry 0, and an empty list the
  // default curve, so a tutorial step with a bad index still slows the game.
  const engine::anim::AnimationCurve& SliceTutorialSlowMotion(int index) const;

  // Reports a non-positive duration, a threshold outside [0, 1], empty curves and curves whose keys
  // go below 0 or do not end at 1.
  void Validate(const std::string& file, engine::content::ContentErrors& errors) const;

  // Reads content/config/<address>.json. Missing or broken values keep their defaults and are
  // reported; false when anything was wrong.
  static bool Load(const engine::content::ContentStore& store, const std::string& address, SlowMotionConfig& config,
                   engine::content::ContentErrors& errors);

  template <class V>
  void Reflect(V& v) {
    v("duration", duration);
    v("smallerTimeScaleThreshold", smallerTimeScaleThreshold);
    v("defaultSlowMotion", defaultSlowMotion);
    v("sliceTutorialSlowMotions", sliceTutorialSlowMotions);
  }
};

}  // namespace game::flow
