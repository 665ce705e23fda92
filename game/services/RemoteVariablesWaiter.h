#pragma once
// Announces on the bus that the remote variables are in (Event_ABTestVariablesApplied) once the remote
// configuration is ready, or after a 10-second wait of real time, so the start-up never hangs on it.
#include "engine/scene/Component.h"
#include "sdk/remoteconfig/IRemoteConfig.h"

namespace game::services {

class RemoteVariablesWaiter : public engine::scene::Component {
 public:
  static constexpr float kTimeoutSeconds = 10.0f;

  void SetRemoteConfig(const sdk::remoteconfig::IRemoteConfig* config) { config_ = config; }
  bool applied() const { return applied_; }

  void Start() override;
  void Update() override;

 private:
  const sdk::remoteconfig::IRemoteConfig* config_ = nullptr;
  double startedAt_ = 0.0;
  bool applied_ = false;
};

}  // namespace game::services
