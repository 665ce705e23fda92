#pragma once
// The outside SDKs' keys (content/config/SdkSettings.json). They are secrets of the game's accounts:
// never log or show them; the stand-ins record only that a key was set. The ad unit ids are in the
// game configuration.
#include <string>

namespace sdk {

struct SdkSettings {
  static constexpr const char* kFile = "config/SdkSettings.json";

  std::string adMediationSdkKey;
  std::string attributionDevKey;
  std::string attributionAppId;
  std::string gameAnalyticsGameKey;
  std::string gameAnalyticsSecretKey;

  template <class V>
  void Reflect(V& v) {
    v("adMediationSdkKey", adMediationSdkKey);
    v("attributionDevKey", attributionDevKey);
    v("attributionAppId", attributionAppId);
    v("gameAnalyticsGameKey", gameAnalyticsGameKey);
    v("gameAnalyticsSecretKey", gameAnalyticsSecretKey);
  }
};

}  // namespace sdk
