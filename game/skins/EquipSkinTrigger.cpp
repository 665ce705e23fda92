/*
 * Keeps the pick-up in step with the skin system and turns the first contact into a try skin for
 * the level. Awake finds the mesh filter, subscribes, then runs InitTrigger, which either takes
 * the offer from SkinSystem or deactivates the object; an equip event runs it again. Both contact
 * callbacks end in EquipSkin, where _used makes the pick-up final.
 */
#include "game/skins/EquipSkinTrigger.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/events/ProgressEvents.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinObjectFactory.h"
#include "game/skins/SkinSystem.h"

namespace game::skins {

using engine::core::Log;

bool EquipSkinTrigger::IsSkinTriggerDisabled() {
  SkinSystem* skins = SkinSystem::Instance();
  if (!skins || !skins->HasLockedTrySkin()) return true;
  // A locked try skin may still have an index the catalogue lacks; rejecting it here keeps
  // InitTrigger from calling GetSkinData with it.
  return !skins->HasSkinData(skins->GetTrySkinIndexToAllSkins());
}

void EquipSkinTrigger::Awake() {
  if (!m_skinMeshFilter) {
    engine::scene::Transform* at = _skinMeshFilterPath.empty() ? &transform() : transform().Find(_skinMeshFilterPath);
    if (at) m_skinMeshFilter = at->gameObject().GetComponent<engine::render::MeshFilter>();
    if (!m_skinMeshFilter) {
      Log::Warning("EquipSkinTrigger: Awake: " + gameObject().name() + ": no mesh filter at \"" + _skinMeshFilterPath +
                   "\"; the offered skin is not shown");
    }
  }
  // The subscription lasts until OnDestroy, not just while the object is active, so a trigger that
  // InitTrigger hides still gets the event that can show it again.
  core::EventManager::AddListener(this, core::SkinEquippedEvent::ID);
  core::EventManager::AddListener(this, core::SkinUnlockedEvent::ID);
  _registered = true;
  InitTrigger();
}

void EquipSkinTrigger::OnDestroy() {
  if (!_registered) return;
  core::EventManager::RemoveListener(this, core::SkinEquippedEvent::ID);
  core::EventManager::RemoveListener(this, core::SkinUnlockedEvent::ID);
  _registered = false;
}

void EquipSkinTrigger::InitTrigger() {
  // Once picked up it stays gone: an equip later in the level must not offer it again.
  if (_used || IsSkinTriggerDisabled()) {
    gameObject().SetActive(false);
    return;
  }
  SkinSystem* skins = SkinSystem::Instance();
  _skinIndex = skins->GetTrySkinIndexToAllSkins();
  // Keeps the address of the catalogue's entry, not a copy, so OfferedSkin() is good only as long
  // as that entry stays in place.
  _skinData = &skins->GetSkinData(_skinIndex);
  if (engine::render::MeshFilter* filter = m_skinMeshFilter.Get()) {
    if (engine::content::TemplatePtr source =
            SkinObjectFactory::Load(*_skinData, _skinIndex, "EquipSkinTrigger: InitTrigger")) {
      if (engine::mesh::MeshPtr mesh = SkinObjectFactory::FirstMesh(*source)) filter->mesh = std::move(mesh);
    }
  }
  gameObject().SetActive(true);
}

void EquipSkinTrigger::EquipSkin() {
  if (_used) return;
  // Set first, so a second contact returns at once and a later InitTrigger keeps the object
  // hidden.
  _used = true;
  if (flow::LevelManager* level = flow::LevelManager::Instance()) {
    level->TrySkinIndex = _skinIndex;
    level->WasSlicedTrySwordTrigger = true;
  } else {
    Log::Error("EquipSkinTrigger: EquipSkin: no level to try skin " + std::to_string(_skinIndex) + " in");
  }
  gameObject().SetActive(false);
}

void EquipSkinTrigger::OnTriggerEnter(engine::physics::Collider& /*other*/) { EquipSkin(); }

void EquipSkinTrigger::OnCollisionEnter(const engine::physics::Collision& /*collision*/) { EquipSkin(); }

void EquipSkinTrigger::OnEvent(const core::EventPtr& baseEvent) {
  // Unlocks are heard as well; only an equip can change what there is to offer here.
  if (baseEvent->id == core::SkinEquippedEvent::ID) InitTrigger();
}

}  // namespace game::skins
