#pragma once
// On the container of all UI elements: keeps its rectangle inside the screen's safe area (out of
// notches and rounded corners) by anchoring it to the safe area's fractions of the screen, on
// creation and again every frame, so a rotated or resized screen is followed.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game::ui {

class UISafeArea : public engine::scene::Component {
 public:
  // Anchors the container to `safeArea` (screen pixels) on a screen of `screenSize` pixels.
  void ApplySafeArea(const engine::ui::Rect& safeArea, const glm::vec2& screenSize);
  const engine::ui::Rect& LastSafeArea() const { return m_lastSafeArea; }

  void Awake() override;
  void Update() override;

 private:
  void Refresh();

  engine::scene::Ref<engine::ui::RectTransform> m_transform;
  engine::ui::Rect m_lastSafeArea;
};

}  // namespace game::ui
