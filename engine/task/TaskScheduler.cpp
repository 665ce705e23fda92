/*
 * Drives each coroutine through its shared TaskRoot: Start runs it to its first wait, then Tick
 * polls the stored predicate and resumes the innermost suspended coroutine. Erasing an entry
 * destroys its coroutine frame, so Start leaves that to the outer call while ticking_ shows that a
 * task is still executing.
 */
#include "engine/task/TaskScheduler.h"

#include <algorithm>

namespace engine::task {

TaskScheduler::~TaskScheduler() {
  // Callers may hold a root longer than the scheduler lives, so the flag tells them the task has
  // ended.
  for (Running& r : running_) r.root->cancelled = true;
}

std::shared_ptr<TaskRoot> TaskScheduler::Start(Task<void> task) {
  auto root = std::make_shared<TaskRoot>();
  if (!task.valid()) {
    root->done = true;
    return root;
  }
  task.handle().promise().root = root;
  root->current = task.handle();
  running_.push_back(Running{std::move(task), root});
  Resume(*root);
  if (ticking_ == 0) RemoveFinished();
  return root;
}

void TaskScheduler::Resume(TaskRoot& root) {
  // Cleared before resuming, because the coroutine stores its next wait here while it runs.
  root.ready = nullptr;
  std::coroutine_handle<> h = root.current;
  ++ticking_;
  h.resume();
  --ticking_;
}

void TaskScheduler::Tick() {
  ++ticking_;
  // Index loop: tasks started while resuming are appended and wait for the next tick.
  size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    // This refers to the shared root, not the vector element, which moves if a resumed task calls
    // Start and running_ grows.
    TaskRoot& root = *running_[i].root;
    if (root.done || root.cancelled) continue;
    if (root.ready && !root.ready()) continue;
    if (root.cancelled) continue;  // the predicate itself may have stopped it
    Resume(root);
  }
  --ticking_;
  RemoveFinished();
}

void TaskScheduler::RemoveFinished() {
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [](const Running& r) { return r.root->done || r.root->cancelled; }),
                 running_.end());
}

size_t TaskScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                           [](const Running& r) { return !r.root->done && !r.root->cancelled; }));
}

}  // namespace engine::task
