/*
 * Reads the list of skins offered for trying and checks it against the skin catalogue. Load fills
 * the config from its JSON record and calls Validate only when that record could be read. Both add
 * to the caller's error list, and Validate goes on after a bad entry so that one run reports them
 * all.
 */
#include "game/skins/TrySkinsConfig.h"

#include "engine/content/ContentStore.h"
#include "game/skins/SkinsDataConfig.h"

namespace game::skins {

std::vector<std::string> TrySkinsConfig::SkinNames() const {
  std::vector<std::string> names;
  names.reserve(data.size());
  for (const TrySkinData& entry : data) names.push_back(entry.SkinName);
  return names;
}

void TrySkinsConfig::Validate(const std::string& file, const SkinsDataConfig& catalogue,
                              engine::content::ContentErrors& errors) const {
  for (size_t i = 0; i < data.size(); ++i) {
    const std::string& name = data[i].SkinName;
    const std::string at = "/data/" + std::to_string(i) + "/SkinName";
    int index = catalogue.GetSkinIndexByName(name);
    if (index < 0) {
      errors.push_back({file, at, "\"" + name + "\" is not a skin of the catalogue"});
    } else if (catalogue.SkinsData()[static_cast<size_t>(index)].m_category != skin_category_sword) {
      errors.push_back({file, at, "\"" + name + "\" is not a sword skin; only swords can be tried"});
    }
  }
}

bool TrySkinsConfig::Load(const engine::content::ContentStore& store, const std::string& address,
                          const SkinsDataConfig& catalogue, TrySkinsConfig& config,
                          engine::content::ContentErrors& errors) {
  const std::string file = "config/" + address + ".json";
  // The list may already hold errors from other files, so only growth counts as failure: 2 before
  // and 2 after returns true, 3 after returns false.
  const size_t before = errors.size();
  if (store.LoadRecord(file, config, errors)) config.Validate(file, catalogue, errors);
  return errors.size() == before;
}

}  // namespace game::skins
