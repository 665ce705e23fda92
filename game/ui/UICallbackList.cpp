/*
 * Keeps callbacks in a map under rising ids, so walking the map follows the order of adding.
 */
#include "game/ui/UICallbackList.h"

#include <utility>

namespace game::ui {

int UICallbackList::Add(std::function<void()> callback) {
  if (!callback) return 0;
  int id = next_++;
  callbacks_[id] = std::move(callback);
  return id;
}

void UICallbackList::Remove(int id) { callbacks_.erase(id); }

void UICallbackList::Invoke() const {
  auto snapshot = callbacks_;  // a callback may remove itself or others
  for (auto& [id, callback] : snapshot) {
    // Skips a callback that an earlier one removed during this call.
    if (callbacks_.count(id)) callback();
  }
}

}  // namespace game::ui
