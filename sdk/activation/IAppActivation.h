#pragma once
// The social SDK's app activation: initialise, then report that the app was activated.
#include <functional>

namespace sdk::activation {

class IAppActivation {
 public:
  virtual ~IAppActivation() = default;
  virtual void Init(std::function<void()> initialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace sdk::activation
