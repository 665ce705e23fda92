#pragma once
// The game-events analytics service: initialised once, then named events with ordered, typed
// parameters, buffered until Flush sends them.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk::analytics {

using ParameterValue = std::variant<long long, double, bool, std::string>;
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;
  virtual void Activate() = 0;
  virtual void ReportEvent(const std::string& name, const Parameters& parameters) = 0;
  // Sends the buffered events now.
  virtual void Flush() = 0;
};

}  // namespace sdk::analytics
