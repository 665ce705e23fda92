#pragma once
// What SaveData::GiveReward needs from the services around the record: the skin rules and the coin
// balance with its display event. The save data manager binds itself to the record it owns.
#include <cstdint>
#include <string_view>

namespace game::data {

class IRewardServices {
 public:
  virtual ~IRewardServices() = default;
  virtual bool IsSkinUnlocked(int skinIndex) const = 0;
  // Unlocks with `unlockSource` for analytics, then equips.
  virtual void UnlockAndEquipSkin(int skinIndex, std::string_view unlockSource) = 0;
  virtual void AddCoins(int64_t value, float delay) = 0;
};

}  // namespace game::data
