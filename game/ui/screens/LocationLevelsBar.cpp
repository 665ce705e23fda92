/*
 * Paints a row of level slots, where the number of slots is also the size of a level group. The
 * one-argument TryUpdateLevels fetches the level list and sprite names from the running game and
 * hands them to the longer overload, which does the painting.
 */
#include "game/ui/screens/LocationLevelsBar.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void LocationLevelsBar::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  // Icons already set by code are kept, and the paths are then ignored.
  if (levelIcons.empty()) {
    // A path that finds nothing still adds an entry, so slot i stays in step with
    // locationIcons[i].
    for (const std::string& path : levelIconPaths_)
      levelIcons.emplace_back(FindBelow(*this, path, "LocationLevelsBar", "levelIcons"));
  }
  if (locationIcons.empty()) {
    for (const std::string& path : locationIconPaths_) {
      locationIcons.emplace_back(
          FindComponentBelow<engine::ui::Image>(*this, path, "LocationLevelsBar", "locationIcons"));
    }
  }
}

bool LocationLevelsBar::TryUpdateLevels(int levelIndex) {
  // Used when there is no loader: every slot then lies past the end of the list and is skipped.
  static const std::vector<data::LevelData> kNoLevels;
  flow::GameManager* manager = flow::GameManager::Instance();
  flow::LevelPrefabLoader* loader = manager ? manager->levelLoader() : nullptr;
  return TryUpdateLevels(levelIndex, loader ? loader->LevelsData() : kNoLevels, flow::GameManager::Data().m_levelIcons);
}

bool LocationLevelsBar::TryUpdateLevels(int levelIndex, const std::vector<data::LevelData>& levels,
                                        const std::vector<std::string>& levelIconSprites) {
  Resolve();
  const int slots = static_cast<int>(levelIcons.size());
  if (levelIndex < 0 || slots == 0) return false;
  // With 5 slots, index 7 gives current 2: the slots stand for levels 5 to 9, and slots 0 to 2 are
  // shown.
  const int current = levelIndex % slots;
  for (int i = 0; i < slots; ++i) {
    const int level = levelIndex - current + i;
    // Slots past the end of the list keep what they showed.
    if (level >= static_cast<int>(levels.size())) continue;
    if (engine::scene::GameObject* icon = levelIcons[static_cast<size_t>(i)].Get()) {
      icon->SetActive(i <= current);
      if (auto* image = icon->GetComponent<engine::ui::Image>()) {
        image->color = i == current ? currentLevelColor : previousLevelColor;
      }
    }
    // There may be fewer marks than slots; a slot without one is finished here.
    if (locationIcons.empty() || i >= static_cast<int>(locationIcons.size())) continue;
    engine::ui::Image* mark = locationIcons[static_cast<size_t>(i)].Get();
    if (!mark) continue;
    const data::LevelIcon kind = levels[static_cast<size_t>(level)].Icon;
    const int sprite = static_cast<int>(kind);
    // Normal levels carry no mark. A kind beyond the sprite list is hidden too, but with a
    // warning, which also keeps the lookup below in range.
    if (kind == data::LevelIcon::Normal || sprite >= static_cast<int>(levelIconSprites.size())) {
      if (kind != data::LevelIcon::Normal) {
        engine::core::Log::Warning("LocationLevelsBar: TryUpdateLevels: no level icon sprite for kind " +
                                   std::to_string(sprite) + " (level " + std::to_string(level) + ")");
      }
      mark->gameObject().SetActive(false);
      continue;
    }
    mark->sprite = levelIconSprites[static_cast<size_t>(sprite)];
    mark->gameObject().SetActive(true);
  }
  return true;
}

}  // namespace game::ui::screens
