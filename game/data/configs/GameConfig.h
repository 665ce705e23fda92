#pragma once
// All tuning values of the game, read once from content/config/GameConfig.json; nothing writes them
// while the game runs. Fields that the file leaves out keep the defaults below. References to the
// smaller configuration records and to templates, materials and sprites are content addresses.
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "game/data/configs/PlayerFactoryConfig.h"
#include "game/data/serializables/ComboData.h"
#include "game/data/serializables/WeaponData.h"
#include "sdk/haptics/IHaptics.h"

namespace game::data {

struct GameConfig {
  // Smaller configuration records, by content address.
  std::string LevelsOrderConfig = "LevelsOrderConfig";
  std::string CommonLevelConfig = "CommonLevelConfig";
  game::data::PlayerFactoryConfig PlayerFactoryConfig;
  std::string PlayerToLevelsConfig = "PlayerToLevelsConfig";
  std::string PlayerSwordConfig = "SwordConfig";
  std::string SkinsDataConfig = "SkinsDataConfig";
  std::string TrySkinsConfig = "TrySkinsConfig";
  std::string UIPrefabsConfig = "UIPrefabsConfig";
  std::string LobbyWindowConfig = "LobbyWindowConfig";
  std::string GameWindowConfig = "GameWindowConfig";
  std::string SlowMotionConfig = "SlowMotionConfig";

  int levelToStartPlayerTakeDamage = 0;
  int m_playerMaxHealth = 3;
  std::string m_playerProjectile;  // template thrown with the throwing knife
  float m_slicableDestroyDelay = 3.0f;
  float m_comboPrefabSpawnDelay = 0.2f;
  std::vector<ComboData> m_combos;
  std::string m_androidAdIdInterstitial;
  std::string m_androidAdIdRV;
  std::string m_androidAdIdBanner;
  float m_vibrationCooldown = 0.3f;  // unscaled seconds between two vibrations
  sdk::haptics::HapticType m_vibrationSlice = sdk::haptics::HapticType::MediumImpact;
  sdk::haptics::HapticType m_vibrationHitBlocked = sdk::haptics::HapticType::HeavyImpact;
  sdk::haptics::HapticType m_vibrationSkinUnlocked = sdk::haptics::HapticType::MediumImpact;
  sdk::haptics::HapticType m_vibrationDropCollected = sdk::haptics::HapticType::MediumImpact;
  std::vector<std::string> m_layersThrowingKnifeRaycast;  // layer names
  float m_winScreenDelay = 1.0f;
  float m_loseScreenDelay = 1.0f;
  float m_projectileSpawnDelay = 0.333f;
  float m_projectileDestroyDelay = 1.0f;
  std::string m_sliceCrossSectionMaterial;
  std::string m_ph_sliced;  // physics material of sliced parts
  std::vector<WeaponData> m_weaponDataArray;
  float m_projectileReflectForce = 10.0f;
  float m_enemyRangeStartMove = 7.0f;
  float m_enemyRangeStartShoot = 7.0f;
  float m_sliceDelay = 0.2f;  // seconds before a fresh half can be cut again
  float m_sliceSoundDelay = 0.1f;
  float m_sliceForce = 10.0f;
  float m_sliceForceForward = 5.0f;
  float m_sliceForceUp = 2.0f;
  float m_sliceForceDirectional = 10.0f;
  float m_sliceTorque = 5.0f;
  int m_coinsOnWin = 10;
  float m_swordInputSpeedOnBlockedHit = 500.0f;
  float m_timeReenableSwordInput = 0.25f;
  float m_killY = -10.0f;
  float m_minMouseDeltaToStartGameplay = 5.0f;
  std::vector<std::string> m_levelIcons;
  std::vector<std::string> m_levelSkinIcons;
  int m_levelSkinStep = 10;
  std::vector<std::string> m_currencyIcons;
  std::vector<std::string> m_droppedObjectsToSpawnOnEnemyDeath;
  float m_dropRadius = 2.0f;
  int m_droppedObjectsMin = 3;
  int m_droppedObjectsMax = 6;  // excluded
  float m_droppedObjectMoveDelay = 0.2f;
  int m_numKeysForChestRoom = 3;
  std::vector<int> m_chestRewardCoinValues;
  std::vector<int> m_floatingRewardCoinValues{25, 50, 100, 150, 200};

  // The weapon's entry; a missing entry is logged and read as a plain sword.
  const WeaponData& GetWeaponData(WeaponType type) const;
  // The player loses health only once `levelCount` levels have been completed.
  bool CanPlayerTakeDamage(int levelCount) const { return levelCount >= levelToStartPlayerTakeDamage; }

  // What the game expects of the authored values (positive times and forces, combos, one weapon per
  // type); each problem is reported with the file's name.
  void Validate(const std::string& file, engine::content::ContentErrors& errors) const;

  template <class V>
  void Reflect(V& v);
};

}  // namespace game::data

namespace engine::content {
template <class E>
struct EnumNames;
template <>
struct EnumNames<sdk::haptics::HapticType> {
  static constexpr std::pair<const char*, sdk::haptics::HapticType> names[] = {
      {"LightImpact", sdk::haptics::HapticType::LightImpact},
      {"MediumImpact", sdk::haptics::HapticType::MediumImpact},
      {"HeavyImpact", sdk::haptics::HapticType::HeavyImpact}};
};
}  // namespace engine::content

#include "game/data/configs/GameConfig.inl"
