#pragma once
// Remote configuration as a script tells it: raw text values by key, ready from a scripted real time
// after start-up, or never (the records say which). Value reads are logged ("ScriptedRemoteConfig");
// readiness polls are not.
#include <map>
#include <memory>

#include "sdk/SdkRecords.h"
#include "sdk/SdkScript.h"
#include "sdk/remoteconfig/IRemoteConfig.h"

namespace sdk::remoteconfig {

class ScriptedRemoteConfig final : public IRemoteConfig {
 public:
  static constexpr const char* kService = "ScriptedRemoteConfig";

  explicit ScriptedRemoteConfig(const RemoteConfigScript& script = {}, std::shared_ptr<SdkRecords> records = nullptr);

  bool IsReady() const override;
  std::optional<std::string> GetValue(const std::string& key) const override;

 private:
  bool neverReady_;
  double readySeconds_;
  std::map<std::string, std::string> values_;
  std::shared_ptr<SdkRecords> records_;
};

}  // namespace sdk::remoteconfig
