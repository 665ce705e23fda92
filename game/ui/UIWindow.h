#pragma once
// A UI element that opens and closes with an animation, reacts to taps outside its rectangle and can
// lay out spawned child elements in a grid. Every opening (the object becoming enabled) and every
// start of a close posts UIWindowStateEvent at once, which the audio manager answers with the window
// sounds when SoundsEnabled.
//
// Closing: StartClose(action) posts the closing event and then, by animation type,
//   None            runs the action at once;
//   WindowAnimator  runs it at the window's next update;
//   StateAnimator   clears the controller's open parameter and runs it once the controller rests in
//                   its idle state again.
// Re-enabling a closing window (the UI manager re-opens unique windows that way) cancels the close.
// The window's Animator plays on unscaled time, so a window closes while the game is paused.
//
// A tap outside the window (pressed outside, released anywhere) closes it through the UI manager
// when OutOfBoundsReaction says so; only presses seen while the window is open count.
//
// Subclasses extend the component callbacks (Awake: creation, Start: first frame, OnEnable, OnDisable,
// Update, LateUpdate: after every frame) and call the base's inside their own; their Reflect calls
// UIWindow::Reflect first, so templates can set the animation fields below.
//
// Authored fields:
//   { "m_animationType": "StateAnimator", "m_isOpenAnimParamName": "IsOpen", "m_idleStateName": "Idle",
//     "m_stateController": { ...an Animator controller, added to the object when it has none... } }
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/JsonReader.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UICallbackList.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIPrefab.h"

namespace game::ui {


class UIWindow : public UIElement {
 public:
  UICallbackList OnStartClose;
  WndOutOfBoundsReaction OutOfBoundsReaction = WndOutOfBoundsReaction::None;
  bool AutoDestroySpawnedElementsOnDisable = true;
  bool SoundsEnabled = true;

  WndAnimationType m_animationType = WndAnimationType::None;
  std::string m_isOpenAnimParamName = "IsOpen";
  std::string m_idleStateName = "Idle";
  engine::anim::AnimatorController m_stateController;  // used when the object has no Animator of its own

  template <class V>
  void Reflect(V& v) {
    v("m_animationType", m_animationType);
    v("m_isOpenAnimParamName", m_isOpenAnimParamName);
    v("m_idleStateName", m_idleStateName);
    v("m_stateController", m_stateController);
  }

  void StartClose(FinalAction finalAction) override;

  // StateAnimator windows: the controller is anywhere but resting in the idle state.
  bool IsPlayingAnimation() const;
  bool IsAnimatorAtClipEnd() const;
  FinalAction PendingFinalAction() const { return _finalAction; }
  engine::anim::Animator* stateAnimator() const { return m_stateAnimator.Get(); }
  engine::ui::RectTransform* rectTransform() const { return m_transform.Get(); }
  const glm::vec2& LastPressPosition() const { return m_mouseLastClickedPosition; }

  // Builds `numElements` copies of `elementPrefab` (those ShouldSpawnUIElement accepts) under
  // `parentTransform` (the window when null), laid out left to right and then downwards from the
  // origin by `offsetBetweenItems`; per row as many as fit the window's width when
  // `optimalNumElementsPerRow`, else `numElementsPerRowOverwrite` (at least 1).
  void SpawnUIElements(const UIPrefab& elementPrefab, glm::vec2 originPosition, glm::vec2 offsetBetweenItems,
                       int numElements, int numElementsPerRowOverwrite, bool optimalNumElementsPerRow,
                       engine::scene::Transform* parentTransform, bool usePrefabOriginPosition);
  void DespawnUIElements();
  const std::vector<engine::scene::Ref<engine::scene::GameObject>>& SpawnedElements() const { return m_windowElements; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  virtual bool ShouldSpawnUIElement(int /*index*/) { return true; }
  virtual void InitializeUIElement(engine::scene::GameObject& /*element*/, int /*index*/) {}
  // Runs the pending final action (also used by subclasses that finish their own animations).
  void RunFinalAction();

  engine::scene::Ref<engine::anim::Animator> m_stateAnimator;
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_windowElements;
  engine::scene::Ref<engine::ui::RectTransform> m_transform;
  glm::vec2 m_mouseLastClickedPosition{0.0f};
  FinalAction _finalAction = FinalAction::None;

 private:
  void PostStateEvent(bool isOpening);
  bool PressedOutside() const;

  bool pressSeenWhileOpen_ = false;
};

}  // namespace game::ui
