/*
 * Start only raises a flag. Events and revenue records are copied into two separate lists in call
 * order, without checking that flag, so what arrives before Start is kept too.
 */
#pragma once
// Attribution that starts at once and keeps what it receives.
#include "sdk/attribution/IAttribution.h"

namespace sdk::attribution {

class ImmediateAttribution final : public IAttribution {
 public:
  void Start() override { started_ = true; }
  bool started() const override { return started_; }
  void SendEvent(const std::string& name, const StringParameters& parameters) override {
    events_.emplace_back(name, parameters);
  }
  void LogAdRevenue(const AdRevenue& revenue) override { revenues_.push_back(revenue); }

 private:
  bool started_ = false;
  std::vector<std::pair<std::string, StringParameters>> events_;
  std::vector<AdRevenue> revenues_;
};

}  // namespace sdk::attribution
