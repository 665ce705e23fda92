#pragma once
// Starts the engine vendor's cloud services on its first frame, without waiting for them, and logs a
// failure with its reason. The start-up waits until State() is no longer Initializing. One instance:
// a second one logs and removes its object.
#include <string>

#include "engine/scene/Component.h"
#include "sdk/cloud/ICloudServices.h"

namespace game::analytics {

class InitializeCloudServices : public engine::scene::Component {
 public:
  static InitializeCloudServices* Instance() { return s_instance; }
  static void ResetForTests() { s_instance = nullptr; }

  std::string environment = "production";

  void SetCloudServices(sdk::cloud::ICloudServices* cloud) { cloud_ = cloud; }
  // The services' state; Uninitialized without a service.
  sdk::cloud::ServicesState State() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static InitializeCloudServices* s_instance;
  sdk::cloud::ICloudServices* cloud_ = nullptr;
  bool failureLogged_ = false;
};

}  // namespace game::analytics
