#pragma once
// The named steps of the start-up, in the order they are reached, with the real time of each; the run
// summary and the start-up tests read them.
#include <string>
#include <vector>

namespace game::flow {

struct StartupStage {
  std::string name;
  double atSeconds = 0.0;  // real seconds since start-up
};

namespace stages {
inline constexpr const char* kCreated = "GameManagerCreated";
inline constexpr const char* kRemoteVariables = "RemoteVariablesReceived";
inline constexpr const char* kInitStarted = "InitStarted";
inline constexpr const char* kLevelLoadStarted = "LevelLoadStarted";
inline constexpr const char* kUiStarted = "UIStarted";
inline constexpr const char* kConsentSettled = "ConsentSettled";
inline constexpr const char* kCloudServicesReady = "CloudServicesReady";
inline constexpr const char* kAdsStarted = "AdsStarted";
inline constexpr const char* kAttributionStarted = "AttributionStarted";
inline constexpr const char* kFirebaseCheckStarted = "FirebaseCheckStarted";
inline constexpr const char* kFirebaseReady = "FirebaseReady";
inline constexpr const char* kFirebaseFailed = "FirebaseFailed";

// Every stage a successful start-up passes, in order.
inline const std::vector<std::string>& InOrder() {
  static const std::vector<std::string> all{kCreated,       kRemoteVariables,      kInitStarted,     kLevelLoadStarted,
                                            kUiStarted,     kConsentSettled,       kCloudServicesReady, kAdsStarted,
                                            kAttributionStarted, kFirebaseCheckStarted, kFirebaseReady};
  return all;
}
}  // namespace stages

}  // namespace game::flow
