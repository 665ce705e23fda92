/*
 * Polls the save data each frame for the equipped skin of its category and has
 * SkinObjectFactory::Replace swap the copy when the index differs.
 */
#include "game/skins/SkinIngameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/skins/SkinObjectFactory.h"
#include "game/skins/SkinSystem.h"

namespace game::skins {

using engine::core::Log;

void SkinIngameObject::Awake() {
  // A parent set by code wins over the authored path; with neither, ChangeSkin uses this object.
  if (m_skinParent || _skinParentPath.empty()) return;
  if (engine::scene::Transform* found = transform().Find(_skinParentPath)) {
    m_skinParent = &found->gameObject();
  } else {
    Log::Warning("SkinIngameObject: Awake: m_skinParent \"" + _skinParentPath + "\" is not below " +
                 gameObject().name() + "; copies go under it instead");
  }
}

void SkinIngameObject::Update() {
  SkinSystem* skins = SkinSystem::Instance();
  if (!skins || !skins->SaveData()) return;
  ChangeSkin(skins->SaveData()->GetEquippedSkin(m_category));
}

void SkinIngameObject::ChangeSkin(int skinIndex) {
  engine::scene::GameObject* parent = m_skinParent ? m_skinParent.Get() : &gameObject();
  SkinObjectBase* copy = SkinObjectFactory::Replace({m_skin, m_currentSkinIndex, _ignoredSkinIndex}, skinIndex,
                                                    *parent, "SkinIngameObject: ChangeSkin");
  // Null covers an unchanged skin, an unknown index and a failed load, so Create and the event run
  // only for a new copy.
  if (!copy) return;
  copy->Create(m_materialIndex, false);
  if (OnSkinChangedEvent) OnSkinChangedEvent(*copy);
}

}  // namespace game::skins
