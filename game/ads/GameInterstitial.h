#pragma once
// The one place that asks for interstitials. ShowNowOrNever asks the pacing rules and, when they
// allow it and no level is being played, asks the ad manager through the shared watcher; a refused
// chance is lost (the next level load asks again). Closes and failures are reported to analytics
// under the placement of the last request. The only placement is "inter_level_start".
#include <string>

#include "game/ads/AdWatcher.h"

namespace game::ads {

class GameInterstitial {
 public:
  static constexpr const char* kPlacementLevelStart = "inter_level_start";

  // Makes the shared watcher for the interstitial unit (ad id 0) of `appLovinManager` (the running
  // ad manager when null).
  static void Create(AppLovinManager* appLovinManager = nullptr);
  // True when the request was made.
  static bool ShowNowOrNever(const std::string& placementName);
  static UnrewardedAdWatcher& AdWatcher();
  static const std::string& placementName() { return m_placementName; }
  static void ResetForTests();

 private:
  static void OnInterClosed(const core::AppLovinClosedAdEvent& evt);
  static void OnInterFailedToShow();

  static std::string m_placementName;
  static int failedHandler_;
  static int gaveUpHandler_;
};

}  // namespace game::ads
