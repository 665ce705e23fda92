#pragma once
namespace game::ui {
// Registers the game's UI components for templates: MessageBoxWindow, UIReviewPrompt, ScaleAnimator,
// UIMultipleImageButton, UIMultipleImageButtonSettings, UISafeArea, UIHyperLinkButton,
// ButtonSoundHandler.
void RegisterUIComponents();
}  // namespace game::ui
