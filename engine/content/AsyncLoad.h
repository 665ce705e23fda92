#pragma once
// The result of an asynchronous load: done in a later frame, with a value or an error message.
//   auto load = content.LoadAsync("Level_Boss_3");
//   co_await task::WaitUntil([load] { return load->done; });
#include <memory>
#include <string>

namespace engine::content {

template <class T>
struct AsyncLoad {
  bool done = false;
  bool ok = false;
  T value{};
  std::string error;  // set when !ok
  long long requestedFrame = 0;
};

template <class T>
using AsyncLoadPtr = std::shared_ptr<AsyncLoad<T>>;

}  // namespace engine::content
