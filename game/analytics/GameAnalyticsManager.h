#pragma once
// Starts the game-events analytics when it is created. The service is handed over before the
// component wakes; without one nothing starts (logged).
#include "engine/scene/Component.h"
#include "sdk/analytics/IGameAnalytics.h"

namespace game::analytics {

class GameAnalyticsManager : public engine::scene::Component {
 public:
  void SetGameAnalytics(sdk::analytics::IGameAnalytics* analytics) { analytics_ = analytics; }

  void Awake() override;

 private:
  sdk::analytics::IGameAnalytics* analytics_ = nullptr;
};

}  // namespace game::analytics
