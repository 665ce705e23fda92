#pragma once
// Attribution that starts at once.
#include "sdk/attribution/IAttribution.h"

namespace sdk::attribution {

class ImmediateAttribution final : public IAttribution {
 public:
  void Start() override { started_ = true; }
  bool started() const override { return started_; }

 private:
  bool started_ = false;
};

}  // namespace sdk::attribution
