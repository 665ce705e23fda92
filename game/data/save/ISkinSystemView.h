#pragma once
// What the save data needs to know about the skin catalogue and the skin rules. The skin system
// implements it; the save data manager receives it before Load, because repairing a loaded record
// needs the catalogue. Indices are catalogue indices; categories are 0 trail and 1 sword.
#include <string>
#include <string_view>
#include <vector>

namespace game::data {

class ISkinSystemView {
 public:
  virtual ~ISkinSystemView() = default;

  virtual int SkinsCount() const = 0;
  // Category of a skin; only called with 0 <= skinIndex < SkinsCount().
  virtual int GetSkinCategory(int skinIndex) const = 0;
  // First catalogue index with exactly this name, or -1.
  virtual int GetSkinIndexByName(std::string_view skinName) const = 0;
  // The try-skin list, in order: position i is try index i.
  virtual std::vector<std::string> GetTrySkinNames() const = 0;
  // Locked skins of the category that a random unlock may draw.
  virtual std::vector<int> GetSkinsForRandomUnlock(int category) const = 0;

  virtual bool HasUnlockedSkin(int skinIndex) const = 0;
  // Unlocks (saves, posts SkinUnlockedEvent) and equips (posts SkinEquippedEvent), as the shop does.
  virtual void UnlockSkin(int skinIndex, std::string_view unlockSource) = 0;
  virtual bool EquipSkin(int skinIndex) = 0;
};

}  // namespace game::data
