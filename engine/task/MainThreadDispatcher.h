#pragma once
// Hands work from other threads to the main thread: Post from any thread, Drain once per frame on the
// main thread. SDK completions that arrive on worker threads go through here, so game state is only
// ever read and written on the main thread.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/loop/FrameSystem.h"

namespace engine::task {

class MainThreadDispatcher final : public loop::FrameSystem {
 public:
  static MainThreadDispatcher& Shared();

  void Post(std::function<void()> work);
  // Runs everything posted so far, in order; work posted while draining waits for the next drain.
  void Drain();
  size_t pendingCount() const;

  void AfterUpdate() override { Drain(); }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine::task
