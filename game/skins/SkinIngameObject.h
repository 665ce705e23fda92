#pragma once
// Shows the equipped skin of one category in the game: every frame it makes sure a copy of that
// skin's object sits under m_skinParent, replacing the copy when the equipped skin changes.
//
//   { "type": "SkinIngameObject", "m_category": 1, "m_materialIndex": 1, "m_skinParent": "Hand" }
//
// m_skinParent is a path below this object; without one the copy goes under this object.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/skins/SkinData.h"
#include "game/skins/SkinObjectBase.h"

namespace game::skins {

class SkinIngameObject : public engine::scene::Component {
 public:
  int32_t m_category = skin_category_sword;
  int32_t m_materialIndex = 1;  // counted from 1
  engine::scene::Ref<SkinObjectBase> m_skin;
  engine::scene::Ref<engine::scene::GameObject> m_skinParent;
  // Hears every new copy, after its Create.
  std::function<void(SkinObjectBase&)> OnSkinChangedEvent;
  int32_t m_currentSkinIndex = -1;

  // Replaces the copy by one of catalogue skin `skinIndex`; nothing for the skin already shown or an
  // index outside the catalogue.
  void ChangeSkin(int skinIndex);

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_category", m_category);
    v("m_materialIndex", m_materialIndex);
    v("m_skinParent", _skinParentPath);
  }

 private:
  std::string _skinParentPath;
  int _ignoredSkinIndex = -1;
};

}  // namespace game::skins
