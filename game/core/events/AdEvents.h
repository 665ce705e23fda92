/*
 * Plain payloads for ad news. Each struct hands its own ID constant to BaseEvent, and listeners
 * subscribe by that ID and compare it before casting to the struct, so the IDs must stay distinct.
 */
#pragma once
// News from the ad mediation manager, posted immediately from the SDK's callbacks.
#include <string>

#include "game/core/events/BaseEvent.h"
#include "sdk/ads/IAdMediation.h"

namespace game::core {

// The events carry these enum values as plain int, so posting and reading them takes an explicit
// cast.
enum class AppLovinError { FailedToLoadAd = 0, FailedToShowAd = 1 };
enum class BannerAdEventType { Loaded = 0, FailedToLoad = 1, Clicked = 2 };

struct AppLovinInitEvent : BaseEvent {
  static constexpr uint32_t ID = 0x130E3319;
  AppLovinInitEvent() : BaseEvent(ID) {}
  sdk::ads::SdkConfiguration config;
};

struct AppLovinStartShowAdEvent : BaseEvent {
  static constexpr uint32_t ID = 0x0266A17B;
  AppLovinStartShowAdEvent() : BaseEvent(ID) {}
  int adId = 0;
  bool isRewarded = false;
  std::string placementName;
};

struct AppLovinRewardedAdShownEvent : BaseEvent {
  static constexpr uint32_t ID = 0x0266A17A;
  AppLovinRewardedAdShownEvent() : BaseEvent(ID) {}
  int adId = 0;
};

struct AppLovinUnrewardedAdShownEvent : BaseEvent {
  static constexpr uint32_t ID = 0xDD888E14;
  AppLovinUnrewardedAdShownEvent() : BaseEvent(ID) {}
  int adId = 0;
};

struct AppLovinClosedAdEvent : BaseEvent {
  static constexpr uint32_t ID = 0x2ADCDFB1;
  AppLovinClosedAdEvent() : BaseEvent(ID) {}
  int adId = 0;
  bool resultWatched = false;
  bool resultClicked = false;
};

// Has the same fields as AppLovinErrorEvent, and the two IDs differ in a single digit; the ID
// alone tells them apart.
struct AppLovinInfoEvent : BaseEvent {
  static constexpr uint32_t ID = 0x90D160A8;
  AppLovinInfoEvent() : BaseEvent(ID) {}
  int adId = 0;
  int error = 0;  // AppLovinError
};

struct AppLovinErrorEvent : BaseEvent {
  static constexpr uint32_t ID = 0x90D170A8;
  AppLovinErrorEvent() : BaseEvent(ID) {}
  int adId = 0;
  // Left unset, 0 reads as FailedToLoadAd, so a failed show has to be filled in by the poster.
  int error = 0;  // AppLovinError
};

struct AppLovinBannerAdEvent : BaseEvent {
  static constexpr uint32_t ID = 0x90D360A8;
  AppLovinBannerAdEvent() : BaseEvent(ID) {}
  int type = 0;  // BannerAdEventType
};

}  // namespace game::core
