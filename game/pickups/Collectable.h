#pragma once
// A pick-up in a level: a coin or a key, or (with m_dropObjects) a breakable that scatters coins.
// Any collider entering its trigger (the player, the blade) collects it, and so does cutting it (it
// listens to its own Slicable). Collected once only: the coins go through the level manager to the
// save data, keys to the level's key tally (then OnKeyCollected); a breakable (m_dropObjects)
// scatters DroppedObjects instead, which fly to the player. The object stays; its animation ("split")
// or DestroySelf removes it. The currency of the first collectable in a level decides whether the level carries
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
#include "game/combat/CombatEvent.h"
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

  // Raised once per key pick-up collected.
  static combat::CombatEvent<>& OnKeyCollected();

  void Collect();
  void DestroySelf();

  bool IsKey() const { return m_currencyType == core::CurrencyType::Key; }
  engine::scene::GameObject* ParticleOnCollect() const { return particle_.Get(); }
  engine::scene::GameObject* DroppedObjSpawnTrans() const { return dropSpawn_.Get(); }

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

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
  engine::scene::Ref<engine::scene::Component> m_slicable;
  int slicedListener_ = 0;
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
