#pragma once
// The ad mediation SDK, as far as the start-up uses it: key, initialisation and its configuration.
#include <functional>
#include <string>

namespace sdk::ads {

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode;
};

class IAdMediation {
 public:
  virtual ~IAdMediation() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  // `initialized` runs on the main thread once the SDK is ready.
  virtual void Initialize(std::function<void(const SdkConfiguration&)> initialized) = 0;
  virtual bool IsInitialized() const = 0;
};

}  // namespace sdk::ads
