#pragma once
// The game's remote variables: ten integer keys into the ad pacing thresholds, in this order.
#include "engine/scene/Ref.h"
#include "game/ads/AdTimeManager.h"
#include "game/services/GameAnalyticsABTestBase.h"

namespace game::services {

class GameABTest : public GameAnalyticsABTestBase {
 public:
  // The pacing the values go into (the running one when unset).
  void SetAdTimeManager(ads::AdTimeManager* adTimeManager) { adTimeManager_ = adTimeManager; }

 protected:
  void ApplyValues() override;

 private:
  engine::scene::Ref<ads::AdTimeManager> adTimeManager_;
};

}  // namespace game::services
