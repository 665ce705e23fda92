#pragma once
// One weapon that a level offers before it starts (the level manager's m_weaponOptions); the weapon
// selection window rolls among them.
//
//   "m_weaponOptions": [ { "type": "ThrowingKnife" }, { "type": "Laser" } ]
#include <array>
#include <utility>

#include "engine/content/JsonReader.h"
#include "game/data/serializables/WeaponData.h"

namespace game::flow {

struct WeaponOption {
  data::WeaponType type = data::WeaponType::Sword;

  template <class V>
  void Reflect(V& v) {
    v("type", type);
  }
};

}  // namespace game::flow

// Read by name in content ("type": "Laser"). Belongs with WeaponType once other records author it;
// there must be only one of these.
namespace engine::content {
template <>
struct EnumNames<game::data::WeaponType> {
  static constexpr std::array names{std::pair{"Sword", game::data::WeaponType::Sword},
                                    std::pair{"ThrowingKnife", game::data::WeaponType::ThrowingKnife},
                                    std::pair{"Laser", game::data::WeaponType::Laser}};
};
}  // namespace engine::content
