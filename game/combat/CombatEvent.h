#pragma once
// A list of callbacks that combat objects raise (a cut, a deflected projectile). Listeners are known
// by the id Add returns; they may add or remove listeners, themselves included, while being called.
// A default-made event has no listeners, so raising it never needs a check.
#include <functional>
#include <utility>
#include <vector>

namespace game::combat {

template <class... Args>
class CombatEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    const int id = ++lastId_;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void Remove(int id) {
    for (Entry& entry : listeners_) {
      if (entry.id == id) entry.id = 0;
    }
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (Entry& entry : listeners_) entry.id = 0;
    if (depth_ == 0) Compact();
  }
  size_t size() const {
    size_t live = 0;
    for (const Entry& entry : listeners_) live += entry.id != 0 ? 1 : 0;
    return live;
  }

  // Calls the listeners present when the call began, in the order they were added.
  void Invoke(Args... args) {
    ++depth_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      if (listeners_[i].id == 0) continue;
      // A copy: the listener may add to the list, which can move the entries.
      Listener call = listeners_[i].call;
      call(args...);
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    int id;
    Listener call;
  };
  void Compact() { std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; }); }

  std::vector<Entry> listeners_;
  int lastId_ = 0;
  int depth_ = 0;
};

}  // namespace game::combat
