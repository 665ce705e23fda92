#pragma once
// Development builds only: a panel on the game's UI canvas with one button per level of the list;
// a button sets the completed-level count to its number and loads the level the save data then names.
// Hidden until the cheats menu shows it; its hide button hides it again.
#ifdef HEWN_DEV_BUILD
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace game::cheats {

class LevelCheatPanel : public engine::scene::Component {
 public:
  static constexpr int kColumns = 5;
  static constexpr float kButtonSize = 170.0f;
  static constexpr float kGap = 20.0f;

  engine::scene::Ref<engine::ui::Button> hideButton;
  engine::scene::Ref<engine::scene::GameObject> content;

  // The panel, hidden, under `canvas`, with a button per level of the running game's list.
  static LevelCheatPanel* Create(engine::scene::World& world, engine::scene::GameObject& canvas);

  void Show();
  void Hide();
  // Levels below 0 count as 0.
  void LoadLevel(int i);
  const std::vector<engine::scene::Ref<engine::ui::Button>>& LevelButtons() const { return levelButtons_; }

  void OnEnable() override;

 private:
  void BuildLevelButtons();
  std::vector<engine::scene::Ref<engine::ui::Button>> levelButtons_;
};

}  // namespace game::cheats
#endif
