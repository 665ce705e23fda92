#pragma once
// How the ad placements report to the game's analytics without knowing the reporter: the reporter
// (the game's analytics component) installs itself here while it lives; with none installed the
// reports are dropped.
#include <optional>
#include <string>

#include "sdk/analytics/IGameAnalytics.h"

namespace game::analytics {

enum class AdEventType { Interstitial = 0, Rewarded = 1, Banner = 2 };
enum class AdEventAction { Clicked = 0, Shown = 1, Closed = 2, FailedToShow = 3 };
enum class AdEventResult { None = 0, Watched = 1, Canceled = 2, Clicked = 3 };

class IAdEventReporter {
 public:
  virtual ~IAdEventReporter() = default;
  // An ad interaction under `placement`; `overrideIsReady` replaces the ad manager's readiness.
  virtual void SendAdEvent(AdEventType type, AdEventAction action, AdEventResult result, const std::string& placement,
                           std::optional<bool> overrideIsReady = std::nullopt) = 0;
  // A plain app event (a tracked button's tap).
  virtual void LogAppEvent(const std::string& eventName, const sdk::analytics::Parameters& parameters = {}) = 0;
};

// The installed reporter, or null.
IAdEventReporter* CurrentAdEventReporter();
void SetAdEventReporter(IAdEventReporter* reporter);

}  // namespace game::analytics
