/*
 * Every call takes effect at once in members of the object: a flag, a counter and a growing list.
 * Nothing is sent or written anywhere.
 */
#pragma once
// Analytics that keep every reported event in memory.
#include "sdk/analytics/IGameAnalytics.h"

namespace sdk::analytics {

class MemoryGameAnalytics final : public IGameAnalytics {
 public:
  struct Event {
    std::string name;
    Parameters parameters;
  };
  void Activate() override { active_ = true; }
  void ReportEvent(const std::string& name, const Parameters& parameters) override { events_.push_back({name, parameters}); }
  // Only counts the call; the events stay in the list after a flush.
  void Flush() override { ++flushes_; }
  bool active() const { return active_; }
  const std::vector<Event>& events() const { return events_; }

 private:
  bool active_ = false;
  int flushes_ = 0;
  std::vector<Event> events_;
};

}  // namespace sdk::analytics
