#pragma once
// The lose window: retry plays the level again (the back key too); a watched rewarded ad skips the
// level, which then counts as won and the win screens follow. Retry and skip each leave once per
// opening.
//
//   { "type": "LoseWindow", "retryButton": "Retry", "skinButton": "Skip" }   (paths below the window)
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/ui/UIWindow.h"
#include "game/ui/screens/end/EndScreenSupport.h"

namespace game::ui::screens::end {

class LoseWindow : public ui::UIWindow {
 public:
  engine::scene::Ref<engine::ui::Button> retryButton;
  engine::scene::Ref<ads::GameRewardedAdButton> skinButton;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("retryButton", retryPath_);
    v("skinButton", skipPath_);
  }

  void SetButtonsInteractable(bool interactable);
  void OnClickedRetry();
  void OnRVClosed(bool watched);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool HandleBack() override;

 private:
  void Leave();

  std::string retryPath_, skipPath_;
  OnceGuard leaveGuard_;
  engine::ui::ClickEvent::ListenerId retryListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens::end
