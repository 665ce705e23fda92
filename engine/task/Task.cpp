/*
 * Builds the waits that tasks suspend on, each a predicate holding the frame or end time fixed
 * when the function was called, and logs exceptions that escape a task.
 */
#include "engine/task/Task.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine::task {

namespace detail {
void ReportUnhandledException(std::exception_ptr error) {
  try {
    // An exception_ptr cannot be read directly, so it is rethrown to reach its message.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    core::Log::Error(std::string("Task: stopped by an exception: ") + e.what());
  } catch (...) {
    core::Log::Error("Task: stopped by an unknown exception");
  }
}
}  // namespace detail

using time::Time;

WaitCondition NextFrame() {
  // Called in frame 7, this first holds when the count reaches 8.
  return WaitCondition([frame = Time::frameCount()] { return Time::frameCount() > frame; });
}

WaitCondition WaitForSeconds(float seconds) {
  return WaitCondition([end = Time::time() + seconds] { return Time::time() >= end; });
}

WaitCondition WaitForSecondsRealtime(float seconds) {
  return WaitCondition([end = Time::realtimeSinceStartup() + seconds] { return Time::realtimeSinceStartup() >= end; });
}

WaitCondition WaitUntil(std::function<bool()> predicate) { return WaitCondition(std::move(predicate)); }

}  // namespace engine::task
