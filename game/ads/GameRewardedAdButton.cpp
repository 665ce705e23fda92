/*
 * Runs a rewarded offer from tap to result. Create wires the engine button and the watcher to this
 * component, Update polls the watcher to keep the look current, and OnClick makes the request. The
 * outcome comes back through the watcher as a close, a failed display or a give-up, and is passed
 * to the owner, to analytics or to both. Destroy undoes the wiring, and _isCreated guards against
 * doing either step twice.
 */
#include "game/ads/GameRewardedAdButton.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/ui/screens/NoInternetLabel.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ads {

using engine::core::Format;
using engine::core::Log;

void GameRewardedAdButton::Awake() { Resolve(); }

void GameRewardedAdButton::Resolve() {
  // Both Awake and Create come here, so an owner may call Create before Awake has run; the paths
  // are looked up once.
  if (resolved_) return;
  resolved_ = true;
  ui::screens::ResolveBelow(*this, m_enableWhileLoading, enableWhileLoadingPath_, "GameRewardedAdButton",
                            "m_enableWhileLoading");
  ui::screens::ResolveBelow(*this, m_disableWhileLoading, disableWhileLoadingPath_, "GameRewardedAdButton",
                            "m_disableWhileLoading");
  ui::screens::ResolveBelow(*this, noInternetLabel, noInternetLabelPath_, "GameRewardedAdButton", "noInternetLabel");
}

AppLovinManager* GameRewardedAdButton::Manager() const {
  // The fallback is looked up on each call, so a manager that starts later is still found; the
  // watcher, however, keeps the one passed to it in Create.
  return appLovinManager_ ? appLovinManager_.Get() : AppLovinManager::Instance();
}

AdTimeManager* GameRewardedAdButton::Pacing() const {
  return adTimeManager_ ? adTimeManager_.Get() : AdTimeManager::Instance();
}

void GameRewardedAdButton::Create(std::function<void()> onClicked, std::function<void(bool watched)> onClosed) {
  Resolve();
  if (_isCreated) {
    engine::scene::Transform* parent = transform().parent();
    Log::Error(Format("RV Button '{0}' (parent: '{1}') already created!", gameObject().name(),
                      parent ? parent->gameObject().name() : std::string()));
    // Takes the old listener and handlers off before new ones are added; otherwise one tap would
    // run OnClick twice.
    Destroy();
  }
  _isCreated = true;
  _button = gameObject().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* button = _button.Get()) {
    clickHandler_ = button->onClick.AddListener([this] { OnClick(); });
  } else {
    Log::Error("GameRewardedAdButton: Create: '" + gameObject().name() + "' has no button; taps cannot reach it");
  }
  _onClicked = std::move(onClicked);
  _onClosed = std::move(onClosed);
  _adWatcher.Create(placement, Manager(), AppLovinManager::adIdRewarded,
                    [this](const core::AppLovinClosedAdEvent& evt) { OnAdClosed(evt); });
  failedHandler_ = _adWatcher.OnFailedToShow.Add([this] { OnAdFailedToShow(); });
  gaveUpHandler_ = _adWatcher.OnGaveUp.Add([this] { OnAdGaveUp(); });
  // Forced to false so that the next call sees a change; SetInteractable(true) would otherwise
  // return early after a second Create and skip RefreshLook.
  _interactable = false;
  SetInteractable(true);
  ui::screens::SetActiveIfThere(m_disableWhileLoading, true);
  ui::screens::SetActiveIfThere(m_enableWhileLoading, false);
  if (ui::screens::NoInternetLabel* label = noInternetLabel.Get()) label->Hide();
}

void GameRewardedAdButton::Destroy() {
  // Makes repeated calls harmless: the owner, a second Create and OnDestroy can each end up here.
  if (!_isCreated) return;
  _adWatcher.OnFailedToShow.Remove(failedHandler_);
  _adWatcher.OnGaveUp.Remove(gaveUpHandler_);
  failedHandler_ = gaveUpHandler_ = 0;
  if (engine::ui::Button* button = _button.Get()) button->onClick.RemoveListener(clickHandler_);
  clickHandler_ = engine::ui::ClickEvent::kNoListener;
  _adWatcher.Destroy();
  _isCreated = false;
}

void GameRewardedAdButton::OnDestroy() { Destroy(); }

void GameRewardedAdButton::SetInteractable(bool interactable) {
  if (_interactable == interactable) return;
  _interactable = interactable;
  RefreshLook();
}

bool GameRewardedAdButton::HasInternetConnection() const {
  AdTimeManager* pacing = Pacing();
  // No network test is made: an ad that is still loading, or pacing that forbids rewarded ads,
  // also reads as no connection and leads to the label.
  return pacing && pacing->IsAllowedToShowRewardedAd() && _adWatcher.IsAdLoaded();
}

void GameRewardedAdButton::Update() {
  if (!_isCreated) return;
  const bool waiting = _adWatcher.WaitingOnAd();
  ui::screens::SetActiveIfThere(m_enableWhileLoading, waiting);
  ui::screens::SetActiveIfThere(m_disableWhileLoading, !waiting);
  // Polled every frame because pacing and ad readiness can change without any call to this button.
  RefreshLook();
}

void GameRewardedAdButton::RefreshLook() {
  engine::ui::Button* button = _button.Get();
  if (!button) return;
  if (!noInternetLabel) {
    button->interactable = _interactable && HasInternetConnection();
    return;
  }
  // With the label the button stays clickable, so a tap can say why nothing happens.
  button->interactable = true;
  if (engine::ui::Graphic* graphic = button->targetGraphic()) {
    graphic->color = HasInternetConnection() && _interactable ? button->colors.normalColor : button->colors.disabledColor;
  }
}

void GameRewardedAdButton::OnClick() {
  // With a label the engine button stays clickable even when the owner has switched the offer off,
  // so the flag has to be checked here.
  if (!_interactable) return;
  if (!HasInternetConnection()) {
    if (ui::screens::NoInternetLabel* label = noInternetLabel.Get()) label->Show();
    return;
  }
  // An ad is already awaited: a second tap neither makes another request nor calls the owner
  // again.
  if (_adWatcher.WaitingOnAd()) return;
  const bool accepted = _adWatcher.StartShowAd(placement);
  // An accepted request is reported by analytics itself when the show starts.
  if (!accepted) Report(analytics::AdEventAction::Clicked, analytics::AdEventResult::None, false);
  // The owner hears the tap before any refusal. Its callback may destroy this button's wiring,
  // hence the fresh look at _isCreated before onClosed is called.
  if (_onClicked) _onClicked();
  // Nothing will close: the owner's wait ends here, as not watched.
  if (!accepted && _isCreated && _onClosed) _onClosed(false);
}

void GameRewardedAdButton::OnAdClosed(const core::AppLovinClosedAdEvent& evt) {
  if (_onClosed) _onClosed(evt.resultWatched);
  // The owner gets resultWatched alone, while analytics gets one result with the click ranked
  // first: an ad both watched and clicked gives the owner true and analytics Clicked; with neither
  // flag set they get false and Canceled.
  analytics::AdEventResult result = evt.resultClicked   ? analytics::AdEventResult::Clicked
                                    : evt.resultWatched ? analytics::AdEventResult::Watched
                                                        : analytics::AdEventResult::Canceled;
  Report(analytics::AdEventAction::Closed, result);
}

void GameRewardedAdButton::OnAdFailedToShow() {
  // Only reported: the owner's wait goes on, since a failed display is not the end of the request.
  // A close or a give-up ends it.
  Report(analytics::AdEventAction::FailedToShow, analytics::AdEventResult::None);
}

void GameRewardedAdButton::OnAdGaveUp() {
  Report(analytics::AdEventAction::FailedToShow, analytics::AdEventResult::None);
  // No close will follow a give-up, so the owner is released here with the same answer as for an
  // unwatched ad.
  if (_onClosed) _onClosed(false);
}

void GameRewardedAdButton::Report(analytics::AdEventAction action, analytics::AdEventResult result,
                                  std::optional<bool> overrideIsReady) const {
  if (analytics::IAdEventReporter* reporter = analytics::CurrentAdEventReporter()) {
    reporter->SendAdEvent(analytics::AdEventType::Rewarded, action, result, placement, overrideIsReady);
  }
}

}  // namespace game::ads
