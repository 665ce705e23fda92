#pragma once
// One entry of the skin catalogue: its category, how it is obtained, the skin object that shows it
// and the shop's images. Everything is authored in content/config/SkinsDataConfig.json:
//
//   { "m_category": 1, "m_flags": ["BuyWithCoins"], "m_object": "Sword_Katana",
//     "m_icon": "icon_skin_katana", "m_name": "Katana", "m_costCoins": 1000 }
//
// `m_object` is the address of the skin object's template; the template's root carries the name
// the weapon looks for among its pre-built skin models.
#include <cstdint>
#include <string>
#include <vector>

#include "game/skins/SkinFlags.h"

namespace game::skins {

// Skin categories; save data, events and the shop use the same numbers.
inline constexpr int skin_category_trail = 0;
inline constexpr int skin_category_sword = 1;

class SkinData {
 public:
  int32_t m_category = skin_category_trail;
  SkinFlags m_flags = SkinFlags::None;
  std::string m_object;  // template address; empty: no object assigned
  std::string m_icon;
  std::string m_icon2;
  std::string m_icon3;
  std::string m_name;  // unique; try-skin lists and level triggers refer to skins by it
  int64_t m_costCoins = 0;
  // Completed levels before a random unlock may draw the skin; above 0 it is also a candidate for
  // the level-progress bar.
  int32_t m_requiredCompletedLevelCount = 0;

  bool HasFlag(SkinFlags flag) const { return (flag & m_flags) != SkinFlags::None; }
  // Rewarded ads needed: 0 without WatchRV, otherwise the authored count but at least 1.
  int GetRVWatchCount() const {
    if (!HasFlag(SkinFlags::WatchRV)) return 0;
    return m_rvWatchCount < 1 ? 1 : m_rvWatchCount;
  }
  void SetRVWatchCount(int32_t count) { m_rvWatchCount = count; }
  int32_t AuthoredRVWatchCount() const { return m_rvWatchCount; }

  template <class V>
  void Reflect(V& v) {
    v("m_category", m_category);
    std::vector<SkinFlags> flags;
    v("m_flags", flags);
    for (SkinFlags flag : flags) m_flags = m_flags | flag;
    v("m_object", m_object);
    v("m_icon", m_icon);
    v("m_icon2", m_icon2);
    v("m_icon3", m_icon3);
    v("m_name", m_name);
    v("m_costCoins", m_costCoins);
    v("m_requiredCompletedLevelCount", m_requiredCompletedLevelCount);
    v("m_rvWatchCount", m_rvWatchCount);
  }

 private:
  int32_t m_rvWatchCount = 0;
};

}  // namespace game::skins
