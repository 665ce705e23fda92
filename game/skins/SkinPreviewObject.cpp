/*
 * Polls the skin system each frame for the index to show and passes it to
 * SkinObjectFactory::Replace. A copy comes back only when a new one was made, so material and
 * layer are applied once per copy and not every frame.
 */
#include "game/skins/SkinPreviewObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "game/skins/SkinObjectFactory.h"
#include "game/skins/SkinSystem.h"

namespace game::skins {

using engine::core::Log;

void SkinPreviewObject::Update() {
  if (!m_useSelectedSkin) return;
  SkinSystem* skins = SkinSystem::Instance();
  if (!skins) return;
  if (m_useEquippedSkinInSelection) {
    if (!skins->SaveData()) return;
    ChangeSkin(skins->SaveData()->GetEquippedSkin(m_category));
  } else {
    ChangeSkin(skins->SelectedSkinIndex);
  }
}

void SkinPreviewObject::ChangeSkin(int skinIndex) {
  SkinObjectBase* copy = SkinObjectFactory::Replace({m_skin, m_currentSkinIndex, _ignoredSkinIndex}, skinIndex,
                                                    gameObject(), "SkinPreviewObject: ChangeSkin");
  if (!copy) return;
  copy->Create(m_materialIndex, true);
  int layer = engine::scene::Layers::NameToLayer(m_layerName);
  // A negative number stands for an unknown layer name. Each new copy passes here again, so the
  // flag limits the error to one per component.
  if (layer >= 0) {
    SetLayer(copy->gameObject(), layer);
  } else if (!_layerWarned) {
    _layerWarned = true;
    Log::Error("SkinPreviewObject: ChangeSkin: unknown layer \"" + m_layerName +
               "\"; the preview stays on the layers of its template");
  }
}

void SkinPreviewObject::SetLayer(engine::scene::GameObject& obj, int layer) {
  obj.VisitDepthFirst(true, [layer](engine::scene::GameObject& o) {
    o.SetLayer(layer);
    return true;
  });
}

}  // namespace game::skins
