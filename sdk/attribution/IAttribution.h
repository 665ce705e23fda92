#pragma once
// The attribution SDK: started once during start-up; receives events with text parameters and ad
// revenue records.
#include <string>
#include <utility>
#include <vector>

namespace sdk::attribution {

using StringParameters = std::vector<std::pair<std::string, std::string>>;

struct AdRevenue {
  std::string monetizationNetwork;  // the network that filled the ad
  std::string mediationNetwork;     // e.g. "applovinmax"
  double revenue = 0.0;
  std::string currency;  // "USD"
  StringParameters additionalParameters;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void Start() = 0;
  virtual bool started() const = 0;
  virtual void SendEvent(const std::string& name, const StringParameters& parameters) = 0;
  virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace sdk::attribution
