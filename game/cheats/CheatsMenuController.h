#pragma once
// Development builds only: the cheats menu on a canvas of its own. The cheats' menu paths make a tree
// ("Menu" holds "Debug", "Test" and "Game", ...); OpenCount taps on the hidden activator open the menu
// at the top level, the next tap closes it and clears its buttons. A button with children shows them,
// a leaf runs its cheat, and "<<" goes back to the top level.
#ifdef HEWN_DEV_BUILD
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/cheats/CheatActivator.h"
#include "game/cheats/Cheats.h"

namespace game::cheats {

class CheatsMenuController : public engine::scene::Component {
 public:
  struct OneItem {
    std::string Name;
    std::vector<OneItem> parents;  // the children; empty for a leaf
    std::function<void()> Method;
  };

  static constexpr int OpenCount = 5;
  static constexpr const char* kCanvasName = "CheatsCanvas";

  std::string backButton = "<<";
  float _left = 20.0f;
  float _width = 260.0f;
  float _height = 80.0f;
  float rightPosition = 0.0f;

  engine::scene::Ref<engine::scene::GameObject> itemsContainer;
  engine::scene::Ref<CheatActivator> cheatActivator;
  engine::scene::Ref<engine::ui::RectTransform> canvasTransform;

  static CheatsMenuController* Instance() { return s_instance; }
  static void ResetForTests() { s_instance = nullptr; }
  // The cheats canvas (drawn above the game's), its hidden tap target at the top of the screen and
  // the menu, under `parent`.
  static CheatsMenuController* Create(engine::scene::World& world, engine::scene::GameObject* parent);
  // The tree of `items` by their paths, in their order.
  static std::vector<OneItem> BuildTree(const std::vector<GameMenuCheatItem>& items);

  const std::vector<OneItem>& AllItems() const { return allItems; }
  const std::vector<OneItem>& CurrentItems() const { return *currentItems; }
  bool IsEnabled() const { return isEnabled; }
  int CurrentCount() const { return currentCount; }
  const std::map<std::string, engine::scene::Ref<engine::scene::GameObject>>& Buttons() const {
    return buttonsStorage;
  }

  void OnButtonClick(const std::string& nameButton);
  engine::scene::GameObject* CreateButton(engine::scene::GameObject& parent, glm::vec2 position, glm::vec2 size,
                                          const std::string& name, std::function<void()> callback);
  void DestroyAllButtons();
  void CheatActivatorOnOnClick();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Draw();

  static CheatsMenuController* s_instance;
  std::vector<OneItem> allItems;
  const std::vector<OneItem>* currentItems = &allItems;
  int currentCount = 0;
  bool isEnabled = false;
  std::map<std::string, engine::scene::Ref<engine::scene::GameObject>> buttonsStorage;
};

}  // namespace game::cheats
#endif
