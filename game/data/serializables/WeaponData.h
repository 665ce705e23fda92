#pragma once
// One weapon of the weapon table, indexed by WeaponType.
#include <string>

namespace game::data {

enum class WeaponType { Sword = 0, ThrowingKnife = 1, Laser = 2 };
inline constexpr int kWeaponTypeCount = 3;

struct WeaponData {
  std::string name;            // display name in the weapon selection
  bool swordEnabled = true;    // the sword object is shown with this weapon (the laser always shows it)
  int swordSkinIndex = 0;      // sword skin forced with this weapon; 0 or less: the equipped one
  float colliderScale = 0.0f;  // when positive, the sword's colliders are stretched by this factor
  bool killInstant = false;    // a hit kills an enemy outright even with more than 1 health
  std::string icon;            // sprite address

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("swordEnabled", swordEnabled);
    v("swordSkinIndex", swordSkinIndex);
    v("colliderScale", colliderScale);
    v("killInstant", killInstant);
    v("icon", icon);
  }
};

}  // namespace game::data
