#pragma once
// The device's network as a script tells it: the reachability the system reports, and the HEAD
// request's answer and delay (a delay longer than the request's time-out fails at the time-out). The
// two are independent. Requests are logged ("ScriptedNetwork"); reading the reachability is not.
#include <memory>

#include "sdk/CallbackQueue.h"
#include "sdk/SdkRecords.h"
#include "sdk/SdkScript.h"
#include "sdk/network/INetwork.h"

namespace sdk::network {

class ScriptedNetwork final : public INetwork {
 public:
  static constexpr const char* kService = "ScriptedNetwork";

  explicit ScriptedNetwork(NetworkScript script = {}, std::shared_ptr<SdkRecords> records = nullptr)
      : script_(std::move(script)), records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}

  Reachability reachability() const override { return script_.reachability; }
  void SendHeadRequest(const std::string& url, double timeoutSeconds, std::function<void(bool success)> done) override;

 private:
  NetworkScript script_;
  std::shared_ptr<SdkRecords> records_;
  CallbackQueue queue_;
};

}  // namespace sdk::network
