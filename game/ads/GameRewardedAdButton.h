#pragma once
// The button behind every offer of a reward for watching an ad (a component on an engine button).
// Create wires the owner's callbacks and its own watcher for the rewarded unit (ad id 1). A tap asks
// the ad manager under `placement`; the owner hears the tap (onClicked) and the close with whether the
// ad was watched (onClosed). A request the ad manager refuses, or one it gives up, ends at once as not
// watched, so a screen that waits for the close never waits in vain.
//
// Every frame: m_enableWhileLoading is shown and m_disableWhileLoading hidden exactly while an ad is
// awaited. Without a no-internet label the button is interactable only while allowed and loaded; with
// one it stays clickable, greys out (its disabled colour), and a tap without a connection shows the
// label instead of asking for an ad.
//
//   { "type": "GameRewardedAdButton", "placement": "rv_win_x3", "m_enableWhileLoading": "Spinner",
//     "m_disableWhileLoading": "Icon", "noInternetLabel": "NoInternet" }   (paths below the button)
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ads/AdTimeManager.h"
#include "game/ads/AdWatcher.h"
#include "game/ads/IRewardedAdButton.h"
#include "game/analytics/AdEventReporter.h"

namespace game::ui::screens {
class NoInternetLabel;
}

namespace game::ads {

class GameRewardedAdButton : public engine::scene::Component, public IRewardedAdButton {
 public:
  std::string placement;
  engine::scene::Ref<engine::scene::GameObject> m_enableWhileLoading;
  engine::scene::Ref<engine::scene::GameObject> m_disableWhileLoading;
  engine::scene::Ref<ui::screens::NoInternetLabel> noInternetLabel;

  template <class V>
  void Reflect(V& v) {
    v("placement", placement);
    v("m_enableWhileLoading", enableWhileLoadingPath_);
    v("m_disableWhileLoading", disableWhileLoadingPath_);
    v("noInternetLabel", noInternetLabelPath_);
  }

  // The ad manager and pacing it asks (the running ones when unset).
  void SetAdServices(AppLovinManager* appLovinManager, AdTimeManager* adTimeManager) {
    appLovinManager_ = appLovinManager;
    adTimeManager_ = adTimeManager;
  }

  RewardedAdButtonCreateType GetCreateType() const override {
    return RewardedAdButtonCreateType::ClickedClosedWithResult;
  }
  void Create(std::function<void()> onClicked, std::function<void(bool watched)> onClosed) override;
  void SetInteractable(bool interactable) override;
  void Destroy();
  bool IsCreated() const { return _isCreated; }
  bool interactable() const { return _interactable; }

  // Rewarded ads are allowed and the ad is loaded.
  bool HasInternetConnection() const;
  const RewardedAdWatcher& adWatcher() const { return _adWatcher; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Resolve();
  void RefreshLook();
  void OnClick();
  void OnAdClosed(const core::AppLovinClosedAdEvent& evt);
  void OnAdFailedToShow();
  void OnAdGaveUp();
  void Report(analytics::AdEventAction action, analytics::AdEventResult result,
              std::optional<bool> overrideIsReady = std::nullopt) const;
  AppLovinManager* Manager() const;
  AdTimeManager* Pacing() const;

  std::function<void()> _onClicked;
  std::function<void(bool)> _onClosed;
  engine::scene::Ref<engine::ui::Button> _button;
  bool _interactable = false;
  bool _isCreated = false;
  RewardedAdWatcher _adWatcher;
  engine::ui::ClickEvent::ListenerId clickHandler_ = engine::ui::ClickEvent::kNoListener;
  int failedHandler_ = 0;
  int gaveUpHandler_ = 0;
  bool resolved_ = false;
  std::string enableWhileLoadingPath_, disableWhileLoadingPath_, noInternetLabelPath_;
  engine::scene::Ref<AppLovinManager> appLovinManager_;
  engine::scene::Ref<AdTimeManager> adTimeManager_;
};

}  // namespace game::ads
