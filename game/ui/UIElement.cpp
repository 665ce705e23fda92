/*
 * Gives every UI element its bookkeeping, its immediate close and its link to the back key.
 * OnEnable registers with the current input router once, and OnDestroy takes that registration
 * back.
 */
#include "game/ui/UIElement.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace game::ui {

void UIElement::Construct(const std::string& name, UILifeTime lifeTime, UILayer layer, bool isUnique) {
  Interactable = true;
  Removed = false;
  HasDisabledOthers = false;
  gameObject().SetName(name);
  LifeTime = lifeTime;
  Layer = layer;
  IsUnique = isUnique;
}

void UIElement::SetInteractable(bool interactable) {
  for (engine::ui::Button* button : gameObject().GetComponentsInChildren<engine::ui::Button>(true)) {
    button->interactable = interactable;
  }
  Interactable = interactable;
}

void UIElement::StartClose(FinalAction finalAction) {
  if (finalAction == FinalAction::DestroySelf) {
    world().Destroy(&gameObject());
  } else if (finalAction == FinalAction::DisableSelf) {
    gameObject().SetActive(false);
  }
}

void UIElement::OnEnable() {
  // One registration for the element's whole life; the router skips it while it is inactive.
  if (backHandler_ != 0) return;
  engine::ui::UiInputRouter* router = engine::ui::UiInputRouter::Current();
  if (!router) return;
  backRouter_ = router;
  // The checks run at each press, so an element that is blocked or closing passes the key on
  // without being unregistered.
  backHandler_ = router->RegisterBackHandler(*this, [this] { return Interactable && !IsClosing && HandleBack(); });
}

void UIElement::OnDestroy() {
  // backRouter_ is a plain pointer, so it is used only while it is still the current router; a
  // router that has been replaced may no longer exist.
  if (backHandler_ != 0 && backRouter_ && engine::ui::UiInputRouter::Current() == backRouter_) {
    backRouter_->UnregisterBackHandler(backHandler_);
  }
  backHandler_ = 0;
  backRouter_ = nullptr;
}

}  // namespace game::ui
