/*
 * Picks a level group's skin icon and puts it on an Image, reading the saved level anew at each
 * refresh.
 */
#include "game/ui/screens/UILevelSkinIcon.h"

#include "game/flow/GameManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void UILevelSkinIcon::Awake() {
  if (!m_image) m_image = gameObject().GetComponent<engine::ui::Image>();
}

std::string UILevelSkinIcon::IconFor(const data::GameConfig& config, int levelIndex, bool showNext) {
  const auto& icons = config.m_levelSkinIcons;
  if (icons.empty()) return {};
  const int step = config.m_levelSkinStep;
  // With a step of 5 and 3 icons, level index 17 gives group 3 and entry 3 % 3 = 0; showNext makes
  // it group 4, entry 1.
  int group = step > 0 && levelIndex > 0 ? levelIndex / step : 0;
  if (showNext) ++group;
  const int count = static_cast<int>(icons.size());
  return icons[static_cast<size_t>(group % count)];
}

void UILevelSkinIcon::Refresh() {
  engine::ui::Image* image = m_image.Get();
  if (!image) return;
  const std::string icon = IconFor(config_ ? *config_ : flow::GameManager::Data(), SavedLevelIndex(), m_showNext);
  if (!icon.empty()) image->sprite = icon;
}

}  // namespace game::ui::screens
