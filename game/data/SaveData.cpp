/*
 * Works out the player's place in a repeating level list, tracks link rewards and tutorials, and
 * decides whether and how a reward is granted. Granting passes through CanGiveReward and then goes
 * to the bound IRewardServices, which handles skins and coins. Changes stay in memory until the
 * owner saves them.
 */
#include "game/data/SaveData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/save/CheckedMath.h"
#include "game/data/save/IRewardServices.h"

namespace game::data {

using engine::core::Log;

SaveData::SaveData() {
  // Same order as the record always had: the trail's index, 0 here, becomes the first unlocked skin.
  m_unlockedGenericSkins.push_back(m_equippedTrailSkinIndex);
}

// Counts whole passes through the list: 25 completed levels over a list of 10 give 2. The guard
// also keeps an empty list from dividing by zero.
int SaveData::LevelLoop(int levelsCount) const {
  if (levelsCount <= 0 || m_levelCount <= 0) return 0;
  return m_levelCount / levelsCount;
}

int SaveData::LevelIndex(int levelsCount) const {
  if (m_levelCount < 0) return 0;
  if (levelsCount <= 0) return m_levelCount;
  int loop = LevelLoop(levelsCount);
  // In the first pass the modulus below would be 0, so this return must come first. Later, 25
  // levels over 10 give loop 2 and 25 % 20 = 5.
  if (loop < 1) return m_levelCount;
  // levelsCount * loop <= m_levelCount, so the product cannot overflow.
  return m_levelCount % (levelsCount * loop);
}

void SaveData::SetReceivedLinkReward(int linkIndex) {
  // The shift is done unsigned so that bit 31 is well defined. Link 33 maps to 33 & 31 = 1 and
  // shares its bit with link 1.
  uint32_t mask = static_cast<uint32_t>(m_receivedLinkRewardsBitMask) | (1u << (static_cast<uint32_t>(linkIndex) & 31u));
  m_receivedLinkRewardsBitMask = static_cast<int32_t>(mask);
}

bool SaveData::HasReceivedLinkReward(int linkIndex) const {
  uint32_t bit = 1u << (static_cast<uint32_t>(linkIndex) & 31u);
  return (static_cast<uint32_t>(m_receivedLinkRewardsBitMask) & bit) != 0;
}

bool SaveData::CanGiveReward(const Reward* reward) const {
  if (reward == nullptr || reward->type == RewardType::None) return false;
  if (reward->type == RewardType::Skin) {
    if (rewardServices_ == nullptr) {
      Log::Warning("SaveData: CanGiveReward: no skin system bound, skin reward refused");
      return false;
    }
    return !rewardServices_->IsSkinUnlocked(reward->skinIndex);
  }
  return true;
}

void SaveData::GiveReward(const Reward* reward, std::string_view unlockSource, float coinDelay) {
  // This check covers null, None, owned skins and a skin without services, which is why the Skin
  // case uses rewardServices_ unchecked.
  if (!CanGiveReward(reward)) return;
  switch (reward->type) {
    case RewardType::None:
      return;
    case RewardType::Skin:
      rewardServices_->UnlockAndEquipSkin(reward->skinIndex, unlockSource);
      return;
    case RewardType::Coins:
      if (rewardServices_ != nullptr) {
        rewardServices_->AddCoins(reward->currencyAmount, coinDelay);
      } else {
        m_coins = SaturatingAdd(m_coins, reward->currencyAmount);
      }
      return;
  }
  // Reached only by a number outside the enum, because every case above returns.
  Log::Error("SaveData: GiveReward: invalid reward type: " + std::to_string(static_cast<int32_t>(reward->type)));
}

void SaveData::CompleteTutorial(int index) {
  if (index < 0 || IsTutorialCompleted(index)) return;
  m_completedTutorials.push_back(index);
}

bool SaveData::IsTutorialCompleted(int index) const {
  return std::find(m_completedTutorials.begin(), m_completedTutorials.end(), index) != m_completedTutorials.end();
}

// A new stored field has to be added here by hand. Floats compare exactly, and absent watch counts
// differ from an empty list.
bool SaveData::operator==(const SaveData& o) const {
  return m_settings == o.m_settings && m_coins == o.m_coins &&
         m_receivedLinkRewardsBitMask == o.m_receivedLinkRewardsBitMask &&
         m_equippedSwordSkinIndex == o.m_equippedSwordSkinIndex && m_unlockedGenericSkins == o.m_unlockedGenericSkins &&
         m_equippedTrailSkinIndex == o.m_equippedTrailSkinIndex && m_hasSeenReviewPrompt == o.m_hasSeenReviewPrompt &&
         m_keys == o.m_keys && m_skinProgress == o.m_skinProgress && m_version == o.m_version &&
         m_completedTutorials == o.m_completedTutorials && m_skinRVWatchCounts == o.m_skinRVWatchCounts &&
         m_equippedWeaponType == o.m_equippedWeaponType && m_levelCount == o.m_levelCount &&
         m_gameplayStartCount == o.m_gameplayStartCount && m_lastStartedLevelIndex == o.m_lastStartedLevelIndex &&
         trySkinIndex == o.trySkinIndex && timeSpentToLevelFinishOnGameClose == o.timeSpentToLevelFinishOnGameClose &&
         progressToLevelFinishOnGameClose == o.progressToLevelFinishOnGameClose &&
         levelStartCounter == o.levelStartCounter && levelFinishCounter == o.levelFinishCounter;
}

}  // namespace game::data
