#pragma once
// The save data as the skin system sees it: ownership, equipment, coins, ad-watch counts, and the two
// counters its rules read (completed levels, the try-skin position).
// Implemented by SaveDataManager.
#include <cstdint>
#include <vector>

namespace game::data {

class ISkinSaveData {
 public:
  virtual ~ISkinSaveData() = default;
  virtual void Save() = 0;
  // The stored list itself, in unlock order; callers test membership on it.
  virtual const std::vector<int32_t>& GetUnlockSkinIndices() const = 0;
  // Appends without a duplicate check: the skin system checks first.
  virtual void AddUnlockedSkinIndex(int skinIndex) = 0;
  // Category 0 trail, 1 sword; -1 (and a logged error) for any other category.
  virtual int GetEquippedSkin(int category) const = 0;
  // Stores the skin as the equipped one of its catalogue category; does not save.
  virtual void SetEquippedSkin(int skinIndex) = 0;
  virtual int64_t GetCoins() const = 0;
  // Nothing happens for 0; otherwise the coins change at once and the display counts up.
  virtual void AddCoins(int64_t value) = 0;
  virtual int GetRVWatchCount(int skinIndex) const = 0;
  virtual void SetRVWatchCount(int skinIndex, int rvWatchCount) = 0;
  // Levels completed over the whole game.
  virtual int GetLevelCount() const = 0;
  // The stored position in the try-skin list.
  virtual int TrySkinIndex() const = 0;
};

}  // namespace game::data
