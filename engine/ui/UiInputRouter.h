#pragma once
// Sends the primary pointer and the back key to the UI, once per frame, right after input is polled
// (add it to the frame loop after the InputSystem), so that components see the outcome in Update.
//
// Pointer: the topmost raycast-target graphic under the pointer is hit (canvas sortingOrder, then
// sibling order; outside a mask nothing below it is hit; a canvas group with blocksRaycasts false
// lets the pointer through). The element that receives the press is the nearest button or toggle at
// or above the hit graphic. A graphic that is hit always blocks what lies under it, even when its
// button is not interactable: that button just gets nothing. A click is a release over the same
// element the press began on.
//
// Back key: each press goes to the handlers of active components, topmost first (the component's
// object drawn above the others wins; handlers off the canvas come last, the latest registered
// first), until one returns true. backHandledThisFrame() tells the level whether the UI took it.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/loop/FrameSystem.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace engine::scene {
class World;
class Component;
}  // namespace engine::scene

namespace engine::ui {

class UiInputRouter final : public loop::FrameSystem {
 public:
  using BackHandler = std::function<bool()>;
  using HandlerId = uint64_t;

  explicit UiInputRouter(scene::World& world);
  ~UiInputRouter() override;
  UiInputRouter(const UiInputRouter&) = delete;
  UiInputRouter& operator=(const UiInputRouter&) = delete;

  // The router of the running session (the latest one made); null when there is none.
  static UiInputRouter* Current();
  // Whether the pointer is over a UI element now, for whoever has no router at hand (false without one).
  static bool IsPointerOverUi();

  void PollInput() override { Process(); }
  // One frame of routing from engine::input::Input.
  void Process();

  bool pointerOverUi() const { return pointerOverUi_; }
  // The press that is held (or last began) started over a UI element: the game ignores such drags.
  bool pressBeganOverUi() const { return pressBeganOverUi_; }
  Selectable* hovered() const { return hovered_.Get(); }
  Selectable* pressed() const { return pressed_.Get(); }
  // The element the pointer would reach at `screenPoint` (null over nothing or a blocked spot), and
  // whether any UI element is there at all.
  Selectable* TargetAt(const glm::vec2& screenPoint, bool* overUi = nullptr) const;

  HandlerId RegisterBackHandler(scene::Component& owner, BackHandler handler);
  void UnregisterBackHandler(HandlerId id);
  bool backPressedThisFrame() const { return backPressed_; }
  bool backHandledThisFrame() const { return backHandled_; }

 private:
  struct Handler {
    HandlerId id;
    scene::Ref<scene::Component> owner;
    BackHandler handler;
  };
  void DispatchBack();
  int DrawRank(const scene::Component& owner) const;

  scene::World& world_;
  std::vector<UiNode> nodes_;
  scene::Ref<Selectable> hovered_;
  scene::Ref<Selectable> pressed_;
  bool pointerOverUi_ = false;
  bool pressBeganOverUi_ = false;
  bool backPressed_ = false;
  bool backHandled_ = false;
  std::vector<Handler> handlers_;
  HandlerId nextId_ = 1;
};

}  // namespace engine::ui
