#pragma once
// A pick-up in a level: a coin or a key, or (with m_dropObjects) a breakable that scatters coins.
// Being touched or cut collects it, and that arrives with the combat work; until then it stands where
// it was placed. The currency of the first collectable in a level decides whether the level carries
// the "Key_" tag in its name.
//
//   { "type": "Collectable", "m_currencyType": "Key", "m_amount": 1, "m_soundID": "key",
//     "m_particleOnColelct": "Sparkle" }
#include <array>
#include <string>
#include <utility>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/events/ProgressEvents.h"

namespace game::pickups {

class Collectable : public engine::scene::Component {
 public:
  std::string m_particleOnColelct;  // path below the pick-up of the object shown on collection; "": none
  std::string m_soundID;            // sound played on collection; "": none
  bool m_slowMotionOnCollect = false;
  core::CurrencyType m_currencyType = core::CurrencyType::Coin;
  int m_amount = 1;                    // coins or keys given; at least 1
  bool m_dropObjects = false;          // scatter dropped coins instead of giving the currency
  std::string m_droppedObjSpawnTrans;  // path below the pick-up where drops appear; "": the pick-up

  bool m_destroyed = false;  // collected already

  bool IsKey() const { return m_currencyType == core::CurrencyType::Key; }
  engine::scene::GameObject* ParticleOnCollect() const { return particle_.Get(); }
  engine::scene::GameObject* DroppedObjSpawnTrans() const { return dropSpawn_.Get(); }

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("m_particleOnColelct", m_particleOnColelct);
    v("m_soundID", m_soundID);
    v("m_slowMotionOnCollect", m_slowMotionOnCollect);
    v("m_currencyType", m_currencyType);
    v("m_amount", m_amount);
    v("m_dropObjects", m_dropObjects);
    v("m_droppedObjSpawnTrans", m_droppedObjSpawnTrans);
    CheckFields(v);
  }

 private:
  // An amount below 1 (a pick-up that gives nothing, or takes away) is reported and read as 1.
  void CheckFields(engine::content::JsonReader& reader);
  engine::scene::GameObject* FindBelow(const std::string& path, const char* field);

  engine::scene::Ref<engine::scene::GameObject> particle_;
  engine::scene::Ref<engine::scene::GameObject> dropSpawn_;
};

}  // namespace game::pickups

// Read by name in content ("m_currencyType": "Key"). Belongs with CurrencyType once other records
// author it; there must be only one of these.
namespace engine::content {
template <>
struct EnumNames<game::core::CurrencyType> {
  static constexpr std::array names{std::pair{"Coin", game::core::CurrencyType::Coin},
                                    std::pair{"Key", game::core::CurrencyType::Key}};
};
}  // namespace engine::content
