#pragma once
// The player's three switches, as sound, currency displays, skins and vibration read them.
namespace game::data {

class ISettings {
 public:
  virtual ~ISettings() = default;
  virtual bool IsSfxOn() const = 0;
  virtual bool IsMusicOn() const = 0;
  virtual bool IsVibrationOn() const = 0;
};

}  // namespace game::data
