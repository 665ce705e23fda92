#pragma once
// App activation as a script tells it: Init answers after a scripted real time, or never. Each call is
// logged ("ScriptedAppActivation") and written as a JSON line to "sdk_app_activation.jsonl" in the data
// folder ({"t", "call": "Init" | "Initialized" | "ActivateApp"}); activating before Init has finished is
// refused, as the social SDK refuses it.
#include <memory>

#include "sdk/CallbackQueue.h"
#include "sdk/JsonLinesFile.h"
#include "sdk/SdkRecords.h"
#include "sdk/SdkScript.h"
#include "sdk/activation/IAppActivation.h"

namespace sdk::activation {

class ScriptedAppActivation final : public IAppActivation {
 public:
  static constexpr const char* kService = "ScriptedAppActivation";
  static constexpr const char* kFile = "sdk_app_activation.jsonl";

  explicit ScriptedAppActivation(ActivationScript script = {}, std::shared_ptr<SdkRecords> records = nullptr)
      : script_(script), records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}

  void Init(std::function<void()> initialized) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override;
  int activations() const { return activations_; }
  const JsonLinesFile& file() const { return file_; }

 private:
  ActivationScript script_;
  std::shared_ptr<SdkRecords> records_;
  JsonLinesFile file_{kFile};
  bool initStarted_ = false;
  bool initialized_ = false;
  int activations_ = 0;
  CallbackQueue queue_;
};

}  // namespace sdk::activation
