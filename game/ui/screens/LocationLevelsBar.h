#pragma once
// The lobby's strip of level slots: the levels of the current group of N (N slots) up to the current
// one, the current one in its own colour, the earlier ones in another, and a mark on bonus, boss and
// weapon-ability levels (the game configuration's m_levelIcons, by the level's icon kind).
//
//   { "type": "LocationLevelsBar", "levelIcons": ["Slot0", "Slot1", ...],
//     "locationIcons": ["Slot0/Mark", "Slot1/Mark", ...],
//     "currentLevelColor": "#FFC83D", "previousLevelColor": "#6FD36F" }
//
// levelIcons are paths below this object to objects with an Image; locationIcons paths to Images
// (may be left out).
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/serializables/LevelData.h"

namespace game::ui::screens {

class LocationLevelsBar : public engine::scene::Component {
 public:
  std::vector<engine::scene::Ref<engine::scene::GameObject>> levelIcons;
  std::vector<engine::scene::Ref<engine::ui::Image>> locationIcons;
  glm::vec4 currentLevelColor{1.0f, 0.78f, 0.24f, 1.0f};
  glm::vec4 previousLevelColor{0.44f, 0.83f, 0.44f, 1.0f};

  // Repaints the strip for the level list's `levelIndex` from the running game's level list and
  // icons. False, and nothing drawn, for a negative index or a strip without slots.
  bool TryUpdateLevels(int levelIndex);
  bool TryUpdateLevels(int levelIndex, const std::vector<data::LevelData>& levels,
                       const std::vector<std::string>& levelIconSprites);

  void Awake() override { Resolve(); }

  template <class V>
  void Reflect(V& v) {
    v("levelIcons", levelIconPaths_);
    v("locationIcons", locationIconPaths_);
    v("currentLevelColor", currentLevelColor);
    v("previousLevelColor", previousLevelColor);
  }

 private:
  void Resolve();  // when first needed, as the lobby may repaint the strip before it wakes

  std::vector<std::string> levelIconPaths_;
  std::vector<std::string> locationIconPaths_;
  bool resolved_ = false;
};

}  // namespace game::ui::screens
