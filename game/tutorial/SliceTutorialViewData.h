#pragma once
// How the hint of a slice tutorial looks on the HUD: which hint (cut or block), which of its parts
// show, where it sits, the swing direction it draws and the timing of its animation loop.
#include <glm/vec3.hpp>

#include "engine/content/JsonReader.h"

namespace game::tutorial {

struct SliceTutorialViewData {
  SliceTutorialViewData() = default;
  SliceTutorialViewData(bool shouldUseSliceView, bool shouldShowHeaderLabel, bool shouldShowLineImage,
                        bool shouldShowHandImage, bool shouldShowArrowImage, glm::vec3 tutorialLocalPosition,
                        bool shouldUseDefaultSliceDirection, glm::vec3 sliceDirection, float animationLoopDuration,
                        float startDelayDuration, float endDelayDuration)
      : ShouldUseSliceView(shouldUseSliceView),
        ShouldShowHeaderLabel(shouldShowHeaderLabel),
        ShouldShowLineImage(shouldShowLineImage),
        ShouldShowHandImage(shouldShowHandImage),
        ShouldShowArrowImage(shouldShowArrowImage),
        TutorialLocalPosition(tutorialLocalPosition),
        ShouldUseDefaultSliceDirection(shouldUseDefaultSliceDirection),
        SliceDirection(sliceDirection),
        AnimationLoopDuration(animationLoopDuration),
        StartDelayDuration(startDelayDuration),
        EndDelayDuration(endDelayDuration) {}

  bool ShouldUseSliceView = true;  // the cut hint; false: the block hint
  bool ShouldShowHeaderLabel = true;
  bool ShouldShowLineImage = true;
  bool ShouldShowHandImage = true;
  bool ShouldShowArrowImage = true;
  glm::vec3 TutorialLocalPosition{0.0f};  // of the hint on the HUD, UI units
  bool ShouldUseDefaultSliceDirection = true;
  glm::vec3 SliceDirection{1.0f, 0.0f, 0.0f};
  float AnimationLoopDuration = 1.0f;  // seconds the line takes to grow; more than 0
  float StartDelayDuration = 0.0f;     // seconds before the first loop
  float EndDelayDuration = 0.5f;       // seconds of rest after each loop

  template <class V>
  void Reflect(V& v) {
    v("ShouldUseSliceView", ShouldUseSliceView);
    v("ShouldShowHeaderLabel", ShouldShowHeaderLabel);
    v("ShouldShowLineImage", ShouldShowLineImage);
    v("ShouldShowHandImage", ShouldShowHandImage);
    v("ShouldShowArrowImage", ShouldShowArrowImage);
    v("TutorialLocalPosition", TutorialLocalPosition);
    v("ShouldUseDefaultSliceDirection", ShouldUseDefaultSliceDirection);
    v("SliceDirection", SliceDirection);
    v("AnimationLoopDuration", AnimationLoopDuration);
    v("StartDelayDuration", StartDelayDuration);
    v("EndDelayDuration", EndDelayDuration);
    CheckFields(v);
  }

 private:
  // The hint loops forever, so a loop must take time: a duration of 0 or less is reported and read
  // as the default, and so is a negative delay.
  void CheckFields(engine::content::JsonReader& reader);
};

}  // namespace game::tutorial
