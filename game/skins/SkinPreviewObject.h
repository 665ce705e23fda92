#pragma once
// The shop's preview model: while m_useSelectedSkin, every frame it shows a copy of the skin last
// tapped in the shop (or, with m_useEquippedSkinInSelection, the equipped skin of its category) under
// its own object, on the render layer m_layerName so that only the preview camera sees it.
//
//   { "type": "SkinPreviewObject", "m_category": 1, "m_layerName": "SkinPreview" }
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/skins/SkinData.h"
#include "game/skins/SkinObjectBase.h"

namespace game::skins {

class SkinPreviewObject : public engine::scene::Component {
 public:
  int32_t m_category = skin_category_sword;
  int32_t m_materialIndex = 1;  // counted from 1
  engine::scene::Ref<SkinObjectBase> m_skin;
  std::string m_layerName;
  bool m_useEquippedSkinInSelection = false;
  bool m_useSelectedSkin = true;  // set again by the skin system when the shop opens
  int32_t m_currentSkinIndex = -1;

  // As the in-game holder, with the copy set up for the shop and put on m_layerName.
  void ChangeSkin(int skinIndex);
  // `obj` and all its descendants (depth first, inactive ones too) go on `layer`.
  static void SetLayer(engine::scene::GameObject& obj, int layer);

  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_category", m_category);
    v("m_materialIndex", m_materialIndex);
    v("m_layerName", m_layerName);
    v("m_useEquippedSkinInSelection", m_useEquippedSkinInSelection);
    v("m_useSelectedSkin", m_useSelectedSkin);
  }

 private:
  int _ignoredSkinIndex = -1;
  bool _layerWarned = false;
};

}  // namespace game::skins
