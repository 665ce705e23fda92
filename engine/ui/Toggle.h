#pragma once
// An on/off switch. A click flips isOn; onValueChanged hears every change with the new value. The
// checkmark (a child object named by `checkmark`) is shown while on. In a ToggleGroup (set by code,
// or found on the parent object when `useParentGroup`) turning one toggle on turns the others off,
// and the one that is on cannot be switched off by a click unless the group allows it.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  using Listener = std::function<void(bool)>;

  std::string checkmark;      // name of a child object shown while on
  bool useParentGroup = false;

  bool isOn() const { return isOn_; }
  // Sets the value; listeners hear it when it changed and `notify` is true.
  void SetIsOn(bool on, bool notify = true);
  void AddListener(Listener listener) { if (listener) listeners_.push_back(std::move(listener)); }
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.Get(); }

  void PointerClick() override;
  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
    v("isOn", isOn_);
    v("checkmark", checkmark);
    v("useParentGroup", useParentGroup);
  }

 private:
  void ShowCheckmark();
  bool isOn_ = false;
  std::vector<Listener> listeners_;
  scene::Ref<ToggleGroup> group_;
};

class ToggleGroup : public scene::Component {
 public:
  bool allowSwitchOff = false;

  // Called by a toggle of the group that turned on: the others go off.
  void NotifyOn(Toggle& on);
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  const std::vector<scene::Ref<Toggle>>& toggles() const { return toggles_; }

  template <class V>
  void Reflect(V& v) {
    v("allowSwitchOff", allowSwitchOff);
  }

 private:
  std::vector<scene::Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
