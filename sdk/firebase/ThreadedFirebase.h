#pragma once
// A Firebase stand-in that answers its dependency check from a worker thread, as the real one may.
#include <memory>
#include <thread>

#include "sdk/SdkRecords.h"
#include "sdk/firebase/IFirebase.h"

namespace sdk::firebase {

class ThreadedFirebase final : public IFirebase {
 public:
  static constexpr const char* kService = "ThreadedFirebase";

  explicit ThreadedFirebase(DependencyStatus answer = DependencyStatus::Available,
                            std::shared_ptr<SdkRecords> records = nullptr)
      : answer_(answer), records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}
  ~ThreadedFirebase() override;
  bool CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done, std::string& error) override;
  const FirebaseApp* DefaultInstance() const override { return &app_; }

 private:
  DependencyStatus answer_;
  std::shared_ptr<SdkRecords> records_;
  FirebaseApp app_;
  std::thread worker_;
};

}  // namespace sdk::firebase
