#include "sdk/Services.h"

#include "sdk/activation/ScriptedAppActivation.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "sdk/analytics/RecordingGameAnalytics.h"
#include "sdk/attribution/RecordingAttribution.h"
#include "sdk/cloud/ScriptedCloudServices.h"
#include "sdk/consent/ScriptedConsentPlatform.h"
#include "sdk/firebase/RecordingFirebaseAnalytics.h"
#include "sdk/firebase/ThreadedFirebase.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/network/ScriptedNetwork.h"
#include "sdk/remoteconfig/ScriptedRemoteConfig.h"
#include "sdk/review/BrowserStoreReview.h"

namespace sdk {

Services MakeScriptedServices(const SdkScript& script) {
  Services services;
  services.records = std::make_shared<SdkRecords>();
  const std::shared_ptr<SdkRecords>& records = services.records;
  services.haptics = std::make_unique<haptics::RecordingHaptics>();
  services.remoteConfig = std::make_unique<remoteconfig::ScriptedRemoteConfig>(script.remoteConfig, records);
  services.consent = std::make_unique<consent::ScriptedConsentPlatform>(script.consent, records);
  services.cloud = std::make_unique<cloud::ScriptedCloudServices>(script.cloud, records);
  services.ads = std::make_unique<ads::ScriptedAdMediation>(script.ads, records);
  services.gameAnalytics = std::make_unique<analytics::RecordingGameAnalytics>(records);
  services.activation = std::make_unique<activation::ScriptedAppActivation>(script.activation, records);
  services.attribution = std::make_unique<attribution::RecordingAttribution>(records);
  // Takes only the dependency status from its script section, not the whole section.
  services.firebase = std::make_unique<firebase::ThreadedFirebase>(script.firebase.dependencyStatus, records);
  services.review = std::make_unique<review::BrowserStoreReview>();
  services.firebaseAnalytics = std::make_unique<firebase::RecordingFirebaseAnalytics>(records);
  services.network = std::make_unique<network::ScriptedNetwork>(script.network, records);
  return services;
}

// A default-constructed script is the prompt one, so changing a default in SdkScript changes what
// these services answer.
Services MakeImmediateServices() { return MakeScriptedServices(SdkScript{}); }

}  // namespace sdk
