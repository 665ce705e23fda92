#pragma once
// The analytics service's remote configuration: raw text values by key, available once ready.
#include <optional>
#include <string>

namespace sdk::remoteconfig {

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  virtual bool IsReady() const = 0;
  // The raw value of `key`, or nothing when the key is unknown or the config is not ready.
  virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
};

}  // namespace sdk::remoteconfig
