/*
 * Gates an interstitial request on pacing and on gameplay, then turns the watcher's later
 * callbacks into analytics events. All state is static and shared: one watcher, its two handler
 * ids and the last placement name. Create binds the watcher to a manager and to the callbacks, so
 * it comes before the first ShowNowOrNever. The outcome arrives after that call has returned,
 * which is why the placement is remembered here.
 */
#include "game/ads/GameInterstitial.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/ads/AdTimeManager.h"
#include "game/analytics/AdEventReporter.h"
#include "game/flow/LevelManager.h"

namespace game::ads {

using engine::core::Format;
using engine::core::Log;

std::string GameInterstitial::m_placementName;
int GameInterstitial::failedHandler_ = 0;
int GameInterstitial::gaveUpHandler_ = 0;

UnrewardedAdWatcher& GameInterstitial::AdWatcher() {
  // Never destroyed: it may outlive the bus at exit.
  static auto* watcher = new UnrewardedAdWatcher();
  return *watcher;
}

void GameInterstitial::Create(AppLovinManager* appLovinManager) {
  UnrewardedAdWatcher& watcher = AdWatcher();
  // Create can run again: the earlier handlers come off first, or one failure would be reported
  // twice by the same watcher.
  watcher.OnFailedToShow.Remove(failedHandler_);
  watcher.OnGaveUp.Remove(gaveUpHandler_);
  watcher.Create(appLovinManager ? appLovinManager : AppLovinManager::Instance(), AppLovinManager::adIdInterstitial,
                 &GameInterstitial::OnInterClosed);
  failedHandler_ = watcher.OnFailedToShow.Add(&GameInterstitial::OnInterFailedToShow);
  gaveUpHandler_ = watcher.OnGaveUp.Add(&GameInterstitial::OnInterFailedToShow);
}

bool GameInterstitial::ShowNowOrNever(const std::string& placementName) {
  AdTimeManager* pacing = AdTimeManager::Instance();
  // No pacing manager means no ad, whereas a missing level manager in the check below counts as no
  // level being played.
  bool allowed = pacing && pacing->IsAllowedToShowInterstitialAd();
  flow::LevelManager* level = flow::LevelManager::Instance();
  if (allowed && level && level->IsGameplay()) {
    // Never in the middle of a level.
    Log::Info("InterstitialAd : a level is being played; not shown");
    allowed = false;
  }
  Log::Info(Format("InterstitialAd : IsAllowed={0}, placementName = {1}", allowed, placementName));
  if (!allowed) return false;
  bool requested = AdWatcher().StartShowAd(placementName);
  AppLovinManager* manager = AppLovinManager::Instance();
  Log::Info(Format("InterstitialAd : State={0}, ShowAd = {1}",
                   ToString(manager ? manager->State() : AppLovinState::Uninitialized), requested));
  // Reached only after the gate: a chance refused by pacing or gameplay leaves the previous name,
  // so an earlier ad that closes late is still reported under its own placement.
  m_placementName = placementName;
  return requested;
}

void GameInterstitial::OnInterClosed(const core::AppLovinClosedAdEvent& evt) {
  if (analytics::IAdEventReporter* reporter = analytics::CurrentAdEventReporter()) {
    // A click outranks everything else, and any close without one counts as Watched; resultWatched
    // is not consulted for this ad type.
    reporter->SendAdEvent(analytics::AdEventType::Interstitial, analytics::AdEventAction::Closed,
                          evt.resultClicked ? analytics::AdEventResult::Clicked : analytics::AdEventResult::Watched,
                          m_placementName);
  }
}

// Serves both OnFailedToShow and OnGaveUp, so analytics sees the same action for either.
void GameInterstitial::OnInterFailedToShow() {
  if (analytics::IAdEventReporter* reporter = analytics::CurrentAdEventReporter()) {
    reporter->SendAdEvent(analytics::AdEventType::Interstitial, analytics::AdEventAction::FailedToShow,
                          analytics::AdEventResult::None, m_placementName);
  }
}

void GameInterstitial::ResetForTests() {
  UnrewardedAdWatcher& watcher = AdWatcher();
  watcher.OnFailedToShow.Remove(failedHandler_);
  watcher.OnGaveUp.Remove(gaveUpHandler_);
  failedHandler_ = gaveUpHandler_ = 0;
  watcher.Destroy();
  m_placementName.clear();
}

}  // namespace game::ads
