/*
 * Builds a panel over the whole canvas with a grid of numbered buttons, and passes a click through
 * the save data to the level loader. Create puts the panel together while it is inactive; Show
 * activates it, and OnEnable then fills the grid. The level count is thus read when the panel is
 * shown, and it is read again at each showing.
 */
#include "game/cheats/LevelCheatPanel.h"

#ifdef HEWN_DEV_BUILD
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelPrefabLoader.h"

namespace game::cheats {

using engine::core::Log;
using engine::scene::GameObject;

namespace {

// Shared by the hide button and the level buttons; the caller adds the click listener.
GameObject* PanelButton(engine::scene::World& world, GameObject& parent, const std::string& name,
                        const std::string& caption, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
  GameObject* object = world.CreateGameObject(name, &parent);
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
  rect->pivot = {0.0f, 1.0f};
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  auto* image = object->AddComponent<engine::ui::Image>();
  image->color = color;
  image->cornerRadius = 24.0f;
  image->raycastTarget = true;
  object->AddComponent<engine::ui::Button>();
  GameObject* labelObject = world.CreateGameObject("Label", object);
  auto* labelRect = labelObject->AddComponent<engine::ui::RectTransform>();
  labelRect->anchorMin = {0.0f, 0.0f};
  labelRect->anchorMax = {1.0f, 1.0f};
  labelRect->sizeDelta = {0.0f, 0.0f};
  auto* label = labelObject->AddComponent<engine::ui::Text>();
  label->text = caption;
  label->fontStyle = engine::ui::FontStyle::Bold;
  label->fontSize = 56.0f;
  label->color = {1.0f, 1.0f, 1.0f, 1.0f};
  return object;
}

}  // namespace

LevelCheatPanel* LevelCheatPanel::Create(engine::scene::World& world, GameObject& canvas) {
  GameObject* object = world.CreateGameObject("LevelCheatPanel", &canvas);
  // Made inactive before the component is added, because OnEnable needs content, which is set only
  // further down.
  object->SetActive(false);
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  auto* back = object->AddComponent<engine::ui::Image>();
  back->color = {0.06f, 0.07f, 0.1f, 0.85f};
  back->raycastTarget = true;
  GameObject* levels = world.CreateGameObject("Content", object);
  auto* levelsRect = levels->AddComponent<engine::ui::RectTransform>();
  levelsRect->anchorMin = {0.0f, 0.0f};
  levelsRect->anchorMax = {1.0f, 1.0f};
  levelsRect->sizeDelta = {0.0f, 0.0f};
  GameObject* hide = PanelButton(world, *object, "HideButton", "HIDE", {40.0f, -40.0f}, {300.0f, 130.0f},
                                 {0.54f, 0.58f, 0.65f, 1.0f});
  auto* panel = object->AddComponent<LevelCheatPanel>();
  panel->hideButton = hide->GetComponent<engine::ui::Button>();
  panel->content = levels;
  panel->hideButton->onClick.AddListener([panel] { panel->Hide(); });
  return panel;
}

void LevelCheatPanel::OnEnable() { BuildLevelButtons(); }

// The number of buttons tells whether the grid is up to date: if it equals the level count,
// nothing is rebuilt. That is enough, since a button holds only its index and nothing about the
// level. Without a game manager or loader the count is 0, and buttons from before are destroyed.
void LevelCheatPanel::BuildLevelButtons() {
  GameObject* parent = content.Get();
  flow::GameManager* manager = flow::GameManager::Instance();
  flow::LevelPrefabLoader* loader = manager ? manager->levelLoader() : nullptr;
  const int count = loader ? loader->LevelsCount() : 0;
  if (!parent || static_cast<int>(levelButtons_.size()) == count) return;
  for (const auto& button : levelButtons_) {
    if (button) world().Destroy(&button->gameObject());
  }
  levelButtons_.clear();
  const float step = kButtonSize + kGap;
  for (int i = 0; i < count; ++i) {
    // Fills rows of five from the top left. The step is 170 + 20 = 190, so level 7, in column 2
    // and row 1, lies at x 40 + 380 = 420 and y -220 - 190 = -410. The first row starts below the
    // hide button, which ends at y -170.
    const glm::vec2 position{40.0f + static_cast<float>(i % kColumns) * step,
                             -220.0f - static_cast<float>(i / kColumns) * step};
    GameObject* made = PanelButton(world(), *parent, "Level" + std::to_string(i), std::to_string(i), position,
                                   {kButtonSize, kButtonSize}, {1.0f, 0.54f, 0.12f, 1.0f});
    auto* button = made->GetComponent<engine::ui::Button>();
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    button->onClick.AddListener([this, i] { LoadLevel(i); });
    levelButtons_.emplace_back(button);
  }
}

void LevelCheatPanel::Show() { gameObject().SetActive(true); }

void LevelCheatPanel::Hide() { gameObject().SetActive(false); }

void LevelCheatPanel::LoadLevel(int i) {
  data::SaveDataManager* save = flow::GameManager::SaveDataManager();
  flow::GameManager* manager = flow::GameManager::Instance();
  flow::LevelPrefabLoader* loader = manager ? manager->levelLoader() : nullptr;
  // Checked before anything is changed, so a call that cannot load leaves the save data as it was.
  if (!save || !loader) {
    Log::Warning("LevelCheatPanel: LoadLevel: no game to load level " + std::to_string(i) + " into");
    return;
  }
  // Must come before LevelIndex is called, so that the level to load is worked out from the new
  // count.
  save->Data().m_levelCount = std::max(0, i);
  loader->StartLoad(save->Data().LevelIndex(loader->LevelsCount()));
}

}  // namespace game::cheats
#endif
