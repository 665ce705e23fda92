#pragma once
// What a level needs of the player who rides it: its path movement and whether it is being pushed
// back. The player sets itself on the current level when it is made.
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
