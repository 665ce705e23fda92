/*
 * Keeps one process-wide count of running jobs under a mutex; WaitIdle sleeps on a condition
 * variable until End brings it to zero.
 */
#include "engine/task/BackgroundWork.h"

#include <condition_variable>
#include <mutex>

namespace engine::task {
namespace {
std::mutex g_mutex;
std::condition_variable g_idle;
int g_inFlight = 0;
}  // namespace

void BackgroundWork::Begin() {
  std::lock_guard lock(g_mutex);
  ++g_inFlight;
}

void BackgroundWork::End() {
  {
    std::lock_guard lock(g_mutex);
    if (g_inFlight > 0) --g_inFlight;
  }
  g_idle.notify_all();
}

bool BackgroundWork::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(g_mutex);
  // The count is tested before sleeping, so an idle start returns true at once.
  return g_idle.wait_for(lock, timeout, [] { return g_inFlight == 0; });
}

int BackgroundWork::InFlight() {
  std::lock_guard lock(g_mutex);
  return g_inFlight;
}

}  // namespace engine::task
