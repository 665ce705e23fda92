#pragma once
// Remote configuration that is ready at once with a fixed set of values.
#include <map>

#include "sdk/remoteconfig/IRemoteConfig.h"

namespace sdk::remoteconfig {

class ImmediateRemoteConfig final : public IRemoteConfig {
 public:
  explicit ImmediateRemoteConfig(std::map<std::string, std::string> values = {}) : values_(std::move(values)) {}
  bool IsReady() const override { return true; }
  std::optional<std::string> GetValue(const std::string& key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace sdk::remoteconfig
