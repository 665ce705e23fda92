#pragma once
// Cloud services that are up as soon as they are asked to start.
#include "sdk/cloud/ICloudServices.h"

namespace sdk::cloud {

class ImmediateCloudServices final : public ICloudServices {
 public:
  void Initialize(const std::string& /*environment*/) override { state_ = ServicesState::Initialized; }
  ServicesState state() const override { return state_; }
  std::string failureText() const override { return {}; }

 private:
  ServicesState state_ = ServicesState::Uninitialized;
};

}  // namespace sdk::cloud
