/*
 * Looks up weapon entries and checks the authored values. The lookup uses the enum value as an
 * array index, so entries must stand in enum order; validation compares only their number.
 * Problems are appended to the caller's list and no value is changed.
 */
#include "game/data/configs/GameConfig.h"

#include "engine/core/Log.h"

namespace game::data {

const WeaponData& GameConfig::GetWeaponData(WeaponType type) const {
  size_t index = static_cast<size_t>(type);
  if (index < m_weaponDataArray.size()) return m_weaponDataArray[index];
  // Static because the function returns a reference, which must outlive the call.
  static const WeaponData fallback{"Sword", true, 0, 0.0f, false, ""};
  engine::core::Log::Error("GameConfig: GetWeaponData: no entry for weapon type " + std::to_string(index));
  return fallback;
}

void GameConfig::Validate(const std::string& file, engine::content::ContentErrors& errors) const {
  auto positive = [&](const char* field, float value) {
    // Written as a negated comparison so that NaN is reported too.
    if (!(value > 0.0f)) errors.push_back({file, std::string("/") + field, "must be positive"});
  };
  positive("m_slicableDestroyDelay", m_slicableDestroyDelay);
  positive("m_vibrationCooldown", m_vibrationCooldown);
  positive("m_projectileSpawnDelay", m_projectileSpawnDelay);
  positive("m_projectileDestroyDelay", m_projectileDestroyDelay);
  positive("m_sliceForce", m_sliceForce);
  if (m_playerMaxHealth < 1) errors.push_back({file, "/m_playerMaxHealth", "must be at least 1"});
  if (m_combos.empty()) errors.push_back({file, "/m_combos", "needs at least one combo"});
  // Each combo is compared with the one before it, so equal counts fail as well: 2, 5, 5 is
  // reported at index 2.
  for (size_t i = 1; i < m_combos.size(); ++i) {
    if (m_combos[i].killCount <= m_combos[i - 1].killCount) {
      errors.push_back({file, "/m_combos/" + std::to_string(i) + "/killCount", "combos must be ordered by growing kill count"});
    }
  }
  if (m_weaponDataArray.size() != static_cast<size_t>(kWeaponTypeCount)) {
    errors.push_back({file, "/m_weaponDataArray", "needs one entry per weapon type (Sword, ThrowingKnife, Laser), found " +
                                                      std::to_string(m_weaponDataArray.size())});
  }
  // With the upper bound excluded, 3 and 6 allow 3 to 5, while 3 and 3 would leave an empty range.
  if (m_droppedObjectsMax <= m_droppedObjectsMin) {
    errors.push_back({file, "/m_droppedObjectsMax", "must be above m_droppedObjectsMin (the upper bound is excluded)"});
  }
  if (m_numKeysForChestRoom < 1) errors.push_back({file, "/m_numKeysForChestRoom", "must be at least 1"});
}

}  // namespace game::data
