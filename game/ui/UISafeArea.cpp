/*
 * Turns the safe area's pixel corners into anchor fractions and writes them to the RectTransform
 * found in Awake, repeating this on each Update.
 */
#include "game/ui/UISafeArea.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace game::ui {

void UISafeArea::Awake() {
  m_transform = gameObject().GetComponent<engine::ui::RectTransform>();
  if (!m_transform) engine::core::Log::Error("UISafeArea: Awake: " + gameObject().name() + " has no RectTransform");
  Refresh();
}

void UISafeArea::Update() { Refresh(); }

void UISafeArea::Refresh() { ApplySafeArea(engine::ui::Canvas::safeArea(), engine::ui::Canvas::screenSize()); }

void UISafeArea::ApplySafeArea(const engine::ui::Rect& safeArea, const glm::vec2& screenSize) {
  m_lastSafeArea = safeArea;
  engine::ui::RectTransform* rect = m_transform.Get();
  // No screen yet (a window that has not reported its size): nothing to fit.
  if (!rect || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return;
  // Divides each axis by itself: on a screen 2400 high, a safe area ending at 2280 gives a maximum
  // y anchor of 0.95.
  rect->anchorMin = safeArea.min() / screenSize;
  rect->anchorMax = safeArea.max() / screenSize;
}

}  // namespace game::ui
