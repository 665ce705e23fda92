/*
 * Repairs hint timings that the animation loop could not use, reporting each one and taking its
 * default.
 */
#include "game/tutorial/SliceTutorialViewData.h"

namespace game::tutorial {

void SliceTutorialViewData::CheckFields(engine::content::JsonReader& reader) {
  const SliceTutorialViewData defaults;
  // Written as a negated test so that NaN fails too; a duration of 0 or -1 becomes 1.
  if (!(AnimationLoopDuration > 0.0f)) {
    reader.Error(reader.path() + "/AnimationLoopDuration", "must be more than 0 seconds");
    AnimationLoopDuration = defaults.AnimationLoopDuration;
  }
  if (StartDelayDuration < 0.0f) {
    reader.Error(reader.path() + "/StartDelayDuration", "must be 0 seconds or more");
    StartDelayDuration = defaults.StartDelayDuration;
  }
  if (EndDelayDuration < 0.0f) {
    reader.Error(reader.path() + "/EndDelayDuration", "must be 0 seconds or more");
    EndDelayDuration = defaults.EndDelayDuration;
  }
}

}  // namespace game::tutorial
