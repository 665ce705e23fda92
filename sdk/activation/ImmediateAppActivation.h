#pragma once
// App activation that is ready at once and counts activations.
#include "sdk/activation/IAppActivation.h"

namespace sdk::activation {

class ImmediateAppActivation final : public IAppActivation {
 public:
  void Init(std::function<void()> initialized) override {
    initialized_ = true;
    if (initialized) initialized();
  }
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { ++activations_; }
  int activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
};

}  // namespace sdk::activation
