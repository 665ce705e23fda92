/*
 * Takes a window through opening, closing and its final destruction or hiding. OnEnable clears
 * what an earlier closing left and raises the animator's open flag; StartClose records the final
 * action and lowers the flag; Update then waits until no animation plays and runs that action
 * once. Taps beside the window are handed to the UI manager, or close it directly when there is
 * none. Opening and closing each post a state event. A window can also fill itself with a grid of
 * elements, which it tracks so that it can destroy them later.
 */
#include "game/ui/UIWindow.h"

#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventManager.h"
#include "game/core/HelperFunctions.h"
#include "game/core/events/UiEvents.h"
#include "game/ui/UIManager.h"

namespace game::ui {

using engine::core::Log;
using engine::input::Input;

void UIWindow::Awake() {
  m_transform = gameObject().GetComponent<engine::ui::RectTransform>();
  engine::anim::Animator* animator = gameObject().GetComponent<engine::anim::Animator>();
  // An Animator already on the object wins; the authored controller is used only when there is
  // none and it has states.
  if (!animator && m_animationType == WndAnimationType::StateAnimator && !m_stateController.states.empty()) {
    animator = gameObject().AddComponent<engine::anim::Animator>(m_stateController);
  }
  m_stateAnimator = animator;
  if (animator) {
    // Windows keep animating while the game stands still (a paused game, a slow motion).
    animator->SetUpdateUnscaled(true);
  } else if (m_animationType == WndAnimationType::StateAnimator) {
    Log::Error("UIWindow: Awake: " + gameObject().name() + " animates by states but has no Animator or controller");
  }
}

void UIWindow::OnEnable() {
  UIElement::OnEnable();
  if (m_animationType == WndAnimationType::StateAnimator && !m_isOpenAnimParamName.empty()) {
    if (engine::anim::Animator* animator = m_stateAnimator.Get()) animator->SetBool(m_isOpenAnimParamName, true);
  }
  _finalAction = FinalAction::None;
  IsClosing = false;
  // A press that began before the window opened is not a tap on (or beside) it.
  pressSeenWhileOpen_ = false;
  PostStateEvent(true);
}

void UIWindow::OnDisable() {
  if (AutoDestroySpawnedElementsOnDisable) DespawnUIElements();
}

void UIWindow::PostStateEvent(bool isOpening) {
  auto event = std::make_shared<core::UIWindowStateEvent>();
  event->isOpening = isOpening;
  event->soundsEnabled = SoundsEnabled;
  event->windowName = gameObject().name();
  // Only an opening event carries the window; a closing one leaves the reference unset, so its
  // listeners have the name to go by.
  if (isOpening) event->window = engine::scene::Ref<engine::scene::Component>(this);
  core::EventManager::Now(event);
}

void UIWindow::StartClose(FinalAction finalAction) {
  // A second request is dropped and the first final action stands.
  if (IsClosing) return;
  // An inactive window gets no updates to finish an animation, so it is destroyed at once, or left
  // as it is when hiding was asked; neither OnStartClose nor the state event fires.
  if (!gameObject().activeInHierarchy()) {
    if (finalAction == FinalAction::DestroySelf) world().Destroy(&gameObject());
    return;
  }
  _finalAction = finalAction;
  if (m_animationType == WndAnimationType::StateAnimator && !m_isOpenAnimParamName.empty()) {
    if (engine::anim::Animator* animator = m_stateAnimator.Get()) animator->SetBool(m_isOpenAnimParamName, false);
  }
  // Set before the listeners run, so a StartClose called from one of them returns at once.
  IsClosing = true;
  OnStartClose.Invoke();
  PostStateEvent(false);
  if (m_animationType == WndAnimationType::None) RunFinalAction();
}

void UIWindow::RunFinalAction() {
  IsClosing = false;
  // The action is copied out and the field cleared before acting, so a later Update cannot run it
  // twice.
  FinalAction action = _finalAction;
  _finalAction = FinalAction::None;
  if (action == FinalAction::DestroySelf) {
    world().Destroy(&gameObject());
  } else if (action == FinalAction::DisableSelf) {
    gameObject().SetActive(false);
  }
}

bool UIWindow::IsPlayingAnimation() const {
  if (m_animationType != WndAnimationType::StateAnimator) return false;
  engine::anim::Animator* animator = m_stateAnimator.Get();
  // Without an Animator this is false, so a closing window with none reaches its final action on
  // its next Update instead of waiting forever.
  return animator && core::HelperFunctions::IsAnimatorPlaying(animator, m_idleStateName);
}

bool UIWindow::IsAnimatorAtClipEnd() const {
  if (m_animationType != WndAnimationType::StateAnimator) return false;
  engine::anim::Animator* animator = m_stateAnimator.Get();
  return animator && core::HelperFunctions::IsAnimatorAtClipEnd(animator);
}

bool UIWindow::PressedOutside() const {
  engine::ui::RectTransform* rect = m_transform.Get();
  if (!rect) return false;
  engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  const engine::render::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
  return !engine::ui::RectTransform::RectangleContainsScreenPoint(*rect, m_mouseLastClickedPosition, camera);
}

void UIWindow::Update() {
  if (Input::GetMouseButtonDown(0)) {
    // The press position decides, not the release: a drag that starts inside and ends outside
    // keeps the window open.
    m_mouseLastClickedPosition = Input::mousePosition();
    pressSeenWhileOpen_ = true;
  }
  if (Input::GetMouseButtonUp(0) && pressSeenWhileOpen_) {
    pressSeenWhileOpen_ = false;
    if (OutOfBoundsReaction != WndOutOfBoundsReaction::None && !IsClosing && Interactable && PressedOutside()) {
      UIManager* manager = UIManager::Instance();
      if (!manager) {
        Log::Warning("UIWindow: Update: no UI manager to close " + gameObject().name() + "; it closes itself");
        StartClose(OutOfBoundsReaction == WndOutOfBoundsReaction::Destroy ? FinalAction::DestroySelf
                                                                          : FinalAction::DisableSelf);
      } else if (OutOfBoundsReaction == WndOutOfBoundsReaction::Destroy) {
        manager->RemoveUIElement(this);
      } else {
        manager->DeactivateUIElement(this);
      }
      // Leaves at once, as the close may already have run the final action.
      return;
    }
  }
  if (_finalAction != FinalAction::None && !IsPlayingAnimation()) RunFinalAction();
}

void UIWindow::SpawnUIElements(const UIPrefab& elementPrefab, glm::vec2 originPosition, glm::vec2 offsetBetweenItems,
                               int numElements, int numElementsPerRowOverwrite, bool optimalNumElementsPerRow,
                               engine::scene::Transform* parentTransform, bool usePrefabOriginPosition) {
  if (!elementPrefab) {
    Log::Error("UIWindow: SpawnUIElements: " + gameObject().name() + " has no element template");
    return;
  }
  int perRow = 1;
  if (optimalNumElementsPerRow) {
    // Guards the division below: with no horizontal step there is one element per row.
    if (std::abs(offsetBetweenItems.x) <= std::numeric_limits<float>::denorm_min()) {
      perRow = 1;
    } else {
      float width = m_transform ? m_transform->sizeDelta.x : 0.0f;
      // Truncates: a width of 500 with a step of 120 gives 4 per row.
      perRow = static_cast<int>(width / offsetBetweenItems.x);
    }
  } else {
    perRow = std::max(1, numElementsPerRowOverwrite);
  }
  engine::scene::GameObject* parent = parentTransform ? &parentTransform->gameObject() : &gameObject();
  int spawned = 0;
  for (int index = 0; index < numElements; ++index) {
    if (!ShouldSpawnUIElement(index)) continue;
    engine::scene::GameObject* element = elementPrefab.Instantiate(world(), parent);
    if (!element) continue;
    auto* rect = element->GetComponent<engine::ui::RectTransform>();
    glm::vec2 origin = usePrefabOriginPosition && rect ? rect->anchoredPosition : originPosition;
    // A row count of 0 (a window narrower than one step) keeps everything in one row.
    int column = perRow == 0 ? spawned : spawned % perRow;
    // The position follows spawned while index goes to InitializeUIElement, so refused or failed
    // items leave no gap: with 4 per row, the fifth one made gets column 0, row 1.
    int row = perRow == 0 ? 0 : spawned / perRow;
    if (rect) {
      rect->anchoredPosition = {origin.x + offsetBetweenItems.x * static_cast<float>(column),
                                origin.y - offsetBetweenItems.y * static_cast<float>(row)};
    } else {
      Log::Warning("UIWindow: SpawnUIElements: " + elementPrefab.name() + " has no RectTransform; left where it is");
    }
    InitializeUIElement(*element, index);
    m_windowElements.emplace_back(element);
    ++spawned;
  }
}

void UIWindow::DespawnUIElements() {
  // Elements destroyed elsewhere give a null Ref and are passed over.
  for (const auto& element : m_windowElements) {
    if (engine::scene::GameObject* object = element.Get()) world().Destroy(object);
  }
  m_windowElements.clear();
}

}  // namespace game::ui
