#pragma once
// The icon of the skin that the current group of levels leads to: entry (group mod count) of the
// game configuration's m_levelSkinIcons, where the group is the saved level index divided by
// m_levelSkinStep (a step of 0 or less counts as group 0), one further with m_showNext. Refreshed
// every frame from the first on.
//
//   { "type": "UILevelSkinIcon", "m_showNext": false }   (on an object with an Image)
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/configs/GameConfig.h"

namespace game::ui::screens {

class UILevelSkinIcon : public engine::scene::Component {
 public:
  bool m_showNext = false;
  engine::scene::Ref<engine::ui::Image> m_image;

  template <class V>
  void Reflect(V& v) {
    v("m_showNext", m_showNext);
  }

  // The sprite for a level index; empty when the configuration lists no icons.
  static std::string IconFor(const data::GameConfig& config, int levelIndex, bool showNext);
  // The configuration it reads; null reads the game manager's.
  void SetGameConfig(const data::GameConfig* config) { config_ = config; }

  void Awake() override;
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
  const data::GameConfig* config_ = nullptr;
};

}  // namespace game::ui::screens
