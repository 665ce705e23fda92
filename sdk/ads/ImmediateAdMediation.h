#pragma once
// Ad mediation that initialises at once.
#include "sdk/ads/IAdMediation.h"

namespace sdk::ads {

class ImmediateAdMediation final : public IAdMediation {
 public:
  void SetSdkKey(const std::string& key) override { key_ = key; }
  void Initialize(std::function<void(const SdkConfiguration&)> initialized) override {
    initialized_ = true;
    if (initialized) initialized(SdkConfiguration{true, "US"});
  }
  bool IsInitialized() const override { return initialized_; }
  const std::string& sdkKey() const { return key_; }

 private:
  std::string key_;
  bool initialized_ = false;
};

}  // namespace sdk::ads
