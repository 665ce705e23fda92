#pragma once
// The skins offered in try-skin levels, in order. A position in `data` is a try index, the value the
// save data keeps as trySkinIndex.
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine::content {
class ContentStore;
}

namespace game::skins {

class SkinsDataConfig;

struct TrySkinData {
  std::string SkinName;  // a catalogue skin's m_name

  template <class V>
  void Reflect(V& v) {
    v("SkinName", SkinName);
  }
};

class TrySkinsConfig {
 public:
  std::vector<TrySkinData> data;

  std::vector<std::string> SkinNames() const;

  // Every entry names a sword skin of the catalogue: the weapon can only try swords on.
  void Validate(const std::string& file, const SkinsDataConfig& catalogue,
                engine::content::ContentErrors& errors) const;
  // Reads "config/<address>.json" and checks it against the (initialised) catalogue.
  static bool Load(const engine::content::ContentStore& store, const std::string& address,
                   const SkinsDataConfig& catalogue, TrySkinsConfig& config, engine::content::ContentErrors& errors);

  template <class V>
  void Reflect(V& v) {
    v("data", data);
  }
};

}  // namespace game::skins
