/*
 * Copies the rider's path progress into the fill image and passes label refreshes on; both entry
 * points look up their parts first, so they may be called before Awake.
 */
#include "game/ui/screens/LevelProgressBar.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/Player.h"
#include "game/player/SplineMovement.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void LevelProgressBar::Resolve() {
  if (resolved_) return;
  // Set before the lookups, so a path that finds nothing is not searched for again on later calls.
  resolved_ = true;
  ResolveBelow(*this, currentLevelLabel, labelPath_, "LevelProgressBar", "currentLevelLabel");
  ResolveBelow(*this, fillImage, fillPath_, "LevelProgressBar", "fillImage");
}

void LevelProgressBar::UpdateCurrentLevelProgress() {
  Resolve();
  engine::ui::Image* fill = fillImage.Get();
  flow::GameManager* manager = flow::GameManager::Instance();
  flow::LevelPrefabLoader* loader = manager ? manager->levelLoader() : nullptr;
  if (!fill || !loader || !loader->IsLevelLoaded()) return;
  player::Player* rider = manager->Player();
  player::SplineMovement* movement = rider ? rider->splineMovement.Get() : nullptr;
  if (!movement) return;
  // Progress beyond either end is cut off: 1.07 fills the bar to 1 and -0.02 empties it to 0.
  fill->fillAmount = std::clamp(movement->Progress(), 0.0f, 1.0f);
}

void LevelProgressBar::UpdateLevelLabel() {
  Resolve();
  if (CurrentLevelLabel* label = currentLevelLabel.Get()) label->UpdateLabelInfo();
}

}  // namespace game::ui::screens
