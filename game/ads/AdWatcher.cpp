/*
 * Carries one show request at a time from a screen to AppLovinManager and turns the bus events
 * that follow into callbacks. Create subscribes the watcher, StartShowAd opens the wait, and
 * OnEvent lets events through only while that wait lasts. A close or an error event ends the wait;
 * a shown event or a failed display leaves it open. Destroy unsubscribes and can be followed by a
 * new Create.
 */
#include "game/ads/AdWatcher.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace game::ads {

using engine::core::Format;
using engine::core::Log;

namespace {
constexpr uint32_t kCommonWatcherEvents[] = {core::AppLovinErrorEvent::ID, core::AppLovinClosedAdEvent::ID,
                                             core::AppLovinInfoEvent::ID};
}

AdWatcher::~AdWatcher() { Destroy(); }

void AdWatcher::CreateWatcher(AppLovinManager* appLovinManager, int adId, ClosedCallback adClosedCallback,
                              uint32_t shownEventId) {
  // Must come before the fields change: Subscribe(false) removes the listener for the
  // shownEventId_ still held, and a new id would leave the old registration behind.
  if (m_isCreated) Destroy();
  m_appLovinManager = appLovinManager;
  adId_ = adId;
  m_adClosedCallback = std::move(adClosedCallback);
  waitingOnAd_ = false;
  m_isCreated = true;
  shownEventId_ = shownEventId;
  Subscribe(true);
}

void AdWatcher::Subscribe(bool on) {
  auto apply = [&](uint32_t id) {
    if (on) {
      core::EventManager::AddListener(this, id);
    } else {
      core::EventManager::RemoveListener(this, id);
    }
  };
  apply(shownEventId_);
  for (uint32_t id : kCommonWatcherEvents) apply(id);
}

void AdWatcher::Destroy() {
  if (!m_isCreated) return;
  Subscribe(false);
  m_isCreated = false;
  waitingOnAd_ = false;
}

bool AdWatcher::StartShowAd(const std::string& placementName) {
  AppLovinManager* manager = m_appLovinManager.Get();
  // A refusal leaves waitingOnAd_ as it was, so a refused second call during a wait does not end
  // the first. ShowAd only records the request, to be started in a later Update of the manager.
  if (!m_isCreated || !manager || !manager->ShowAd(adId_, placementName)) return false;
  waitingOnAd_ = true;
  return true;
}

bool AdWatcher::IsAdLoaded() const {
  AppLovinManager* manager = m_appLovinManager.Get();
  return manager && manager->GetStateForAd(adId_) == AppLovinState::AdLoaded;
}

void AdWatcher::OnEvent(const core::EventPtr& baseEvent) {
  if (!waitingOnAd_) return;
  const uint32_t id = baseEvent->id;
  // Tested apart from the switch because this id is a run-time value and cannot be a case label.
  // The two shown events are distinct types, so the cast has to follow the id.
  if (id == shownEventId_) {
    int adId = id == core::AppLovinRewardedAdShownEvent::ID ? core::As<core::AppLovinRewardedAdShownEvent>(baseEvent).adId
                                                            : core::As<core::AppLovinUnrewardedAdShownEvent>(baseEvent).adId;
    if (adId == adId_) OnAdShown.Invoke();
    return;
  }
  switch (id) {
    case core::AppLovinInfoEvent::ID: {
      const auto& info = core::As<core::AppLovinInfoEvent>(baseEvent);
      // A failed load is the manager's business; a failed display is retried by it, a close follows.
      if (info.adId == adId_ && info.error == static_cast<int>(core::AppLovinError::FailedToShowAd)) {
        OnFailedToShow.Invoke();
      }
      break;
    }
    case core::AppLovinErrorEvent::ID:
      if (core::As<core::AppLovinErrorEvent>(baseEvent).adId != adId_) break;
      // Cleared before the callbacks run, so a handler that calls StartShowAd again keeps its new
      // wait.
      waitingOnAd_ = false;
      OnGaveUp.Invoke();
      break;
    case core::AppLovinClosedAdEvent::ID: {
      const auto& closed = core::As<core::AppLovinClosedAdEvent>(baseEvent);
      if (closed.adId != adId_) break;
      waitingOnAd_ = false;
      // A copy: the callback may destroy or rebuild this watcher's owner.
      ClosedCallback callback = m_adClosedCallback;
      if (callback) callback(closed);
      break;
    }
    default:
      break;
  }
}

void RewardedAdWatcher::Create(const std::string& placementName, AppLovinManager* appLovinManager, int adId,
                               ClosedCallback adClosedCallback) {
  m_placementName = placementName;
  Log::Info(Format("AdId = {0}, placementName = {1}", adId, placementName));
  CreateWatcher(appLovinManager, adId, std::move(adClosedCallback), core::AppLovinRewardedAdShownEvent::ID);
}

void UnrewardedAdWatcher::Create(AppLovinManager* appLovinManager, int adId, ClosedCallback adClosedCallback) {
  Log::Info(Format("AdId = {0}, placementName = InterstitialAd", adId));
  CreateWatcher(appLovinManager, adId, std::move(adClosedCallback), core::AppLovinUnrewardedAdShownEvent::ID);
}

}  // namespace game::ads
