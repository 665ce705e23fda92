#pragma once
// What a level needs of the player who rides it: its path movement and whether it is being pushed
// back. game::player::Player implements it; the game manager hands the level the player it made
// after the level loaded, and the player takes itself back when it goes.
namespace game::flow {

class ILevelPlayer {
 public:
  virtual ~ILevelPlayer() = default;
  virtual bool HasReachedEnd() const = 0;
  virtual float PathSpeed() const = 0;
  // Switches the path movement on or off.
  virtual void SetGameplayEnabled(bool enabled) = 0;
  // Path speed = max(current speed, default speed).
  virtual void SetToDefaultSpeedOrGreater() = 0;
};

}  // namespace game::flow
