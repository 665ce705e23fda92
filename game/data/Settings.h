#pragma once
// The player's switches, stored inside SaveData. New records have every switch on.
#include <cstdint>

namespace game::data {

class Settings {
 public:
  bool sfxOn = true;
  bool musicOn = true;
  bool vibration = true;
  int32_t graphicsQuality = 0;  // stored for older builds; the game does not read it

  bool operator==(const Settings&) const = default;
};

}  // namespace game::data
