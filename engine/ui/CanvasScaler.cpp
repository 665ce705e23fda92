/*
 * Turns screen and reference sizes into one canvas scale, falling back to 1 for non-positive sizes
 * or a near-zero constant factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  float t = std::clamp(match, 0.0f, 1.0f);
  float logWidth = std::log2(screen.x / reference.x), logHeight = std::log2(screen.y / reference.y);
  // Screen 1920x1080 against reference 960x1080 gives logs 1 and 0; match 0.5 yields 2^0.5, about
  // 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float CanvasScaler::ScaleFor(glm::vec2 screen, glm::vec2 reference) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 1e-4f ? scaleFactor : 1.0f;
  return ScaleFor(screen, reference, matchWidthOrHeight);
}

}  // namespace engine::ui
