#pragma once
// The ad mediation SDK: key, initialisation and its configuration, consent flags, full-screen
// interstitial and rewarded units, the banner, and the callbacks of each ad format. Callbacks run on
// the main thread in a later frame, never inside the call that caused them.
#include <functional>
#include <string>

namespace sdk::ads {

// Whether the SDK thinks a consent dialog applies to this user.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode;
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// What the SDK reports about one ad: the unit, the network that filled it, the placement it was shown
// under and what the impression paid (in US dollars; a network may report a negative correction).
struct AdInfo {
  std::string adUnitIdentifier;
  std::string format;  // "INTER", "REWARDED", "BANNER", "MREC"
  std::string networkName;
  std::string placement;
  double revenue = 0.0;
};

struct ErrorInfo {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

struct Rgba {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// One set per ad format; a callback left empty is not called. `displayFailed` and `rewardReceived`
// are not used for banners, `rewardReceived` only for rewarded units.
struct AdCallbacks {
  std::function<void(const std::string& adUnitId, const AdInfo&)> loaded;
  std::function<void(const std::string& adUnitId, const ErrorInfo&)> loadFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> displayed;
  std::function<void(const std::string& adUnitId, const ErrorInfo&, const AdInfo&)> displayFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> clicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> hidden;
  std::function<void(const std::string& adUnitId, const AdInfo&)> revenuePaid;
  std::function<void(const std::string& adUnitId, const Reward&, const AdInfo&)> rewardReceived;
};

class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  // `initialized` runs on the main thread once the SDK is ready.
  virtual void Initialize(std::function<void(const SdkConfiguration&)> initialized) = 0;
  virtual bool IsInitialized() const = 0;
  // The configuration the SDK received at initialisation (defaults before).
  virtual SdkConfiguration GetSdkConfiguration() const = 0;
  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) = 0;

  virtual void SetInterstitialCallbacks(AdCallbacks callbacks) = 0;
  virtual void SetRewardedCallbacks(AdCallbacks callbacks) = 0;
  virtual void SetBannerCallbacks(AdCallbacks callbacks) = 0;
  virtual void SetMRecCallbacks(AdCallbacks callbacks) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Rgba color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void ShowMediationDebugger() = 0;
};

}  // namespace sdk::ads
