#pragma once
// The game's one gateway to the ad mediation SDK. It owns one AdObject per full-screen unit (index 0
// the interstitial, 1 the rewarded unit in this game) and one banner, loads every unit with retries,
// shows one full-screen ad at a time, turns the SDK's callbacks into events delivered at once on the
// bus (game/core/events/AdEvents.h), and forwards ad revenue to Firebase Analytics and attribution.
//
// It is inert until CreateOnStart (the ads stage of the game manager's start-up) and loads nothing
// until AllowLoadingAds (the privacy step is done). A show request (ShowAd) is carried out in a later
// frame, once every unit has loaded; a request that cannot be carried out within
// kMaxPendingRequestSeconds of real time ends with AppLovinErrorEvent, so that nobody waits for ever.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/ads/IFirebase.h"
#include "game/core/Timer.h"
#include "sdk/Services.h"

namespace game::ads {

enum class AppLovinState { Uninitialized = 0, Initialized = 1, AdLoading = 2, AdLoaded = 3, AdShowPending = 4, AdShowing = 5 };
enum class BannerAdPosition { Center = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

const char* ToString(AppLovinState state);

class AppLovinManager : public engine::scene::Component {
 public:
  // Seconds of real time before a failed load is tried again, and before a failed display is shown again.
  static constexpr float RETRY_LOAD_TIME = 0.1f;
  static constexpr float RETRY_SHOW_TIME = 0.1f;
  // Longest time a show request may wait to be displayed before it is given up.
  static constexpr double kMaxPendingRequestSeconds = 30.0;
  // Revenue records kept while they cannot be forwarded; the oldest goes first.
  static constexpr size_t kMaxQueuedRevenueEvents = 256;

  static constexpr int adIdInterstitial = 0;
  static constexpr int adIdRewarded = 1;

  // One full-screen ad unit.
  class AdObject {
   public:
    AdObject(AppLovinManager& manager, int adId, std::string unitId, bool isRewarded);

    AppLovinState State() const { return m_state; }
    int AdId;
    std::string UnitID;
    bool IsRewarded;

    void StartLoad();
    bool StartShow(const std::string& placementName);
    void Update(float unscaledDeltaTime);
    bool IsReady() const;

    // SDK callbacks for this unit.
    void OnLoaded();
    void OnLoadFailed(int errorCode);
    void OnDisplayed();
    void OnDisplayFailed(int errorCode);
    void OnClicked() { m_resultClicked = true; }
    void OnRewardReceived() { m_resultWatched = true; }
    void OnHidden();

    const std::string& placementName() const { return m_placementName; }
    const core::Timer& retryLoadTimer() const { return m_retryLoadTimer; }
    const core::Timer& retryShowTimer() const { return m_retryShowTimer; }
    void CancelRetryShow() { m_retryShowTimer.Stop(); }

   private:
    void SetState(AppLovinState state);
    void SdkLoad();

    AppLovinManager& manager_;
    AppLovinState m_state = AppLovinState::Initialized;
    core::Timer m_retryLoadTimer;
    core::Timer m_retryShowTimer;
    std::string m_placementName;
    bool m_resultClicked = false;
    bool m_resultWatched = false;
  };

  // The manager that CreateOnStart ran on last; null before.
  static AppLovinManager* Instance();
  static void ResetStaticsForTests();

  // The SDKs it talks to (ads, network reachability, Firebase Analytics, attribution).
  void SetServices(sdk::Services* services) { services_ = services; }
  // The authored SDK key. It is never written to the log.
  void SetSdkKey(std::string key) { m_sdkKey = std::move(key); }

  void CreateOnStart(const std::vector<std::string>& adUnitIds, const std::vector<bool>& adIsRewarded,
                     IFirebase* firebase);
  void AllowLoadingAds() { m_loadingAdsAllowed = true; }
  bool ShowAd(int adId, const std::string& placementName);
  bool IsAdReady(int adId) const;
  AppLovinState GetStateForAd(int adId) const;
  AppLovinState State() const { return m_state; }
  void ShowBanner(const std::string& adUnitId, BannerAdPosition position);
  void HideBanner(const std::string& adUnitId);
  bool IsShowingBanner() const { return m_isShowingBanner; }
  bool IsBannerActive() const { return m_bannerActive; }

  // No reachability, or the SDK says a consent dialog applies (or does not know).
  static bool ShouldShowPrivacyPolicy();
  static void ShowDebugger();

  int requestedAdId() const { return m_requestedAdId; }
  const std::string& requestedPlacementName() const { return m_requestedPlacementName; }
  int showingAdId() const { return m_showingAdId; }
  size_t adCount() const { return m_ads.size(); }
  const AdObject* ad(int adId) const;
  size_t queuedRevenueCount() const { return m_adRevenueEvents.size(); }

  void Update() override;
  void OnDestroy() override;

 private:
  struct AdRevenueEventData {
    std::string adUnitId;
    sdk::ads::AdInfo adInfo;
  };

  void SetState(AppLovinState state);
  void StartLoadingAllAds();
  void UpdateBanner();
  void StepState();
  void GiveUpOverdueRequest();
  void ForwardRevenue();
  void OnRevenuePaid(const std::string& adUnitId, const sdk::ads::AdInfo& adInfo);
  AdObject* FindAd(const std::string& adUnitId);
  AdObject* AdAt(int adId) const;
  void SubscribeToSdk();
  sdk::ads::IAdMediation* Sdk() const { return services_ ? services_->ads.get() : nullptr; }

  sdk::Services* services_ = nullptr;
  std::string m_sdkKey;
  AppLovinState m_state = AppLovinState::Uninitialized;
  int m_requestedAdId = -1;
  std::string m_requestedPlacementName;
  double requestedAt_ = 0.0;
  int m_showingAdId = -1;
  std::vector<std::unique_ptr<AdObject>> m_ads;
  std::vector<std::string> m_adUnitIds;
  bool m_loadingAdsAllowed = false;
  bool m_isShowingBanner = false;
  bool m_bannerActive = false;
  bool m_hasCreatedBanner = false;
  std::string m_bannerAdUnitId;
  BannerAdPosition m_bannerPosition = BannerAdPosition::Bottom;
  IFirebase* m_firebase = nullptr;
  // Waiting for Firebase; attribution gets each record in the next frame whatever Firebase does.
  std::deque<AdRevenueEventData> m_adRevenueEvents;
  std::deque<AdRevenueEventData> attributionQueue_;

  static AppLovinManager* s_instance;
};

}  // namespace game::ads
