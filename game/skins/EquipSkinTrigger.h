#pragma once
// The pick-up of try-skin levels: a trigger that offers the current try skin (a locked sword skin).
// Its mesh filter shows the offered blade; the first contact with another body makes the weapon wear
// that skin for the rest of the level (the level's TrySkinIndex) and marks the level as one whose
// win moves the try-skin offer on. The trigger then goes inactive for good.
//
// It stays inactive while there is nothing to offer (every try skin is owned, or the saved try index
// names no catalogue skin), and checks again after every SkinEquippedEvent, so a skin bought in the
// same level can make it disappear.
//
//   { "type": "EquipSkinTrigger", "m_skinMeshFilter": "Display" }
//
// m_skinMeshFilter is a path below this object to the object whose MeshFilter shows the skin; this
// object's own MeshFilter when left out.
#include <string>

#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/EventManager.h"
#include "game/skins/SkinData.h"

namespace game::skins {

class EquipSkinTrigger : public engine::scene::Component, public core::IEventListener {
 public:
  engine::scene::Ref<engine::render::MeshFilter> m_skinMeshFilter;

  // Nothing to offer: no try skin is locked, or the current one is not in the catalogue.
  static bool IsSkinTriggerDisabled();
  // Takes the current try skin and shows it, or deactivates the trigger when there is none.
  void InitTrigger();
  // Hands the try skin to the level and deactivates the trigger.
  void EquipSkin();

  int OfferedSkinIndex() const { return _skinIndex; }
  const SkinData* OfferedSkin() const { return _skinData; }

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;
  void OnCollisionEnter(const engine::physics::Collision& collision) override;
  void OnEvent(const core::EventPtr& baseEvent) override;

  template <class V>
  void Reflect(V& v) {
    v("m_skinMeshFilter", _skinMeshFilterPath);
  }

 private:
  std::string _skinMeshFilterPath;
  const SkinData* _skinData = nullptr;
  int _skinIndex = -1;
  bool _registered = false;
  bool _used = false;
};

}  // namespace game::skins
