/*
 * Runs the callback of a dependency check on a thread the object owns, passing it the answer fixed
 * at construction; destruction waits until that callback has returned.
 */
#include "sdk/firebase/ThreadedFirebase.h"

#include "engine/task/BackgroundWork.h"

namespace sdk::firebase {

std::string ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

ThreadedFirebase::~ThreadedFirebase() {
  // False when no check was ever started; destroying a thread that is still joinable would
  // terminate the program.
  if (worker_.joinable()) worker_.join();
}

bool ThreadedFirebase::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done, std::string& error) {
  records_->Record(kService, "CheckAndFixDependenciesAsync");
  if (worker_.joinable()) {
    error = "a dependency check is already running";
    return false;
  }
  // Comes before the thread starts, so the worker's End can never run ahead of it.
  engine::task::BackgroundWork::Begin();
  worker_ = std::thread([done = std::move(done), answer = answer_] {
    if (done) done(answer);
    engine::task::BackgroundWork::End();
  });
  return true;
}

}  // namespace sdk::firebase
