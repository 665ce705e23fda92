#pragma once
// The HUD's bar of how far the player has ridden along the level's path, with the level label.
//
//   { "type": "LevelProgressBar", "currentLevelLabel": "LevelLabel", "fillImage": "Fill" }
//
// Both are paths below this object: a CurrentLevelLabel and an Image filled by its fill amount.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/CurrentLevelLabel.h"

namespace game::ui::screens {

class LevelProgressBar : public engine::scene::Component {
 public:
  engine::scene::Ref<CurrentLevelLabel> currentLevelLabel;
  engine::scene::Ref<engine::ui::Image> fillImage;

  // While a level is loaded, the fill follows the player's path progress (0..1); otherwise it stays.
  void UpdateCurrentLevelProgress();
  void UpdateLevelLabel();

  void Awake() override { Resolve(); }

  template <class V>
  void Reflect(V& v) {
    v("currentLevelLabel", labelPath_);
    v("fillImage", fillPath_);
  }

 private:
  void Resolve();  // when first needed, as the HUD may use the bar before it wakes

  std::string labelPath_;
  std::string fillPath_;
  bool resolved_ = false;
};

}  // namespace game::ui::screens
