/*
 * Reduces the pointer flags, the element's own switch and the canvas groups above it to one state,
 * and that state to a tint. ApplyTint asks currentState, which asks IsInteractable first, so
 * Disabled wins over any hover or press. The state is worked out afresh on each query.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (scene::Transform* t = &transform(); t; t = t->parent()) {
    CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group && group->enabled() && !group->interactable) return false;
  }
  return true;
}

SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // A held press that slides off the element shows Normal, and Pressed again once the pointer
  // returns.
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::targetGraphic() const { return gameObject().GetComponent<Graphic>(); }

void Selectable::ApplyTint() const {
  Graphic* graphic = targetGraphic();
  if (!graphic) return;
  switch (currentState()) {
    case SelectionState::Normal: graphic->tint = colors.normalColor; break;
    case SelectionState::Highlighted: graphic->tint = colors.highlightedColor; break;
    case SelectionState::Pressed: graphic->tint = colors.pressedColor; break;
    case SelectionState::Disabled: graphic->tint = colors.disabledColor; break;
  }
}

void Selectable::PointerDown(const glm::vec2& screenPoint) {
  pointerDown_ = true;
  pressPosition_ = screenPoint;
}

// Without this, an element disabled in mid-press would come back Pressed when enabled again.
void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
}

}  // namespace engine::ui
