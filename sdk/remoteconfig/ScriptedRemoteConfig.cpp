/*
 * Serves scripted text values once the real time since start-up reaches a scripted moment, or
 * never; before that a read is still logged but finds nothing.
 */
#include "sdk/remoteconfig/ScriptedRemoteConfig.h"

#include "engine/time/Time.h"

namespace sdk::remoteconfig {

ScriptedRemoteConfig::ScriptedRemoteConfig(const RemoteConfigScript& script, std::shared_ptr<SdkRecords> records)
    : neverReady_(script.neverReady),
      readySeconds_(script.readySeconds),
      records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {
  if (!neverReady_) records_->remoteConfigReadyAt = readySeconds_;
  // Strings are stored without their JSON quotes; other values as JSON text, so the number 5
  // becomes "5".
  for (const auto& [key, value] : script.values) values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
}

bool ScriptedRemoteConfig::IsReady() const {
  if (neverReady_) return false;
  double now = engine::time::Time::realtimeSinceStartup();
  // The microsecond of slack lets a clock that rounds just short of the moment count as ready.
  return now + 1e-6 >= readySeconds_;
}

std::optional<std::string> ScriptedRemoteConfig::GetValue(const std::string& key) const {
  records_->Record(kService, "GetValue(" + key + ")");
  if (!IsReady()) return std::nullopt;
  auto it = values_.find(key);
  return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

}  // namespace sdk::remoteconfig
