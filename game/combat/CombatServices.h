#pragma once
// What the combat pieces need of the running game: the tuning, the equipped weapon, vibration,
// sounds, the level object new things are placed under, and the templates they spawn. In the game
// these come from the game manager, the save data, the audio manager and the current level; tests
// replace any of them with SetForTests.
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/data/configs/GameConfig.h"
#include "game/data/serializables/WeaponData.h"
#include "sdk/haptics/IHaptics.h"

namespace game::combat {

class CombatServices {
 public:
  struct Overrides {
    const data::GameConfig* config = nullptr;
    std::function<data::WeaponType()> equippedWeapon;
    std::function<void(sdk::haptics::HapticType)> vibrate;
    std::function<void(const std::string&)> playSound;
  };
  static void SetForTests(Overrides overrides);
  static void ResetForTests();

  static const data::GameConfig& Config();
  // The weapon data of the equipped weapon (a sword without save data).
  static const data::WeaponData& EquippedWeaponData();
  static void Vibrate(sdk::haptics::HapticType type);
  static void PlaySound(const std::string& name);
  // The current level's object; null without a level (things then go to the scene root).
  static engine::scene::GameObject* LevelRoot();

  // Makes the template at `address` at `position` under `parent`, keeping the template's own
  // rotation. Null (logged with `who`) when there is no content or no such template.
  static engine::scene::GameObject* Spawn(engine::scene::World& world, const std::string& address,
                                          const glm::vec3& position, engine::scene::GameObject* parent,
                                          const char* who);
};

}  // namespace game::combat
