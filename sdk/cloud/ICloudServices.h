#pragma once
// The engine vendor's cloud services, which the start-up waits for before it starts the ads.
#include <string>

namespace sdk::cloud {

enum class ServicesState { Uninitialized = 0, Initializing = 1, Initialized = 2, Failed = 3 };

class ICloudServices {
 public:
  virtual ~ICloudServices() = default;
  // Starts initialisation for the named environment ("production") without blocking.
  virtual void Initialize(const std::string& environment) = 0;
  virtual ServicesState state() const = 0;
  // Why initialisation failed; empty unless the state is Failed.
  virtual std::string failureText() const = 0;
};

}  // namespace sdk::cloud
