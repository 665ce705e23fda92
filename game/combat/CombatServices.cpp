/*
 * Stands between the combat code and the running game. Config, EquippedWeaponData, Vibrate and
 * PlaySound look in one shared Overrides value first and fall back to the game's own source when
 * that entry is unset, so a test can replace one and leave the others. LevelRoot and Spawn have no
 * override and go straight to the current level and content store. No answer is cached here, so
 * each follows the game's state at the time of the call.
 */
#include "game/combat/CombatServices.h"

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace game::combat {

using engine::core::Log;
using engine::scene::GameObject;

namespace {

// Built on first use, so a call made during static initialisation still finds it ready.
CombatServices::Overrides& Hooks() {
  static CombatServices::Overrides overrides;
  return overrides;
}

}  // namespace

void CombatServices::SetForTests(Overrides overrides) { Hooks() = std::move(overrides); }
void CombatServices::ResetForTests() { Hooks() = Overrides{}; }

const data::GameConfig& CombatServices::Config() {
  if (const data::GameConfig* config = Hooks().config) return *config;
  return flow::GameManager::Data();
}

const data::WeaponData& CombatServices::EquippedWeaponData() {
  // The sword stands when neither an override nor save data names a type. The lookup below goes
  // through Config(), so an overridden config also supplies the weapon data.
  data::WeaponType type = data::WeaponType::Sword;
  if (Hooks().equippedWeapon) {
    type = Hooks().equippedWeapon();
  } else if (data::SaveDataManager* save = flow::GameManager::SaveDataManager()) {
    type = save->Data().m_equippedWeaponType;
  }
  return Config().GetWeaponData(type);
}

void CombatServices::Vibrate(sdk::haptics::HapticType type) {
  if (Hooks().vibrate) {
    Hooks().vibrate(type);
    return;
  }
  flow::GameManager::Vibrate(type);
}

void CombatServices::PlaySound(const std::string& name) {
  if (name.empty()) return;
  if (Hooks().playSound) {
    Hooks().playSound(name);
    return;
  }
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(name);
}

GameObject* CombatServices::LevelRoot() {
  flow::LevelManager* level = flow::LevelManager::Instance();
  return level ? &level->gameObject() : nullptr;
}

GameObject* CombatServices::Spawn(engine::scene::World& world, const std::string& address, const glm::vec3& position,
                                  GameObject* parent, const char* who) {
  // An empty address means no effect was configured, so it returns without logging.
  if (address.empty()) return nullptr;
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!store) {
    Log::Error(std::string(who) + ": no content to make " + address + " from");
    return nullptr;
  }
  std::string error;
  engine::content::TemplatePtr source = store->LoadTemplate(address, error);
  if (!source) {
    Log::Error(std::string(who) + ": " + error);
    return nullptr;
  }
  GameObject* object = engine::content::TemplateInstantiator::Instantiate(*source, world, parent);
  if (!object) {
    Log::Error(std::string(who) + ": the template " + address + " has no root object");
    return nullptr;
  }
  object->transform().SetPosition(position);
  return object;
}

}  // namespace game::combat
