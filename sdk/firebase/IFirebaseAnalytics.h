#pragma once
// Firebase Analytics: named events with ordered, typed parameters (the game sends ad revenue here).
#include <string>

#include "sdk/analytics/IGameAnalytics.h"

namespace sdk::firebase {

class IFirebaseAnalytics {
 public:
  virtual ~IFirebaseAnalytics() = default;
  virtual void LogEvent(const std::string& name, const analytics::Parameters& parameters) = 0;
};

}  // namespace sdk::firebase
