#pragma once
// Scales a root canvas for the screen. ConstantPixelSize uses scaleFactor as it stands.
// ScaleWithScreenSize compares the screen with the canvas's referenceResolution and blends, in log
// space, between matching the width (matchWidthOrHeight 0) and matching the height (1):
//   scale = 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), match)
// The canvas is then (screen / scale) units large, so layouts authored for the reference keep their
// proportions.
#include <glm/vec2.hpp>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public scene::Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;

  static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
  float ScaleFor(glm::vec2 screen, glm::vec2 reference) const;

  template <class V>
  void Reflect(V& v) {
    v("uiScaleMode", uiScaleMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
  }
};

}  // namespace engine::ui

template <>
struct engine::content::EnumNames<engine::ui::ScaleMode> {
  static constexpr std::array names{std::pair{"ConstantPixelSize", engine::ui::ScaleMode::ConstantPixelSize},
                                    std::pair{"ScaleWithScreenSize", engine::ui::ScaleMode::ScaleWithScreenSize}};
};
