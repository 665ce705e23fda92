/*
 * Passes the component's wake-up on as one Activate call; a service set later is not started.
 */
#include "game/analytics/GameAnalyticsManager.h"

#include "engine/core/Log.h"

namespace game::analytics {

void GameAnalyticsManager::Awake() {
  if (!analytics_) {
    engine::core::Log::Warning("GameAnalyticsManager: Awake: no game-events analytics to start");
    return;
  }
  analytics_->Activate();
}

}  // namespace game::analytics
