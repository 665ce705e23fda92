#pragma once
// Everything the game remembers between runs. One live instance is owned by SaveDataManager; every
// field is stored, in declaration order (see save/SaveDataCodec.h for the file's record layout).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/Reward.h"
#include "game/data/Settings.h"
#include "game/data/serializables/WeaponData.h"

namespace game::data {

class IRewardServices;

class SaveData {
 public:
  // The format version new records carry; the load-time migration compares against it.
  static constexpr float kCurrentVersion = 1.2f;

  // Fresh data: all switches on, catalogue skin 0 unlocked and equipped as trail, no watch counts
  // until the first load fills them in.
  SaveData();

  Settings m_settings;
  int64_t m_coins = 0;
  int32_t m_receivedLinkRewardsBitMask = 0;
  int32_t m_equippedSwordSkinIndex = 0;
  std::vector<int32_t> m_unlockedGenericSkins;  // in unlock order
  int32_t m_equippedTrailSkinIndex = 0;
  bool m_hasSeenReviewPrompt = false;
  int64_t m_keys = 0;
  float m_skinProgress = 0.0f;  // 0..1 toward the next level-progress skin
  float m_version = kCurrentVersion;
  std::vector<int32_t> m_completedTutorials;
  // Per catalogue index; absent (stored as null) until the first load pads it to the catalogue.
  std::optional<std::vector<int32_t>> m_skinRVWatchCounts;
  WeaponType m_equippedWeaponType = WeaponType::Sword;
  int32_t m_levelCount = 0;  // levels completed over the whole game
  int32_t m_gameplayStartCount = 0;
  int32_t m_lastStartedLevelIndex = 0;
  int32_t trySkinIndex = 0;  // position in the try-skin list
  float timeSpentToLevelFinishOnGameClose = 0.0f;
  float progressToLevelFinishOnGameClose = 0.0f;
  int32_t levelStartCounter = 0;
  int32_t levelFinishCounter = 0;

  // Level progress, given the length of the level list. The list repeats once every level has been
  // won while m_levelCount keeps counting up.
  int LevelLoop(int levelsCount) const;
  bool IsFirstLevelLoop(int levelsCount) const { return LevelLoop(levelsCount) == 0; }
  // The index in the level list of the level to play next; never negative, so a damaged count can
  // not index outside the list. With an empty list it is m_levelCount.
  int LevelIndex(int levelsCount) const;

  // Social-link rewards, one bit per link; the bit number is the link index modulo 32.
  void SetReceivedLinkReward(int linkIndex);
  bool HasReceivedLinkReward(int linkIndex) const;

  // Rewards need the skin rules and the coin display; the owning manager binds them. Unbound, skin
  // rewards are refused (nothing can check ownership) and coin rewards go straight to m_coins.
  void BindRewardServices(IRewardServices* services) { rewardServices_ = services; }
  bool CanGiveReward(const Reward* reward) const;
  bool CanGiveReward(const Reward& reward) const { return CanGiveReward(&reward); }
  // `unlockSource` travels with a skin unlock into analytics; `coinDelay` is when the coin display
  // starts counting up, in seconds.
  void GiveReward(const Reward* reward, std::string_view unlockSource, float coinDelay);
  void GiveReward(const Reward& reward, std::string_view unlockSource, float coinDelay) {
    GiveReward(&reward, unlockSource, coinDelay);
  }

  // Appends the tutorial when it is 0 or more and not yet recorded.
  void CompleteTutorial(int index);
  bool IsTutorialCompleted(int index) const;

  // Compares the stored fields only.
  bool operator==(const SaveData& other) const;

 private:
  IRewardServices* rewardServices_ = nullptr;
};

}  // namespace game::data
