#pragma once
// What the SDK stand-ins were asked and what they showed, for tests and the run summary: one call log
// per service (each call also goes to the engine log as "Service: call"), the full-screen ads shown,
// whether the banner was on screen, and when remote configuration and app activation were ready.
// Main thread only; the Firebase check's worker never records.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

struct ShownAd {
  std::string unit;
  std::string format;  // "INTER" or "REWARDED"
  std::string placement;
  // "watched", "closed early" or "display failed"; "showing" while on screen.
  std::string result;
  bool clicked = false;
  bool rewarded = false;
  double shownAtSeconds = 0.0;                // real time since start-up of the show call
  std::optional<double> closedAtSeconds;      // when it was hidden; none while on screen or after a failure
};

class SdkRecords {
 public:
  // Appends `call` to the log of `service` and writes "Service: call" to the engine log. Values that
  // must stay private (keys) are never passed here.
  void Record(const std::string& service, const std::string& call);
  // The calls `service` received, in order (empty for a service that received none).
  const std::vector<std::string>& Calls(const std::string& service) const;

  std::vector<ShownAd> adsShown;
  bool bannerShown = false;
  std::optional<double> bannerShownAtSeconds;  // the first time the banner was on screen
  std::optional<double> remoteConfigReadyAt;  // real time from which it answers ready; none: never
  std::string activationState = "not started";  // "initialising", "initialised", "activated"

  // {"adsShown": [{"unit", "format", "placement", "result", "clicked", "rewarded", "shownAtSeconds",
  //  "closedAtSeconds"}], "bannerShown", "bannerShownAtSeconds",
  //  "consentCalls": [...], "remoteConfigReadyAt" (null: never), "activation"}.
  nlohmann::ordered_json Summary() const;

 private:
  std::map<std::string, std::vector<std::string>> calls_;
};

}  // namespace sdk
