#include "sdk/Services.h"

#include "sdk/activation/ImmediateAppActivation.h"
#include "sdk/ads/ImmediateAdMediation.h"
#include "sdk/analytics/MemoryGameAnalytics.h"
#include "sdk/attribution/ImmediateAttribution.h"
#include "sdk/cloud/ImmediateCloudServices.h"
#include "sdk/consent/ImmediateConsentPlatform.h"
#include "sdk/firebase/MemoryFirebaseAnalytics.h"
#include "sdk/firebase/ThreadedFirebase.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/network/ImmediateNetwork.h"
#include "sdk/remoteconfig/ImmediateRemoteConfig.h"
#include "sdk/review/BrowserStoreReview.h"

namespace sdk {

Services MakeImmediateServices() {
  Services services;
  services.haptics = std::make_unique<haptics::RecordingHaptics>();
  services.remoteConfig = std::make_unique<remoteconfig::ImmediateRemoteConfig>();
  services.consent = std::make_unique<consent::ImmediateConsentPlatform>();
  services.cloud = std::make_unique<cloud::ImmediateCloudServices>();
  services.ads = std::make_unique<ads::ImmediateAdMediation>();
  services.gameAnalytics = std::make_unique<analytics::MemoryGameAnalytics>();
  services.activation = std::make_unique<activation::ImmediateAppActivation>();
  services.attribution = std::make_unique<attribution::ImmediateAttribution>();
  services.firebase = std::make_unique<firebase::ThreadedFirebase>();
  services.review = std::make_unique<review::BrowserStoreReview>();
  services.firebaseAnalytics = std::make_unique<firebase::MemoryFirebaseAnalytics>();
  services.network = std::make_unique<network::ImmediateNetwork>();
  return services;
}

}  // namespace sdk
