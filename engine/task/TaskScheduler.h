#pragma once
// Runs top-level tasks: starts each one at once, then resumes it once per frame when its wait is
// over. A task whose root is cancelled is never resumed again; its frame is freed safely, also when
// it cancelled itself while running.
#include <memory>
#include <vector>

#include "engine/task/Task.h"

namespace engine::task {

class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs `task` up to its first wait and keeps it until it ends or is cancelled.
  std::shared_ptr<TaskRoot> Start(Task<void> task);
  static void Cancel(TaskRoot& root) { root.cancelled = true; }

  // Resumes every task whose wait is over; tasks started during the tick first run at their start.
  void Tick();
  size_t RunningCount() const;

 private:
  struct Running {
    Task<void> task;
    std::shared_ptr<TaskRoot> root;
  };
  void Resume(TaskRoot& root);
  void RemoveFinished();

  std::vector<Running> running_;
  int ticking_ = 0;
};

}  // namespace engine::task
