#pragma once
// A small UI world for the game's UI tests: frames on a virtual clock with input, the UI input
// router, tweens and animators in the loop; the game's canvas with a started UI manager; stand-in
// windows made by code; and a recorder of the UI events on the bus.
#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/tween/TweenRunner.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInputRouter.h"
#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"
#include "game/core/events/UiEvents.h"
#include "game/data/SaveDataManager.h"
#include "game/data/configs/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"
#include "game/ui/GamePause.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReviewPrompt.h"
#include "game/ui/UIWindow.h"
#include "support/FrameDriver.h"

namespace ui_test {

// The pointer and the back key as the test holds them; fed to the input state every frame.
class HeldInput final : public engine::input::IInputSource {
 public:
  void Poll(engine::input::InputState& state, int64_t, double) override {
    state.SetPointerPosition(position);
    state.SetPointerButton(0, down);
    state.SetKey(engine::input::KeyCode::Escape, back);
  }
  glm::vec2 position{0.0f};
  bool down = false;
  bool back = false;
};

// Every UI event that reaches the bus, by id, with its copy.
struct UiEvents : game::core::IEventListener {
  static constexpr uint32_t kIds[] = {game::core::UIWindowStateEvent::ID, game::core::MessageBoxEvent::ID,
                                      game::core::UIMessageBoxClickedEvent::ID, game::core::Event_ReviewPrompt::ID};
  UiEvents() {
    for (uint32_t id : kIds) game::core::EventManager::AddListener(this, id);
  }
  void OnEvent(const game::core::EventPtr& e) override { heard.push_back(e); }
  template <class E>
  std::vector<E> Of() const {
    std::vector<E> found;
    for (const auto& e : heard) {
      if (e->id == E::ID) found.push_back(game::core::As<E>(e));
    }
    return found;
  }
  std::vector<game::core::EventPtr> heard;
};

// A window the tests open; remembers how often it opened.
class StandInWindow : public game::ui::UIWindow {
 public:
  void OnEnable() override {
    UIWindow::OnEnable();
    ++openings;
  }
  int openings = 0;
};

// A plain element (no animation): closing acts at once.
class StandInElement : public game::ui::UIElement {};

// An open and close controller: "Open" plays `openSeconds`, rests in "Shown", "Close" plays
// `closeSeconds`, then back to "Idle".
engine::anim::AnimatorController OpenCloseController(float openSeconds, float closeSeconds);

struct WindowLook {
  glm::vec2 size{400.0f, 400.0f};
  glm::vec2 position{0.0f, 0.0f};  // anchored at the parent's centre
  game::ui::WndAnimationType animation = game::ui::WndAnimationType::None;
  game::ui::WndOutOfBoundsReaction outOfBounds = game::ui::WndOutOfBoundsReaction::None;
  bool withButton = true;  // a child "Button" filling the window
};

// A prefab that builds an object named `name` with an Image, component T and, when asked, a button.
template <class T>
game::ui::UIPrefab Prefab(const std::string& name, WindowLook look = {}, std::function<void(T&)> configure = nullptr) {
  return game::ui::UIPrefab::FromFactory(
      name, [name, look, configure](engine::scene::World& world, engine::scene::GameObject* parent) {
        engine::scene::GameObject* object = world.CreateGameObject(name, parent);
        object->SetActive(false);
        auto* rect = object->AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = look.size;
        rect->anchoredPosition = look.position;
        object->AddComponent<engine::ui::Image>();
        if (look.withButton) {
          engine::scene::GameObject* child = world.CreateGameObject("Button", object);
          auto* childRect = child->AddComponent<engine::ui::RectTransform>();
          childRect->anchorMin = {0, 0};
          childRect->anchorMax = {1, 1};
          childRect->sizeDelta = {0, 0};
          child->AddComponent<engine::ui::Image>();
          child->AddComponent<engine::ui::Button>();
        }
        T* component = object->AddComponent<T>();
        if constexpr (std::is_base_of_v<game::ui::UIWindow, T>) {
          component->m_animationType = look.animation;
          component->OutOfBoundsReaction = look.outOfBounds;
          if (look.animation == game::ui::WndAnimationType::StateAnimator) {
            component->m_stateController = OpenCloseController(0.2f, 0.5f);
          }
        }
        if (configure) configure(*component);
        object->SetActive(true);
        return object;
      });
}

class UiFixture : public ::testing::Test {
 public:
  static constexpr glm::vec2 kScreen{1080.0f, 1920.0f};
  static constexpr glm::vec2 kCentre{540.0f, 960.0f};

  UiFixture() {
    game::core::EventManager::ResetForTests();
    game::ui::UIManager::ResetStaticsForTests();
    game::ui::GamePause::ResetForTests();
    game::ui::UIReviewPrompt::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    engine::input::Input::ResetForTests();
    engine::platform::Application::ResetForTests();
    engine::ui::Canvas::SetScreenSize(kScreen);
    engine::ui::Canvas::ResetSafeArea();
    router = std::make_unique<engine::ui::UiInputRouter>(driver.world());
    input.AddSource(&held);
    driver.loop().AddSystem(&input);
    driver.loop().AddSystem(router.get());
    driver.loop().AddSystem(&tweens);
    driver.loop().AddSystem(&animators);
    tweens.Init();
    events = std::make_unique<UiEvents>();
    manager = game::ui::UIManager::CreateCanvas(driver.world(), nullptr);
    manager->SetGameData(&config, &save);
    manager->Init(6, 3, 9);
  }
  ~UiFixture() override {
    tweens.KillAll();
    game::core::EventManager::ResetForTests();
    game::ui::UIManager::ResetStaticsForTests();
    game::ui::GamePause::ResetForTests();
    game::flow::LevelManager::ResetForTests();
    engine::input::Input::ResetForTests();
    engine::ui::Canvas::SetScreenSize({540, 960});
    engine::time::Time::SetTimeScale(1.0f);
  }

  void Frame() { driver.Frame(); }
  void Frames(int n) { driver.Frames(n); }
  // Pressed at `from` for one frame, released at `to` in the next.
  void Tap(glm::vec2 from, glm::vec2 to) {
    held.position = from;
    held.down = true;
    Frame();
    held.position = to;
    held.down = false;
    Frame();
  }
  void Tap(glm::vec2 at) { Tap(at, at); }
  // One press of the back key; backTaken tells whether anything in the game took it.
  void PressBack() {
    held.back = true;
    Frame();
    backTaken = router->backHandledThisFrame();
    held.back = false;
    Frame();
  }
  // The elements under the manager's container, in drawing order, by name.
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    engine::scene::Transform* parent = manager->ParentOfElements();
    for (size_t i = 0; i < parent->childCount(); ++i) {
      engine::scene::GameObject& o = parent->GetChild(i)->gameObject();
      if (o.GetComponent<game::ui::UIElement>()) names.push_back(o.name());
    }
    return names;
  }
  // The centre of an element on the screen.
  static glm::vec2 CentreOf(engine::scene::GameObject& object) {
    auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  testing_support::FrameDriver driver;
  engine::input::InputSystem input;
  HeldInput held;
  std::unique_ptr<engine::ui::UiInputRouter> router;
  engine::anim::tween::TweenRunner tweens;
  engine::anim::AnimatorSystem animators;
  std::unique_ptr<UiEvents> events;
  game::data::GameConfig config;
  game::data::SaveDataManager save;
  game::ui::UIManager* manager = nullptr;
  bool backTaken = false;
};

}  // namespace ui_test
