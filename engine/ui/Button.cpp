/*
 * Delivers clicks to callbacks in the order they were added, once Button has checked that it is
 * interactable. Listeners are known by ids from a counter that only grows, so a removed listener's
 * id does not come to mean a later one.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace engine::ui {

ClickEvent::ListenerId ClickEvent::AddListener(Callback callback) {
  if (!callback) return kNoListener;
  ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(callback)});
  return id;
}

bool ClickEvent::RemoveListener(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

void ClickEvent::RemoveAllListeners() { listeners_.clear(); }

bool ClickEvent::HasListener(ListenerId id) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
}

void ClickEvent::Invoke() {
  // A snapshot, so listeners can change the list; each is checked again before its call.
  std::vector<Listener> snapshot = listeners_;
  for (Listener& listener : snapshot) {
    // The callback runs from the copy, so it stays alive even when it removes itself from
    // listeners_.
    if (HasListener(listener.id)) listener.callback();
  }
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine::ui
