#pragma once
// The skin catalogue, one list per platform; Init makes the Android list the active one. A skin's
// catalogue index is its position in the active list: save data, events and the shop identify
// skins by it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "game/skins/SkinData.h"

namespace engine::content {
class ContentStore;
}

namespace game::skins {

class SkinsDataConfig {
 public:
  std::vector<SkinData> androidSkinsData;
  std::vector<SkinData> iosSkinsData;

  void Init() { _skinsData = androidSkinsData; }
  const std::vector<SkinData>& SkinsData() const { return _skinsData; }
  int SkinsCount() const { return static_cast<int>(_skinsData.size()); }
  // First index whose name equals `skinName` exactly; -1 for an empty name or no match.
  int GetSkinIndexByName(std::string_view skinName) const;

  // What the game relies on in the authored lists: names present and unique, categories 0 or 1,
  // no negative prices or counts, an object for every skin, and a trail skin first (fresh save data
  // owns and wears catalogue skin 0 as its trail). Errors name the file and the JSON path.
  void Validate(const std::string& file, engine::content::ContentErrors& errors) const;
  // Reads "config/<address>.json", validates it and calls Init; false when anything was reported.
  static bool Load(const engine::content::ContentStore& store, const std::string& address, SkinsDataConfig& config,
                   engine::content::ContentErrors& errors);

  template <class V>
  void Reflect(V& v) {
    v("androidSkinsData", androidSkinsData);
    v("iosSkinsData", iosSkinsData);
  }

 private:
  std::vector<SkinData> _skinsData;
};

}  // namespace game::skins
