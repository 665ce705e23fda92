#pragma once
// An animated hint (the lobby's start finger) that shows, on request for a while, and hides. OnHide
// is raised when the hint hides by itself or by HideTutorial; ForceHideTutorial hides it quietly.
// The timer runs on game time.
#include "engine/scene/Component.h"
#include "game/core/Timer.h"
#include "game/ui/UICallbackList.h"

namespace game::ui::screens {

class AnimationTutorialOnTimer : public engine::scene::Component {
 public:
  UICallbackList OnHide;
  bool IsVisible() const { return isVisible_; }

  // Shows the hint and hides it (raising OnHide) after `duration` seconds of game time.
  void ShowTutorialWithTimer(float duration);
  // Shows the hint until something hides it.
  void ShowTutorialWithoutTimer();
  // Raises OnHide, then hides.
  void HideTutorial();
  // Hides without raising OnHide.
  void ForceHideTutorial();

  void Update() override;

 private:
  bool isVisible_ = false;
  core::Timer hideTimer_;
};

}  // namespace game::ui::screens
