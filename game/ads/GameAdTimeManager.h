#pragma once
// The game's pacing: levels completed and the review flag come from the save data, whether a
// rewarded ad is loaded from the ad manager (rewarded unit, id 1).
#include "game/ads/AdTimeManager.h"
#include "game/data/SaveDataManager.h"

namespace game::ads {

class AppLovinManager;

class GameAdTimeManager : public AdTimeManager {
 public:
  // Null arguments read as no levels completed and no ad loaded.
  void SetReferences(data::SaveDataManager* saveData, AppLovinManager* appLovinManager) {
    saveData_ = saveData;
    appLovinManager_ = appLovinManager;
  }

  int GetLevelsCompletedCount() const override;
  bool HasSeenReviewPrompt() const override;
  void SaveHasSeenReviewPrompt() override;
  bool IsRewardedAdLoaded() const override;

 private:
  data::SaveDataManager* saveData_ = nullptr;
  AppLovinManager* appLovinManager_ = nullptr;
};

}  // namespace game::ads
