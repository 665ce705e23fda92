#pragma once
// The cloud services as a script tells them: initialised, or failed with a text, after a scripted real
// time. Initialize is logged ("ScriptedCloudServices"); reading the state is not.
#include <memory>

#include "sdk/CallbackQueue.h"
#include "sdk/SdkRecords.h"
#include "sdk/SdkScript.h"
#include "sdk/cloud/ICloudServices.h"

namespace sdk::cloud {

class ScriptedCloudServices final : public ICloudServices {
 public:
  static constexpr const char* kService = "ScriptedCloudServices";

  explicit ScriptedCloudServices(CloudScript script = {}, std::shared_ptr<SdkRecords> records = nullptr)
      : script_(std::move(script)), records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}

  void Initialize(const std::string& environment) override {
    records_->Record(kService, "Initialize(" + environment + ")");
    if (state_ != ServicesState::Uninitialized) return;
    state_ = ServicesState::Initializing;
    queue_.After(script_.initializeSeconds, [this] {
      state_ = script_.fails ? ServicesState::Failed : ServicesState::Initialized;
    });
  }
  ServicesState state() const override { return state_; }
  std::string failureText() const override {
    return state_ == ServicesState::Failed ? script_.failureText : std::string();
  }

 private:
  CloudScript script_;
  std::shared_ptr<SdkRecords> records_;
  ServicesState state_ = ServicesState::Uninitialized;
  CallbackQueue queue_;
};

}  // namespace sdk::cloud
