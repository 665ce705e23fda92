/*
 * Supplies the pacing base class with its data, reading through two borrowed pointers on each call
 * instead of caching; an unset pointer gives zero or false and turns saving into a no-op.
 */
#include "game/ads/GameAdTimeManager.h"

#include "game/ads/AppLovinManager.h"

namespace game::ads {

int GameAdTimeManager::GetLevelsCompletedCount() const { return saveData_ ? saveData_->Data().m_levelCount : 0; }

bool GameAdTimeManager::HasSeenReviewPrompt() const { return saveData_ && saveData_->Data().m_hasSeenReviewPrompt; }

void GameAdTimeManager::SaveHasSeenReviewPrompt() {
  if (!saveData_) return;
  // Set before Save, so that this write includes it.
  saveData_->Data().m_hasSeenReviewPrompt = true;
  saveData_->Save();
}

bool GameAdTimeManager::IsRewardedAdLoaded() const {
  return appLovinManager_ && appLovinManager_->IsAdReady(AppLovinManager::adIdRewarded);
}

}  // namespace game::ads
