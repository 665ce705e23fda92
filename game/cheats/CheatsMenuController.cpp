/*
 * Builds the cheats canvas, turns the list of paths into a tree and shows one level of it at a
 * time as a column of buttons. Taps on the activator change isEnabled, clicks move currentItems,
 * and Update calls Draw, which brings the buttons in line with both. currentItems points into
 * allItems, so the tree must not change while a level below the top is open. Buttons are made once
 * per name, then shown or hidden until closing the menu destroys them.
 */
#include "game/cheats/CheatsMenuController.h"

#ifdef HEWN_DEV_BUILD
#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::cheats {

using engine::scene::GameObject;

CheatsMenuController* CheatsMenuController::s_instance = nullptr;

CheatsMenuController* CheatsMenuController::Create(engine::scene::World& world, GameObject* parent) {
  GameObject* canvasObject = world.CreateGameObject(kCanvasName, parent);
  // Inactive until the references below are set: Awake reads cheatActivator, and with it unset no
  // tap would be listened for.
  canvasObject->SetActive(false);
  canvasObject->AddComponent<engine::ui::RectTransform>();
  auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
  canvas->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 100;
  canvas->referenceResolution = {1080.0f, 1920.0f};
  auto* scaler = canvasObject->AddComponent<engine::ui::CanvasScaler>();
  scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
  scaler->matchWidthOrHeight = 0.5f;

  // The tap target: an invisible square at the top centre, clear of the lobby's and HUD's buttons.
  GameObject* activator = world.CreateGameObject("CheatActivator", canvasObject);
  auto* activatorRect = activator->AddComponent<engine::ui::RectTransform>();
  activatorRect->anchorMin = activatorRect->anchorMax = {0.5f, 1.0f};
  activatorRect->pivot = {0.5f, 1.0f};
  activatorRect->sizeDelta = {160.0f, 160.0f};
  auto* activatorImage = activator->AddComponent<engine::ui::Image>();
  // Fully transparent, yet still a raycast target, so that the button has something to be hit on.
  activatorImage->color = {1.0f, 1.0f, 1.0f, 0.0f};
  activatorImage->raycastTarget = true;
  activator->AddComponent<engine::ui::Button>();
  auto* cheatActivator = activator->AddComponent<CheatActivator>();

  GameObject* items = world.CreateGameObject("Items", canvasObject);
  auto* itemsRect = items->AddComponent<engine::ui::RectTransform>();
  itemsRect->anchorMin = itemsRect->anchorMax = {0.0f, 1.0f};
  itemsRect->pivot = {0.0f, 1.0f};
  // The column starts 180 units down, 20 below the end of the 160-unit tap target.
  itemsRect->anchoredPosition = {0.0f, -180.0f};
  itemsRect->sizeDelta = {0.0f, 0.0f};

  auto* controller = canvasObject->AddComponent<CheatsMenuController>();
  controller->itemsContainer = items;
  controller->cheatActivator = cheatActivator;
  canvasObject->SetActive(true);
  return controller;
}

// Walks each path from the root, reusing a node that already has the segment's name and appending
// one otherwise. After "Menu/Debug/Max Debugger", the path "Menu/Test" finds "Menu" and adds
// "Test" beside "Debug". The method goes to the node of the last segment; an empty path has no
// segments and adds nothing.
std::vector<CheatsMenuController::OneItem> CheatsMenuController::BuildTree(
    const std::vector<GameMenuCheatItem>& items) {
  std::vector<OneItem> tree;
  for (const GameMenuCheatItem& item : items) {
    std::vector<OneItem>* level = &tree;
    OneItem* node = nullptr;
    std::stringstream path(item.MenuItem);
    std::string segment;
    while (std::getline(path, segment, '/')) {
      auto found = std::find_if(level->begin(), level->end(), [&](const OneItem& o) { return o.Name == segment; });
      if (found == level->end()) {
        level->push_back(OneItem{segment, {}, nullptr});
        // push_back may move the nodes of this level, so the iterator is taken again. The levels
        // above do not grow during the walk, so the level pointer itself stays good.
        found = level->end() - 1;
      }
      node = &*found;
      level = &node->parents;
    }
    if (node) node->Method = item.Method;
  }
  return tree;
}

void CheatsMenuController::Awake() {
  // The first menu stays. A later one destroys its own object and returns before it takes over
  // s_instance or adds a listener.
  if (s_instance && s_instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  s_instance = this;
  if (!gameObject().transform().parent()) gameObject().SetPersistent(true);
  canvasTransform = gameObject().GetComponent<engine::ui::RectTransform>();
  allItems = BuildTree(Cheats::Items());
  currentItems = &allItems;
  if (CheatActivator* activator = cheatActivator.Get()) {
    activator->OnClick.push_back([this] { CheatActivatorOnOnClick(); });
  }
}

void CheatsMenuController::OnDestroy() {
  // A duplicate on its way out must not clear the pointer to the menu that stayed.
  if (s_instance == this) s_instance = nullptr;
}

// With OpenCount at 5, four taps only count, the fifth opens the menu and the sixth closes it.
// Closing resets the count, so opening again takes five more taps, and resets the level, so the
// menu reopens at the top. The time between taps does not matter.
void CheatsMenuController::CheatActivatorOnOnClick() {
  if (isEnabled) {
    isEnabled = false;
    currentCount = 0;
    currentItems = &allItems;
    DestroyAllButtons();
    return;
  }
  ++currentCount;
  if (currentCount >= OpenCount) isEnabled = true;
}

void CheatsMenuController::Update() {
  if (engine::ui::RectTransform* rect = canvasTransform.Get()) {
    rightPosition = rect->rect().width - _width - _left;
  }
  if (isEnabled) Draw();
}

// Buttons are stored by name alone, so a name must be unique in the whole tree, not just in its
// level: a second item of the same name would get the first one's button, position included.
void CheatsMenuController::Draw() {
  GameObject* container = itemsContainer.Get();
  if (!container) return;
  const std::vector<OneItem>& items = *currentItems;
  for (auto& [name, button] : buttonsStorage) {
    // The back button is not an item of any level, so it would be hidden here; it is handled at
    // the end instead.
    if (!button || name == backButton) continue;
    const bool shown = std::any_of(items.begin(), items.end(), [&](const OneItem& o) { return o.Name == name; });
    button->SetActive(shown);
  }
  const float step = _height + 10.0f;
  for (size_t k = 0; k < items.size(); ++k) {
    const std::string& name = items[k].Name;
    // An entry whose reference is empty gets a new button; the others keep theirs.
    if (buttonsStorage.count(name) && buttonsStorage[name]) continue;
    // Item k lies k steps down: with a height of 80 the step is 90, so the third item is at y
    // -180. The lambda holds its own copy of the name and finds the item at click time.
    buttonsStorage[name] = CreateButton(*container, {_left, -static_cast<float>(k) * step}, {_width, _height}, name,
                                        [this, name] { OnButtonClick(name); });
  }
  const bool topLevel = currentItems == &allItems;
  auto back = buttonsStorage.find(backButton);
  if (topLevel) {
    if (back != buttonsStorage.end() && back->second) back->second->SetActive(false);
    return;
  }
  if (back == buttonsStorage.end() || !back->second) {
    buttonsStorage[backButton] = CreateButton(*container, {_left, 0.0f}, {_width, _height}, backButton,
                                              [this] { OnButtonClick(backButton); });
    back = buttonsStorage.find(backButton);
  }
  GameObject* backObject = back->second.Get();
  backObject->SetActive(true);
  backObject->transform().SetAsLastSibling();
  if (auto* rect = backObject->GetComponent<engine::ui::RectTransform>()) {
    // Set on every draw because it depends on the length of the level: below the five items of
    // "Game" it is at y -450.
    rect->anchoredPosition = {_left, -static_cast<float>(items.size()) * step};
  }
}

// Searches only the level on show, so a name from elsewhere does nothing. Opening a level just
// moves the pointer; the buttons follow at the next Draw.
void CheatsMenuController::OnButtonClick(const std::string& nameButton) {
  if (nameButton == backButton) {
    currentItems = &allItems;
    return;
  }
  const std::vector<OneItem>& items = *currentItems;
  auto found = std::find_if(items.begin(), items.end(), [&](const OneItem& o) { return o.Name == nameButton; });
  if (found == items.end()) return;
  // Children come first: a node that has both children and a method opens and does not run the
  // method.
  if (!found->parents.empty()) {
    currentItems = &found->parents;
  } else if (found->Method) {
    found->Method();
  }
}

// The position counts from the parent's top left corner, so lower buttons have a more negative y.
// The label's anchors span the whole button, so it fits whatever size is passed.
GameObject* CheatsMenuController::CreateButton(GameObject& parent, glm::vec2 position, glm::vec2 size,
                                               const std::string& name, std::function<void()> callback) {
  GameObject* object = world().CreateGameObject("CheatButton", &parent);
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
  rect->pivot = {0.0f, 1.0f};
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  auto* image = object->AddComponent<engine::ui::Image>();
  image->color = {1.0f, 1.0f, 1.0f, 0.7f};
  image->raycastTarget = true;
  auto* button = object->AddComponent<engine::ui::Button>();
  button->onClick.AddListener(std::move(callback));

  GameObject* labelObject = world().CreateGameObject("CheatLabel", object);
  auto* labelRect = labelObject->AddComponent<engine::ui::RectTransform>();
  labelRect->anchorMin = {0.0f, 0.0f};
  labelRect->anchorMax = {1.0f, 1.0f};
  labelRect->sizeDelta = {0.0f, 0.0f};
  auto* label = labelObject->AddComponent<engine::ui::Text>();
  label->text = name;
  label->color = {0.0f, 0.0f, 0.0f, 1.0f};
  label->fontSize = 22.0f;
  return object;
}

void CheatsMenuController::DestroyAllButtons() {
  for (auto& [name, button] : buttonsStorage) {
    if (GameObject* object = button.Get()) world().Destroy(object);
  }
  buttonsStorage.clear();
}

}  // namespace game::cheats
#endif
