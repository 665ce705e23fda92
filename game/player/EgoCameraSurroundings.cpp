/*
 * Answers the camera's questions from the level and time-scale singletons. A missing singleton
 * yields the quiet answer, false or no target, so callers need no null checks.
 */
#include "game/player/EgoCameraSurroundings.h"

#include "engine/scene/Transform.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"

namespace game::player {

namespace {

class CurrentLevelSurroundings final : public EgoCameraSurroundings {
 public:
  bool IsGameplay() const override {
    const flow::LevelManager* level = flow::LevelManager::Instance();
    return level && level->IsGameplay();
  }
  bool IsSlowMotionEnabled() const override {
    const flow::TimeScaleManager* timeScale = flow::TimeScaleManager::Instance();
    return timeScale && timeScale->IsSlowMotionEnabled();
  }
  std::optional<glm::vec3> ClosestTargetPosition(const glm::vec3& from, const glm::vec3& ahead) const override {
    const flow::LevelManager* level = flow::LevelManager::Instance();
    if (!level) return std::nullopt;
    const flow::CameraTarget* target = level->GetClosestCameraTarget(from, ahead);
    if (!target) return std::nullopt;
    // Returned by value, so the caller never holds a pointer to a target that may disappear.
    return target->transform().position();
  }
};

}  // namespace

const EgoCameraSurroundings& EgoCameraSurroundings::CurrentLevel() {
  // The object has no state, so one shared instance can serve every camera.
  static const CurrentLevelSurroundings surroundings;
  return surroundings;
}

}  // namespace game::player
