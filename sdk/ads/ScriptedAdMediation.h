#pragma once
// The ad mediation SDK as a script tells it: initialisation with its configuration, loads with their
// latency, fills and failures, expiry, shows with display failures, clicks, rewards and revenue, and the
// banner. Every call is logged (SdkRecords, "ScriptedAdMediation"); every callback arrives in a later
// frame through the CallbackQueue.
//
// Choices where the real SDK's inner working is not ours to know:
// - A load asked before initialisation has finished waits for it; after a failed initialisation every
//   load fails with code -1 ("SDK not initialised").
// - A load while the unit is already loading is ignored; a load of a ready unit reports it loaded again.
// - A loaded ad that expires is no longer ready, and the unit reports a load failure with the expiry code.
// - Showing an ad that is not ready (never loaded, expired, unknown, or another one on screen) reports a
//   display failure; an ad whose display fails is used up and must be loaded again.
// - A shown ad: displayed and revenue paid at once, then a click (if scripted), the reward (rewarded
//   units watched to the end) and hidden at the end of the watch time.
#include <map>
#include <memory>
#include <vector>

#include "sdk/CallbackQueue.h"
#include "sdk/SdkRecords.h"
#include "sdk/SdkScript.h"
#include "sdk/ads/IAdMediation.h"
#include "sdk/ads/IAdPresenter.h"

namespace sdk::ads {

class ScriptedAdMediation final : public IAdMediation {
 public:
  static constexpr const char* kService = "ScriptedAdMediation";

  explicit ScriptedAdMediation(AdsScript script = {}, std::shared_ptr<SdkRecords> records = nullptr);
  ~ScriptedAdMediation() override;

  // Shown ads go to `presenter` (may be null: the script closes them). It must outlive its use or be
  // cleared first.
  void SetPresenter(IAdPresenter* presenter) { presenter_ = presenter; }

  void SetSdkKey(const std::string& key) override;
  void Initialize(std::function<void(const SdkConfiguration&)> initialized) override;
  bool IsInitialized() const override { return initialized_; }
  SdkConfiguration GetSdkConfiguration() const override { return configuration_; }
  void SetHasUserConsent(bool hasUserConsent) override;
  void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) override;

  void SetInterstitialCallbacks(AdCallbacks callbacks) override;
  void SetRewardedCallbacks(AdCallbacks callbacks) override;
  void SetBannerCallbacks(AdCallbacks callbacks) override;
  void SetMRecCallbacks(AdCallbacks callbacks) override;

  void LoadInterstitial(const std::string& adUnitId) override { Load(kInter, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override { return IsReady(kInter, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
    Show(kInter, adUnitId, placement);
  }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(kRewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(kRewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
    Show(kRewarded, adUnitId, placement);
  }

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Rgba color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void ShowMediationDebugger() override;

  // What tests and the summary read.
  bool sdkKeySet() const { return !key_.empty(); }
  bool hasUserConsent() const { return hasUserConsent_; }
  bool isAgeRestrictedUser() const { return ageRestricted_; }
  bool bannerVisible(const std::string& adUnitId) const;
  const SdkRecords& records() const { return *records_; }

 private:
  static constexpr const char* kInter = "INTER";
  static constexpr const char* kRewarded = "REWARDED";

  struct Unit {
    int loads = 0;  // loads answered, filled or not
    int shows = 0;  // shows of a ready ad
    bool loading = false;
    bool ready = false;
    bool showing = false;
    uint64_t fill = 0;  // which fill is ready, so a stale expiry leaves a newer one alone
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    bool loaded = false;
    bool failed = false;
    bool visible = false;
    bool paid = false;  // revenue for this load reported
    uint64_t showings = 0;
  };

  bool Known(const std::string& adUnitId) const;
  const AdUnitScript& ScriptFor(const std::string& adUnitId) const;
  AdCallbacks& CallbacksFor(const std::string& format);
  Unit& UnitFor(const std::string& format, const std::string& adUnitId);
  bool IsReady(const std::string& format, const std::string& adUnitId) const;
  void Load(const std::string& format, const std::string& adUnitId);
  void StartLoad(const std::string& format, const std::string& adUnitId);
  void Show(const std::string& format, const std::string& adUnitId, const std::string& placement);
  void DisplayFailed(const std::string& format, const std::string& adUnitId, const ErrorInfo& error,
                     const AdInfo& info, const std::string& placement);
  void Watch(const std::string& format, const std::string& adUnitId, const AdInfo& info, size_t shownIndex);
  void Closed(const std::string& format, const std::string& adUnitId, const AdInfo& info, size_t shownIndex,
              bool watchedToEnd);
  void BannerLoadAnswered(const std::string& adUnitId);
  void BannerOnScreen(const std::string& adUnitId);
  void StrayCallback(const StrayAdCallback& stray);
  AdInfo InfoFor(const std::string& format, const std::string& adUnitId, const std::string& placement) const;
  void Record(const std::string& call) { records_->Record(kService, call); }

  AdsScript script_;
  std::shared_ptr<SdkRecords> records_;
  IAdPresenter* presenter_ = nullptr;
  std::string key_;
  bool initializeCalled_ = false;
  bool initDone_ = false;
  bool initialized_ = false;
  SdkConfiguration configuration_;
  bool hasUserConsent_ = false;
  bool ageRestricted_ = false;
  AdCallbacks interstitial_, rewarded_, banner_, mrec_;
  std::map<std::string, Unit> units_;  // by format and unit id
  std::map<std::string, Banner> banners_;
  std::vector<std::function<void()>> loadsWaitingForInit_;
  bool fullScreenShowing_ = false;
  uint64_t fills_ = 0;
  // Presenter callbacks check this, so an overlay that outlives the stand-in reaches nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  CallbackQueue queue_;  // last: answers still waiting are dropped before the state they use goes
};

}  // namespace sdk::ads
