#pragma once
// Every outside service the game talks to, as one bundle the app builds and hands to the game.
#include <memory>

#include "sdk/activation/IAppActivation.h"
#include "sdk/ads/IAdMediation.h"
#include "sdk/analytics/IGameAnalytics.h"
#include "sdk/attribution/IAttribution.h"
#include "sdk/cloud/ICloudServices.h"
#include "sdk/consent/IConsentPlatform.h"
#include "sdk/firebase/IFirebase.h"
#include "sdk/firebase/IFirebaseAnalytics.h"
#include "sdk/haptics/IHaptics.h"
#include "sdk/network/INetwork.h"
#include "sdk/SdkRecords.h"
#include "sdk/SdkScript.h"
#include "sdk/remoteconfig/IRemoteConfig.h"
#include "sdk/review/IStoreReview.h"

namespace sdk {

struct Services {
  std::unique_ptr<haptics::IHaptics> haptics;
  std::unique_ptr<remoteconfig::IRemoteConfig> remoteConfig;
  std::unique_ptr<consent::IConsentPlatform> consent;
  std::unique_ptr<cloud::ICloudServices> cloud;
  std::unique_ptr<ads::IAdMediation> ads;
  std::unique_ptr<analytics::IGameAnalytics> gameAnalytics;
  std::unique_ptr<activation::IAppActivation> activation;
  std::unique_ptr<attribution::IAttribution> attribution;
  std::unique_ptr<firebase::IFirebase> firebase;
  std::unique_ptr<firebase::IFirebaseAnalytics> firebaseAnalytics;
  std::unique_ptr<review::IStoreReview> review;
  std::unique_ptr<network::INetwork> network;
  // What the stand-ins were asked and showed (their call logs, the ads shown); null when the services
  // were put together by hand.
  std::shared_ptr<SdkRecords> records;
};

// The stand-ins, answering as `script` says, in later frames through the main-thread hand-off (the
// Firebase check answers from a worker thread).
Services MakeScriptedServices(const SdkScript& script);
// The stand-ins with the prompt script: every answer in the next frame, every ad filled.
Services MakeImmediateServices();

}  // namespace sdk
