#pragma once
// A clickable UI element. Its onClick event keeps listeners in the order they were added; AddListener
// returns a handle, and RemoveListener takes that handle back, because std::function targets cannot
// be compared. Listeners may add or remove listeners (themselves included) while a click is
// delivered: the click goes to the listeners present when it started that are still registered.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine::ui {

class ClickEvent {
 public:
  using Callback = std::function<void()>;
  using ListenerId = uint64_t;  // 0 is never handed out
  static constexpr ListenerId kNoListener = 0;

  // An empty callback is refused and gives kNoListener.
  ListenerId AddListener(Callback callback);
  // False when `id` is not (or no longer) registered.
  bool RemoveListener(ListenerId id);
  void RemoveAllListeners();
  bool HasListener(ListenerId id) const;
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke();

 private:
  struct Listener {
    ListenerId id;
    Callback callback;
  };
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

class Button : public Selectable {
 public:
  ClickEvent onClick;

  // A press released over the button: raises onClick when the button is interactable and active.
  // Returns whether the click was delivered.
  bool Click();
  void PointerClick() override { Click(); }

  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
  }
};

}  // namespace engine::ui
