/*
 * Guards a single instance and drives the cloud services through it: Awake claims the instance,
 * Start sends the request with the environment name, and Update polls the state for a failure.
 */
#include "game/analytics/InitializeCloudServices.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game::analytics {

using engine::core::Log;

InitializeCloudServices* InitializeCloudServices::s_instance = nullptr;

sdk::cloud::ServicesState InitializeCloudServices::State() const {
  return cloud_ ? cloud_->state() : sdk::cloud::ServicesState::Uninitialized;
}

void InitializeCloudServices::Awake() {
  if (s_instance && s_instance != this) {
    Log::Error("InitializeCloudServices: Awake: second instance of " + gameObject().name());
    world().Destroy(&gameObject());
    return;
  }
  s_instance = this;
}

void InitializeCloudServices::Start() {
  // An instance turned away in Awake must not initialise the services a second time.
  if (s_instance != this) return;
  if (!cloud_) {
    Log::Warning("InitializeCloudServices: Start: no cloud services to start");
    return;
  }
  cloud_->Initialize(environment);
}

void InitializeCloudServices::Update() {
  // The answer comes in a later frame; a failure is told once.
  if (s_instance != this || failureLogged_ || State() != sdk::cloud::ServicesState::Failed) return;
  failureLogged_ = true;
  // cloud_ needs no check here: State() can be Failed only when a service is set.
  std::string reason = cloud_->failureText();
  Log::Error("InitializeCloudServices: Initialize: " + (reason.empty() ? std::string("failed without a reason") : reason));
}

void InitializeCloudServices::OnDestroy() {
  // A removed second instance leaves the first one's pointer alone.
  if (s_instance == this) s_instance = nullptr;
}

}  // namespace game::analytics
