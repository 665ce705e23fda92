#pragma once
// What the first-person camera reads from the game around it: whether the level is being played,
// whether slow motion is on, and where the nearest camera target ahead is. CurrentLevel() reads the
// current level and the time-scale manager, which is what the game uses; a test or a tool may give
// the camera another source.
#include <glm/vec3.hpp>
#include <optional>

namespace game::player {

class EgoCameraSurroundings {
 public:
  virtual ~EgoCameraSurroundings() = default;

  // The level is in UserInput.
  virtual bool IsGameplay() const = 0;
  virtual bool IsSlowMotionEnabled() const = 0;
  // World position of the nearest enabled camera target ahead of `from` along `ahead` and within
  // its range; none when there is none.
  virtual std::optional<glm::vec3> ClosestTargetPosition(const glm::vec3& from, const glm::vec3& ahead) const = 0;

  // LevelManager::Instance() and TimeScaleManager::Instance(), looked up on every call so that level
  // changes need no wiring. Without a level nothing is being played and there are no targets;
  // without a time-scale manager there is no slow motion.
  static const EgoCameraSurroundings& CurrentLevel();
};

}  // namespace game::player
