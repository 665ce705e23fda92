/*
 * Keeps a switch's value, its checkmark and its group in step. A click goes through SetIsOn, which
 * stores the value, updates the mark, has the group turn the others off and then calls the
 * listeners. The group calls back into SetIsOn for the other toggles; the recursion ends there
 * because a toggle going off does not notify its group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine::ui {

namespace {
scene::GameObject* FindChild(scene::Transform& root, const std::string& name) {
  for (scene::Transform* child : root.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (scene::GameObject* found = FindChild(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

void Toggle::Awake() {
  if (useParentGroup && !group_ && transform().parent()) {
    if (auto* g = transform().parent()->gameObject().GetComponent<ToggleGroup>()) SetGroup(g);
  }
  ShowCheckmark();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group) {
    group->Register(*this);
    // A toggle that joins while on wins over those already on.
    if (isOn_) group->NotifyOn(*this);
  }
}

void Toggle::ShowCheckmark() {
  if (checkmark.empty()) return;
  if (scene::GameObject* mark = FindChild(transform(), checkmark)) mark->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  // Stored before anyone is called, so that a call back with the same value returns at the check
  // above.
  isOn_ = on;
  ShowCheckmark();
  if (on) {
    if (ToggleGroup* g = group_.Get()) g->NotifyOn(*this);
  }
  if (!notify) return;
  std::vector<Listener> snapshot = listeners_;  // a listener may add listeners
  for (Listener& listener : snapshot) listener(on);
}

void Toggle::PointerClick() {
  if (!IsInteractable()) return;
  ToggleGroup* g = group_.Get();
  if (isOn_ && g && !g->allowSwitchOff) return;  // the group keeps one on
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle& toggle) {
  for (const auto& t : toggles_) {
    if (t.Get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&](const scene::Ref<Toggle>& t) { return !t || t.Get() == &toggle; }),
                 toggles_.end());
}

void ToggleGroup::NotifyOn(Toggle& on) {
  // A copy, because SetIsOn runs listeners, and these may register or unregister toggles during
  // the loop.
  std::vector<scene::Ref<Toggle>> snapshot = toggles_;
  for (const auto& t : snapshot) {
    if (Toggle* other = t.Get(); other && other != &on) other->SetIsOn(false);
  }
}

}  // namespace engine::ui
