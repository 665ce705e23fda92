/*
 * Routes one frame of input to UI components. Process collects the nodes afresh, finds the target
 * under the pointer, sends hover, press and release in that order and ends with the back key. The
 * node list is in draw order and serves two searches, both from its end: TargetAt looks for the
 * topmost hit, DrawRank for an owner's place among the back handlers. Between frames TargetAt
 * answers from the nodes of the last Process.
 */
#include "engine/ui/UiInputRouter.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
UiInputRouter* g_current = nullptr;

bool IsUnder(const scene::Transform* t, const scene::Transform& ancestor) {
  for (; t; t = t->parent()) {
    if (t == &ancestor) return true;
  }
  return false;
}
}  // namespace

UiInputRouter::UiInputRouter(scene::World& world) : world_(world) { g_current = this; }

UiInputRouter::~UiInputRouter() {
  // A newer router may have taken over, and its registration must outlast this one.
  if (g_current == this) g_current = nullptr;
}

UiInputRouter* UiInputRouter::Current() { return g_current; }

bool UiInputRouter::IsPointerOverUi() { return g_current && g_current->pointerOverUi(); }

Selectable* UiInputRouter::TargetAt(const glm::vec2& p, bool* overUi) const {
  if (overUi) *overUi = false;
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const UiNode& node = *it;
    if (!node.graphic->raycastTarget || !node.blocksRaycasts || !node.Contains(p)) continue;
    if (overUi) *overUi = true;
    // The nearest selectable at or above the graphic, within its canvas.
    for (scene::Transform* t = &node.graphic->transform(); t; t = t->parent()) {
      if (Selectable* s = t->gameObject().GetComponent<Selectable>(); s && s->enabled()) {
        // The nearest enabled selectable ends the search even when it cannot be used, so a press
        // on it does not reach a selectable further up.
        return node.interactable && s->IsInteractable() ? s : nullptr;
      }
      if (&t->gameObject() == &node.canvas->gameObject()) break;
    }
    return nullptr;
  }
  return nullptr;
}

void UiInputRouter::Process() {
  UiTree::Collect(world_, nodes_);
  const glm::vec2 p = input::Input::mousePosition();
  bool over = false;
  Selectable* target = TargetAt(p, &over);
  pointerOverUi_ = over;

  if (hovered_.Get() != target) {
    if (Selectable* old = hovered_.Get()) old->PointerExit();
    if (target) target->PointerEnter();
    hovered_ = target;
  }
  if (input::Input::GetMouseButtonDown(0)) {
    pressBeganOverUi_ = over;
    pressed_ = target;
    if (target) target->PointerDown(p);
  }
  if (input::Input::GetMouseButtonUp(0)) {
    Selectable* pressed = pressed_.Get();
    // Cleared before the callbacks, so pressed() is already null inside PointerUp and
    // PointerClick.
    pressed_ = nullptr;
    if (pressed) {
      pressed->PointerUp();
      if (pressed == target && pressed->IsInteractable()) pressed->PointerClick();
    }
  }
  DispatchBack();
}

UiInputRouter::HandlerId UiInputRouter::RegisterBackHandler(scene::Component& owner, BackHandler handler) {
  // Ids start at 1, so 0 marks a refusal and unregistering it removes nothing.
  if (!handler) return 0;
  HandlerId id = nextId_++;
  handlers_.push_back({id, scene::Ref<scene::Component>(&owner), std::move(handler)});
  return id;
}

void UiInputRouter::UnregisterBackHandler(HandlerId id) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Handler& h) { return h.id == id; }),
                  handlers_.end());
}

// The rank is an index into nodes_, higher meaning drawn later. An owner with no collected graphic
// gets -1 and sorts behind those that have one.
int UiInputRouter::DrawRank(const scene::Component& owner) const {
  // The last graphic drawn at or under the owner's object places it.
  for (size_t i = nodes_.size(); i-- > 0;) {
    if (IsUnder(&nodes_[i].graphic->transform(), owner.transform())) return static_cast<int>(i);
  }
  return -1;
}

void UiInputRouter::DispatchBack() {
  backPressed_ = input::Input::BackPressed();
  backHandled_ = false;
  // Handlers whose owner is gone are dropped.
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.owner; }),
                  handlers_.end());
  if (!backPressed_) return;
  struct Candidate {
    int rank;
    size_t order;
    HandlerId id;
  };
  // Holds ids rather than pointers into handlers_, since a handler may add or remove entries and
  // so move them.
  std::vector<Candidate> candidates;
  for (size_t i = 0; i < handlers_.size(); ++i) {
    const Handler& h = handlers_[i];
    if (h.owner->isActiveAndEnabled()) candidates.push_back({DrawRank(*h.owner), i, h.id});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    // Ranks 7, -1, -1 with orders 0, 1, 2 are called in the order 0, 2, 1.
    return a.rank != b.rank ? a.rank > b.rank : a.order > b.order;
  });
  for (const Candidate& c : candidates) {
    // Looked up again: an earlier handler may have unregistered this one.
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.id == c.id; });
    if (it == handlers_.end() || !it->owner || !it->owner->isActiveAndEnabled()) continue;
    BackHandler handler = it->handler;  // a copy: the list may change during the call
    if (handler()) {
      backHandled_ = true;
      break;
    }
  }
}

}  // namespace engine::ui
