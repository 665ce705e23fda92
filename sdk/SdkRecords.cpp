/*
 * Keeps one call log per service name and builds the run summary as ordered JSON from those logs
 * and the public fields, which no method here sets.
 */
#include "sdk/SdkRecords.h"

#include "engine/core/Log.h"

namespace sdk {

void SdkRecords::Record(const std::string& service, const std::string& call) {
  calls_[service].push_back(call);
  engine::core::Log::Info(service + ": " + call);
}

const std::vector<std::string>& SdkRecords::Calls(const std::string& service) const {
  // Returned by reference for an unknown service, so it has to outlive the call; looking up with
  // find also keeps a query from adding an empty log.
  static const std::vector<std::string> kNone;
  auto it = calls_.find(service);
  return it == calls_.end() ? kNone : it->second;
}

nlohmann::ordered_json SdkRecords::Summary() const {
  nlohmann::ordered_json ads = nlohmann::ordered_json::array();
  for (const ShownAd& ad : adsShown) {
    ads.push_back({{"unit", ad.unit},
                   {"format", ad.format},
                   {"placement", ad.placement},
                   {"result", ad.result},
                   {"clicked", ad.clicked},
                   {"rewarded", ad.rewarded},
                   {"shownAtSeconds", ad.shownAtSeconds},
                   {"closedAtSeconds", ad.closedAtSeconds ? nlohmann::ordered_json(*ad.closedAtSeconds) : nullptr}});
  }
  nlohmann::ordered_json summary;
  summary["adsShown"] = ads;
  summary["bannerShown"] = bannerShown;
  // An unset time is written as null, so the key is present even when the banner was never shown.
  summary["bannerShownAtSeconds"] = bannerShownAtSeconds ? nlohmann::ordered_json(*bannerShownAtSeconds) : nullptr;
  summary["consentCalls"] = Calls("ScriptedConsentPlatform");
  summary["remoteConfigReadyAt"] = remoteConfigReadyAt ? nlohmann::ordered_json(*remoteConfigReadyAt) : nullptr;
  summary["activation"] = activationState;
  return summary;
}

}  // namespace sdk
