/*
 * Answers the ad interface synchronously: initialising, loading and showing run their callbacks
 * inside the call itself, with no queue or timer. A load marks the unit ready and reports it, and
 * a show takes the mark away and plays the whole life of the ad in one go. Callers must therefore
 * expect their handlers to run before the call returns.
 */
#pragma once
// Ad mediation that initialises at once and fills every load at once; a shown ad closes at once.
#include <set>

#include "sdk/ads/IAdMediation.h"

namespace sdk::ads {

class ImmediateAdMediation final : public IAdMediation {
 public:
  void SetSdkKey(const std::string& key) override { key_ = key; }
  void Initialize(std::function<void(const SdkConfiguration&)> initialized) override {
    initialized_ = true;
    configuration_ = SdkConfiguration{true, "US", ConsentDialogState::DoesNotApply};
    // State and configuration are already in place here, so the callback can query them or start
    // loading.
    if (initialized) initialized(configuration_);
  }
  bool IsInitialized() const override { return initialized_; }
  SdkConfiguration GetSdkConfiguration() const override { return configuration_; }
  void SetHasUserConsent(bool) override {}
  void SetIsAgeRestrictedUser(bool) override {}

  void SetInterstitialCallbacks(AdCallbacks callbacks) override { interstitial_ = std::move(callbacks); }
  void SetRewardedCallbacks(AdCallbacks callbacks) override { rewarded_ = std::move(callbacks); }
  void SetBannerCallbacks(AdCallbacks callbacks) override { banner_ = std::move(callbacks); }
  void SetMRecCallbacks(AdCallbacks) override {}

  void LoadInterstitial(const std::string& adUnitId) override { Load(interstitial_, adUnitId); }
  // Readiness is kept by unit id alone, so an id loaded as an interstitial also counts as a ready
  // rewarded ad.
  bool IsInterstitialReady(const std::string& adUnitId) const override { return ready_.count(adUnitId) > 0; }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
    Show(interstitial_, adUnitId, placement);
  }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(rewarded_, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override { return ready_.count(adUnitId) > 0; }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
    Show(rewarded_, adUnitId, placement);
  }

  void CreateBanner(const std::string&, BannerPosition) override {}
  void SetBannerBackgroundColor(const std::string&, Rgba) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void ShowMediationDebugger() override {}

  const std::string& sdkKey() const { return key_; }

 private:
  void Load(const AdCallbacks& callbacks, const std::string& adUnitId) {
    // Marked ready before the callback, so a `loaded` handler can check readiness or show the ad
    // straight away.
    ready_.insert(adUnitId);
    if (callbacks.loaded) callbacks.loaded(adUnitId, AdInfo{adUnitId, "", "Immediate", "", 0.0});
  }
  void Show(const AdCallbacks& callbacks, const std::string& adUnitId, const std::string& placement) {
    // Removed before the callbacks: if a `hidden` handler loads the same unit again, that new mark
    // survives. Erasing afterwards would wipe it out.
    ready_.erase(adUnitId);
    AdInfo info{adUnitId, "", "Immediate", placement, 0.0};
    if (callbacks.displayed) callbacks.displayed(adUnitId, info);
    if (callbacks.rewardReceived) callbacks.rewardReceived(adUnitId, Reward{"coins", 1}, info);
    if (callbacks.hidden) callbacks.hidden(adUnitId, info);
  }

  std::string key_;
  bool initialized_ = false;
  SdkConfiguration configuration_;
  AdCallbacks interstitial_, rewarded_, banner_;
  std::set<std::string> ready_;
};

}  // namespace sdk::ads
