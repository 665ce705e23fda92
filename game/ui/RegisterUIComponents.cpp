/*
 * Binds each component class to the name that templates give in their "type" field, so a component
 * missing from this list cannot be made from a template by name.
 */
#include "game/ui/RegisterUIComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/ButtonSoundHandler.h"
#include "game/ui/MessageBoxWindow.h"
#include "game/ui/ScaleAnimator.h"
#include "game/ui/UIHyperLinkButton.h"
#include "game/ui/UIMultipleImageButton.h"
#include "game/ui/UIReviewPrompt.h"
#include "game/ui/UISafeArea.h"

namespace game::ui {

void RegisterUIComponents() {
  using engine::content::ComponentRegistry;
  // The string is what authored templates contain and the class is what gets made, so renaming a
  // class leaves templates working as long as its string stays.
  ComponentRegistry::Register<MessageBoxWindow>("MessageBoxWindow");
  ComponentRegistry::Register<UIReviewPrompt>("UIReviewPrompt");
  ComponentRegistry::Register<ScaleAnimator>("ScaleAnimator");
  ComponentRegistry::Register<UIMultipleImageButton>("UIMultipleImageButton");
  ComponentRegistry::Register<UIMultipleImageButtonSettings>("UIMultipleImageButtonSettings");
  ComponentRegistry::Register<UISafeArea>("UISafeArea");
  ComponentRegistry::Register<UIHyperLinkButton>("UIHyperLinkButton");
  ComponentRegistry::Register<ButtonSoundHandler>("ButtonSoundHandler");
}

}  // namespace game::ui
