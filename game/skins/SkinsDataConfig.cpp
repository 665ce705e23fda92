/*
 * Load reads the record, checks both platform lists and then activates the Android one, adding
 * problems to a shared error list instead of stopping at the first. Name lookup works on the
 * active list, so it finds nothing before Init has run.
 */
#include "game/skins/SkinsDataConfig.h"

#include <map>

#include "engine/content/ContentStore.h"

namespace game::skins {

int SkinsDataConfig::GetSkinIndexByName(std::string_view skinName) const {
  // Load activates the list even when validation reported an unnamed skin, so without this test an
  // empty name could match that entry.
  if (skinName.empty()) return -1;
  for (size_t i = 0; i < _skinsData.size(); ++i) {
    if (_skinsData[i].m_name == skinName) return static_cast<int>(i);
  }
  return -1;
}

namespace {

void ValidateList(const std::vector<SkinData>& skins, const std::string& file, const std::string& list,
                  engine::content::ContentErrors& errors) {
  std::map<std::string, size_t> firstWithName;
  for (size_t i = 0; i < skins.size(); ++i) {
    const SkinData& skin = skins[i];
    const std::string at = "/" + list + "/" + std::to_string(i);
    if (skin.m_name.empty()) {
      errors.push_back({file, at + "/m_name", "every skin needs a name"});
    } else if (auto [it, added] = firstWithName.emplace(skin.m_name, i); !added) {
      // emplace leaves the existing entry alone, so with one name at positions 2, 5 and 7, both 5
      // and 7 are reported as duplicates of 2.
      errors.push_back(
          {file, at + "/m_name", "\"" + skin.m_name + "\" is already the name of skin " + std::to_string(it->second)});
    }
    if (skin.m_category != skin_category_trail && skin.m_category != skin_category_sword) {
      errors.push_back(
          {file, at + "/m_category", "must be 0 (trail) or 1 (sword), found " + std::to_string(skin.m_category)});
    }
    if (skin.m_object.empty()) errors.push_back({file, at + "/m_object", "every skin needs a skin object"});
    if (skin.m_costCoins < 0) errors.push_back({file, at + "/m_costCoins", "must not be negative"});
    if (skin.m_requiredCompletedLevelCount < 0) {
      errors.push_back({file, at + "/m_requiredCompletedLevelCount", "must not be negative"});
    }
    if (skin.AuthoredRVWatchCount() < 0) errors.push_back({file, at + "/m_rvWatchCount", "must not be negative"});
  }
  // The emptiness test must come first, because front() on an empty vector is undefined.
  if (!skins.empty() && skins.front().m_category != skin_category_trail) {
    errors.push_back({file, "/" + list + "/0/m_category",
                      "the first skin must be a trail skin: fresh save data owns and wears skin 0 as its trail"});
  }
}

}  // namespace

void SkinsDataConfig::Validate(const std::string& file, engine::content::ContentErrors& errors) const {
  if (androidSkinsData.empty()) errors.push_back({file, "/androidSkinsData", "the catalogue has no skins"});
  ValidateList(androidSkinsData, file, "androidSkinsData", errors);
  ValidateList(iosSkinsData, file, "iosSkinsData", errors);
}

bool SkinsDataConfig::Load(const engine::content::ContentStore& store, const std::string& address,
                           SkinsDataConfig& config, engine::content::ContentErrors& errors) {
  const std::string file = "config/" + address + ".json";
  // The caller's list may already hold errors from other files, so success is judged by whether it
  // grew, not by whether it is empty.
  const size_t before = errors.size();
  if (store.LoadRecord(file, config, errors)) config.Validate(file, errors);
  // Runs after a failure too, so the active list matches whatever androidSkinsData then holds;
  // callers must check the result.
  config.Init();
  return errors.size() == before;
}

}  // namespace game::skins
