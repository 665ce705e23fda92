/*
 * Collects closures under a mutex and runs them in posting order on the thread that calls Drain.
 */
#include "engine/task/MainThreadDispatcher.h"

namespace engine::task {

MainThreadDispatcher& MainThreadDispatcher::Shared() {
  static MainThreadDispatcher dispatcher;
  return dispatcher;
}

void MainThreadDispatcher::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets items run with the mutex free, so one may call Post without
    // deadlocking.
    work.swap(pending_);
  }
  for (auto& item : work) item();
}

size_t MainThreadDispatcher::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine::task
