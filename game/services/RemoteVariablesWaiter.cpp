/*
 * Polls the configuration on every update and queues the event once, on readiness or timeout;
 * without a configuration set, only the timeout can end the wait.
 */
#include "game/services/RemoteVariablesWaiter.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"

namespace game::services {

void RemoteVariablesWaiter::Start() { startedAt_ = engine::time::Time::realtimeSinceStartup(); }

void RemoteVariablesWaiter::Update() {
  if (applied_) return;
  bool ready = config_ && config_->IsReady();
  // Strictly greater: at exactly 10 seconds it still waits.
  bool timedOut = engine::time::Time::realtimeSinceStartup() - startedAt_ > kTimeoutSeconds;
  if (!ready && !timedOut) return;
  if (!ready) engine::core::Log::Warning("RemoteVariablesWaiter: remote variables did not arrive in time; using defaults");
  applied_ = true;
  core::EventManager::Queue(std::make_shared<core::Event_ABTestVariablesApplied>());
}

}  // namespace game::services
