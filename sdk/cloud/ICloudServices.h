#pragma once
// The engine vendor's cloud services, which the start-up waits for before it starts the ads.
namespace sdk::cloud {

enum class ServicesState { Uninitialized = 0, Initializing = 1, Initialized = 2, Failed = 3 };

class ICloudServices {
 public:
  virtual ~ICloudServices() = default;
  virtual void Initialize() = 0;
  virtual ServicesState state() const = 0;
};

}  // namespace sdk::cloud
