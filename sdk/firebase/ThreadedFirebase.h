#pragma once
// A Firebase stand-in that answers its dependency check from a worker thread, as the real one may.
#include <thread>

#include "sdk/firebase/IFirebase.h"

namespace sdk::firebase {

class ThreadedFirebase final : public IFirebase {
 public:
  explicit ThreadedFirebase(DependencyStatus answer = DependencyStatus::Available) : answer_(answer) {}
  ~ThreadedFirebase() override;
  bool CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done, std::string& error) override;
  const FirebaseApp* DefaultInstance() const override { return &app_; }

 private:
  DependencyStatus answer_;
  FirebaseApp app_;
  std::thread worker_;
};

}  // namespace sdk::firebase
