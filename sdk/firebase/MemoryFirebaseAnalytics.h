/*
 * Appends each logged event, its name and parameters together, to a vector in call order, and
 * lends that vector by const reference, so a caller also sees events logged later.
 */
#pragma once
// Firebase Analytics that keeps every event in memory.
#include <vector>

#include "sdk/firebase/IFirebaseAnalytics.h"

namespace sdk::firebase {

class MemoryFirebaseAnalytics final : public IFirebaseAnalytics {
 public:
  struct Event {
    std::string name;
    analytics::Parameters parameters;
  };
  void LogEvent(const std::string& name, const analytics::Parameters& parameters) override {
    events_.push_back({name, parameters});
  }
  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace sdk::firebase
