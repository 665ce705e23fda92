#pragma once
// Callbacks without arguments, called in the order they were added; they may remove themselves (or
// others) while being called. An empty callback is refused (Add returns 0), so raising never checks.
#include <functional>
#include <map>

namespace game::ui {

class UICallbackList {
 public:
  int Add(std::function<void()> callback);
  void Remove(int id);
  void Invoke() const;
  size_t size() const { return callbacks_.size(); }

 private:
  std::map<int, std::function<void()>> callbacks_;
  int next_ = 1;
};

}  // namespace game::ui
