#pragma once
// On the player's weapon: shows the sword and trail models of the skins in use. Every skin's model is
// built in advance as one child of the sword-skins or trail-skins parent, named like the skin's
// object; switching only activates the one child and deactivates the others, so nothing is created
// or destroyed while playing.
//
// The skins in use are the equipped ones, the level's try skin in place of the equipped one of its
// category, and for the sword the skin the equipped weapon forces (its weapon data's swordSkinIndex
// when above 0). The parents are paths below this object:
//
//   { "type": "SwordSkinComponent", "m_swordSkinsParent": "SwordSkins", "m_trailSkinsParent": "TrailSkins" }
//
// content/templates/WeaponSkins.json holds this component with both parents and every model;
// AttachTemplate puts a copy of it under the weapon.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine::content {
class ContentStore;
}

namespace game::skins {

class SwordSkinComponent : public engine::scene::Component {
 public:
  static constexpr const char* kWeaponSkinsTemplate = "WeaponSkins";

  engine::scene::Ref<engine::scene::GameObject> m_swordSkinsParent;
  engine::scene::Ref<engine::scene::GameObject> m_trailSkinsParent;
  int32_t m_swordIdx = -1;  // catalogue indices shown; -1 until the first frame
  int32_t m_trailIdx = -1;

  // A copy of the weapon-skins template under `weapon`; null (logged) when the store lacks it.
  static engine::scene::GameObject* AttachTemplate(engine::scene::GameObject& weapon,
                                                   const engine::content::ContentStore& store,
                                                   const std::string& address = kWeaponSkinsTemplate);

  void Awake() override;
  void Start() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_swordSkinsParent", _swordSkinsParentPath);
    v("m_trailSkinsParent", _trailSkinsParentPath);
  }

 private:
  void Refresh();
  // The sword skin in use: equipped, then the level's try skin, then the weapon's own.
  int ChooseSwordSkin(int equippedSword, int& trail) const;
  void Show(engine::scene::GameObject* parent, int skinIndex, const char* what, const char* label);
  engine::scene::GameObject* Resolve(const std::string& path, const char* field);

  std::string _swordSkinsParentPath;
  std::string _trailSkinsParentPath;
};

}  // namespace game::skins
