#pragma once
// When the SDK stand-ins answer: each answer runs on the main thread once its scripted real time has
// passed, and never in the frame of the call that asked for it (the real SDKs answer from their own
// threads and hand over to the next frame). Delivery rides on the engine's main-thread hand-off,
// which the game's frame loop and the test drivers run once per frame.
#include <cstdint>
#include <functional>
#include <memory>

namespace sdk {

class CallbackQueue {
 public:
  CallbackQueue();
  ~CallbackQueue();
  CallbackQueue(const CallbackQueue&) = delete;
  CallbackQueue& operator=(const CallbackQueue&) = delete;

  // Runs `callback` `delaySeconds` of real time from now, in a later frame. Answers due at the same
  // time run in the order they were asked for. Answers still waiting when the queue goes are dropped.
  void After(double delaySeconds, std::function<void()> callback);
  size_t pendingCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sdk
