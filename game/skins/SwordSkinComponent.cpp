/*
 * Shows one sword skin and one trail skin on a weapon by switching children of two parent objects
 * on and off; nothing is created per skin. Awake resolves the parents, then Start and Update both
 * run Refresh, which works out the wanted indices and calls Show only for one that changed.
 * Polling this way picks up a newly equipped skin, a try skin or a weapon change without any
 * event.
 */
#include "game/skins/SwordSkinComponent.h"

#include <vector>

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/skins/SkinSystem.h"

namespace game::skins {

using engine::core::Format;
using engine::core::Log;
using engine::scene::GameObject;

GameObject* SwordSkinComponent::AttachTemplate(GameObject& weapon, const engine::content::ContentStore& store,
                                               const std::string& address) {
  std::string error;
  engine::content::TemplatePtr source = store.LoadTemplate(address, error);
  if (!source) {
    Log::Error("SwordSkinComponent: AttachTemplate: " + error);
    return nullptr;
  }
  return engine::content::TemplateInstantiator::Instantiate(*source, weapon.world(), &weapon);
}

GameObject* SwordSkinComponent::Resolve(const std::string& path, const char* field) {
  engine::scene::Transform* found = path.empty() ? nullptr : transform().Find(path);
  if (!found) {
    Log::Error("SwordSkinComponent: Awake: " + std::string(field) + " \"" + path + "\" is not below " +
               gameObject().name());
    return nullptr;
  }
  return &found->gameObject();
}

void SwordSkinComponent::Awake() {
  // A parent that is already set is kept. If the path leads nowhere the reference stays null, and
  // Show then skips that kind of skin.
  if (!m_swordSkinsParent) m_swordSkinsParent = Resolve(_swordSkinsParentPath, "m_swordSkinsParent");
  if (!m_trailSkinsParent) m_trailSkinsParent = Resolve(_trailSkinsParentPath, "m_trailSkinsParent");
}

void SwordSkinComponent::Start() { Refresh(); }

void SwordSkinComponent::Update() { Refresh(); }

// Later choices override earlier ones: equipped skin, then try skin, then the weapon's own look.
// `trail` arrives as the equipped trail and is changed only by a trail try skin. With sword 4
// equipped, trail try skin 2 and a weapon whose swordSkinIndex is 7, the result is sword 7 and
// trail 2.
int SwordSkinComponent::ChooseSwordSkin(int equippedSword, int& trail) const {
  int sword = equippedSword;
  SkinSystem* skins = SkinSystem::Instance();
  if (flow::LevelManager* level = flow::LevelManager::Instance(); level && level->TrySkinIndex >= 0) {
    const int trySkin = level->TrySkinIndex;
    // GetSkinCategory does no range check, so an index outside the catalogue is mapped to -1 here
    // and ends in the error branch below. `skins` is used without a null test because Refresh has
    // already made one.
    const int category = skins->HasSkinData(trySkin) ? skins->GetSkinCategory(trySkin) : -1;
    if (category == skin_category_sword) {
      sword = trySkin;
    } else if (category == skin_category_trail) {
      trail = trySkin;
    } else {
      // Dropped for the rest of the level, so the message comes once.
      Log::Error(Format("SwordSkinComponent: Update: try skin category not implemented. {0}", trySkin));
      level->TrySkinIndex = -1;
    }
  }
  // The throwing knife and the laser bring their own look; 0 or less keeps the choice so far, so
  // catalogue skin 0 can never be forced by a weapon.
  if (data::SaveDataManager* save = flow::GameManager::SaveDataManager()) {
    const data::WeaponData& weapon = flow::GameManager::Data().GetWeaponData(save->Data().m_equippedWeaponType);
    if (weapon.swordSkinIndex > 0) sword = weapon.swordSkinIndex;
  }
  return sword;
}

void SwordSkinComponent::Refresh() {
  SkinSystem* skins = SkinSystem::Instance();
  if (!skins || !skins->SaveData()) return;
  int trail = skins->SaveData()->GetEquippedSkin(skin_category_trail);
  int sword = ChooseSwordSkin(skins->SaveData()->GetEquippedSkin(skin_category_sword), trail);
  if (sword != m_swordIdx) {
    // Stored before Show runs, so a skin that cannot be shown is reported once and not again on
    // every frame.
    m_swordIdx = sword;
    Show(m_swordSkinsParent.Get(), sword, "sword", "Sword");
  }
  if (trail != m_trailIdx) {
    m_trailIdx = trail;
    Show(m_trailSkinsParent.Get(), trail, "trail", "Trail");
  }
}

void SwordSkinComponent::Show(GameObject* parent, int skinIndex, const char* what, const char* label) {
  if (!parent) return;  // reported on Awake
  std::vector<engine::scene::Transform*> children = parent->transform().children();
  // Everything goes dark before the lookups, so each failure below leaves the parent with no
  // visible skin instead of the previous one.
  for (engine::scene::Transform* child : children) child->gameObject().SetActive(false);

  SkinSystem* skins = SkinSystem::Instance();
  if (!skins->HasSkinData(skinIndex)) {
    Log::Error(Format("SwordSkinComponent: Update: {0} skin {1} is not in the catalogue", what, skinIndex));
    return;
  }
  const SkinData& skin = skins->GetSkinData(skinIndex);
  if (skin.m_object.empty()) {
    Log::Error(Format("SwordSkinComponent: Update: {0}: no skin object assigned. SkinIndex: {1}", label, skinIndex));
    return;
  }
  for (engine::scene::Transform* child : children) {
    // The link between catalogue and scene is the name: a direct child must be called exactly what
    // m_object says. The first match wins, so a second child with the same name stays hidden.
    if (child->gameObject().name() == skin.m_object) {
      child->gameObject().SetActive(true);
      return;
    }
  }
  Log::Error(Format("SwordSkinComponent: Update: Failed to find {0} skin: '{1}'", what, skin.m_object));
}

}  // namespace game::skins
