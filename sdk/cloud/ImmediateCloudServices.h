#pragma once
// Cloud services that are up as soon as they are asked to start.
#include "sdk/cloud/ICloudServices.h"

namespace sdk::cloud {

class ImmediateCloudServices final : public ICloudServices {
 public:
  void Initialize() override { state_ = ServicesState::Initialized; }
  ServicesState state() const override { return state_; }

 private:
  ServicesState state_ = ServicesState::Uninitialized;
};

}  // namespace sdk::cloud
