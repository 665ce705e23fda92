/*
 * Runs the full-screen ads and the banner of the ad SDK through two layers of state: each AdObject
 * follows its own unit from load to close, and the manager follows the units together. SDK
 * callbacks change the AdObject states and post bus events; Update then polls those states and
 * moves the manager on. ShowAd only records a request, which StepState starts once the units are
 * loaded and GiveUpOverdueRequest ends if that takes too long. Revenue reports are queued by the
 * callbacks and sent on from Update. CreateOnStart must succeed first, as Update does nothing
 * while Uninitialized.
 */
#include "game/ads/AppLovinManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/events/AdEvents.h"

namespace game::ads {

using engine::core::Format;
using engine::core::Log;
using engine::time::Time;

AppLovinManager* AppLovinManager::s_instance = nullptr;

namespace {
std::string WithoutWhitespace(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The cast is needed because isspace is undefined for negative char values. Inner blanks go
    // too: " ab c" becomes "abc".
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

template <class E>
void PostNow(std::shared_ptr<E> event) {
  core::EventManager::Now(std::move(event));
}

const char* AdKind(bool isRewarded) { return isRewarded ? "rewarded" : "interstitial"; }
}  // namespace

const char* ToString(AppLovinState state) {
  switch (state) {
    case AppLovinState::Uninitialized: return "Uninitialized";
    case AppLovinState::Initialized: return "Initialized";
    case AppLovinState::AdLoading: return "AdLoading";
    case AppLovinState::AdLoaded: return "AdLoaded";
    case AppLovinState::AdShowPending: return "AdShowPending";
    case AppLovinState::AdShowing: return "AdShowing";
  }
  return "Unknown";
}

// --- AdObject ---

AppLovinManager::AdObject::AdObject(AppLovinManager& manager, int adId, std::string unitId, bool isRewarded)
    : AdId(adId), UnitID(std::move(unitId)), IsRewarded(isRewarded), manager_(manager) {
  SetState(AppLovinState::Initialized);
}

void AppLovinManager::AdObject::SetState(AppLovinState state) {
  m_state = state;
  Log::Info(Format("{2}AdObject[{0}]: {1}", AdId, ToString(state), IsRewarded ? "Rewarded_" : "Unrewarded_"));
}

bool AppLovinManager::AdObject::IsReady() const {
  sdk::ads::IAdMediation* sdk = manager_.Sdk();
  if (!sdk) return false;
  // Asks the SDK instead of m_state, so a unit recorded as AdLoaded can still turn out not ready;
  // StartShow handles that case.
  return IsRewarded ? sdk->IsRewardedAdReady(UnitID) : sdk->IsInterstitialReady(UnitID);
}

void AppLovinManager::AdObject::SdkLoad() {
  sdk::ads::IAdMediation* sdk = manager_.Sdk();
  if (!sdk) return;
  if (IsRewarded) {
    sdk->LoadRewardedAd(UnitID);
  } else {
    sdk->LoadInterstitial(UnitID);
  }
}

void AppLovinManager::AdObject::StartLoad() {
  // Only a unit in Initialized starts, which lets StartLoadingAllAds call this on every unit
  // without disturbing one that is loading, loaded or on screen.
  if (m_state != AppLovinState::Initialized || UnitID.empty()) return;
  SetState(AppLovinState::AdLoading);  // before the call: the SDK may answer inside it
  SdkLoad();
}

bool AppLovinManager::AdObject::StartShow(const std::string& placementName) {
  m_placementName = placementName;
  if (!IsReady()) {
    // StartLoad accepts only Initialized, so the state is put back first; a unit with an id then
    // goes on to AdLoading while the caller gets false.
    SetState(AppLovinState::Initialized);
    StartLoad();
    return false;
  }
  // Set before the SDK call, so that the state left by a callback arriving inside it is not
  // overwritten by the pending one.
  SetState(AppLovinState::AdShowPending);
  m_resultClicked = false;
  m_resultWatched = !IsRewarded;  // an interstitial counts as watched once it closes
  auto started = std::make_shared<core::AppLovinStartShowAdEvent>();
  started->adId = AdId;
  started->isRewarded = IsRewarded;
  started->placementName = placementName;
  PostNow(started);
  if (sdk::ads::IAdMediation* sdk = manager_.Sdk()) {
    if (IsRewarded) {
      sdk->ShowRewardedAd(UnitID, placementName);
    } else {
      sdk->ShowInterstitial(UnitID, placementName);
    }
  }
  return true;
}

// Runs the two retries in order, load first and then show. The show timer advances only when no
// load retry is running and the unit is AdLoaded, so time spent reloading does not count toward
// RETRY_SHOW_TIME.
void AppLovinManager::AdObject::Update(float unscaledDeltaTime) {
  m_retryLoadTimer.UpdateBy(unscaledDeltaTime);
  if (m_retryLoadTimer.Elapsed()) {
    Log::Info("AppLovinManager: retry loading");
    m_retryLoadTimer.Stop();
    // Calls SdkLoad directly because the failure left the unit in AdLoading, where StartLoad would
    // refuse.
    SdkLoad();
  }
  if (m_retryLoadTimer.State() != core::TimerState::Disabled || m_state != AppLovinState::AdLoaded) return;
  m_retryShowTimer.UpdateBy(unscaledDeltaTime);
  if (!m_retryShowTimer.Elapsed()) return;
  Log::Info("AppLovinManager: retry showing");
  m_retryShowTimer.Stop();
  // Not ready after all: the unit loads again and the re-show waits for it, so the waiting manager
  // is not left with a loaded ad that nobody shows.
  if (!StartShow(m_placementName)) m_retryShowTimer.Start(RETRY_SHOW_TIME);
}

void AppLovinManager::AdObject::OnLoaded() { SetState(AppLovinState::AdLoaded); }

void AppLovinManager::AdObject::OnLoadFailed(int errorCode) {
  // The unit stays in AdLoading through the wait, so the manager does not take it for loaded and
  // StartLoad does not send a second request.
  SetState(AppLovinState::AdLoading);
  m_retryLoadTimer.Start(RETRY_LOAD_TIME);
  Log::Warning(Format("Failed to load {2} ad. adUnitId: {0}, errorCode: {1}", UnitID, errorCode, AdKind(IsRewarded)));
  auto info = std::make_shared<core::AppLovinInfoEvent>();
  info->adId = AdId;
  info->error = static_cast<int>(core::AppLovinError::FailedToLoadAd);
  PostNow(info);
}

void AppLovinManager::AdObject::OnDisplayed() {
  SetState(AppLovinState::AdShowing);
  if (IsRewarded) {
    auto shown = std::make_shared<core::AppLovinRewardedAdShownEvent>();
    shown->adId = AdId;
    PostNow(shown);
  } else {
    auto shown = std::make_shared<core::AppLovinUnrewardedAdShownEvent>();
    shown->adId = AdId;
    PostNow(shown);
  }
}

// Keeps the request alive instead of ending it: AdLoading, unlike Initialized, makes the manager's
// AdShowPending step go on waiting. After RETRY_LOAD_TIME the unit loads again, and
// RETRY_SHOW_TIME after it is loaded Update shows it under the stored placement name.
void AppLovinManager::AdObject::OnDisplayFailed(int errorCode) {
  SetState(AppLovinState::AdLoading);
  m_retryLoadTimer.Start(RETRY_LOAD_TIME);
  m_retryShowTimer.Start(RETRY_SHOW_TIME);
  Log::Warning(
      Format("Failed to display {2} ad. adUnitId: {0}, errorCode: {1}", UnitID, errorCode, AdKind(IsRewarded)));
  auto info = std::make_shared<core::AppLovinInfoEvent>();
  info->adId = AdId;
  info->error = static_cast<int>(core::AppLovinError::FailedToShowAd);
  PostNow(info);
}

void AppLovinManager::AdObject::OnHidden() {
  // Initialized is what tells the manager that the show is over: its next step leaves AdShowing
  // and has the unit loaded again.
  SetState(AppLovinState::Initialized);
  auto closed = std::make_shared<core::AppLovinClosedAdEvent>();
  closed->adId = AdId;
  closed->resultWatched = IsRewarded ? m_resultWatched : true;
  closed->resultClicked = m_resultClicked;
  PostNow(closed);
}

// --- AppLovinManager ---

AppLovinManager* AppLovinManager::Instance() { return s_instance; }

void AppLovinManager::ResetStaticsForTests() { s_instance = nullptr; }

void AppLovinManager::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void AppLovinManager::SetState(AppLovinState state) {
  if (m_state == state) return;
  m_state = state;
  Log::Info(Format("[{0}] AppLovinState: {1}", Time::realtimeSinceStartup(), ToString(state)));
}

void AppLovinManager::CreateOnStart(const std::vector<std::string>& adUnitIds, const std::vector<bool>& adIsRewarded,
                                    IFirebase* firebase) {
  // Set ahead of the checks below, so the static methods find this component even when ads stay
  // off.
  s_instance = this;
  m_adUnitIds.clear();
  for (const std::string& id : adUnitIds) m_adUnitIds.push_back(WithoutWhitespace(id));
  m_firebase = firebase;
  if (m_sdkKey.empty()) {
    Log::Error("APPLOVIN SDK KEY NOT SET!");
    return;
  }
  sdk::ads::IAdMediation* sdk = Sdk();
  if (!sdk) {
    Log::Error("AppLovinManager: CreateOnStart: no ad SDK; ads stay off");
    return;
  }
  if (m_state != AppLovinState::Uninitialized) {
    Log::Error("AppLovinManager: CreateOnStart: already started; ignored");
    return;
  }
  // The SDK holds the callback beyond this call; the Ref is tested when it runs, so that an answer
  // arriving after the component is gone does nothing.
  engine::scene::Ref<AppLovinManager> self(this);
  sdk->SetSdkKey(m_sdkKey);
  sdk->Initialize([self](const sdk::ads::SdkConfiguration& config) {
    if (!self.Get()) return;
    Log::Info("AppLovinManager: SDK initialised");
    auto initialised = std::make_shared<core::AppLovinInitEvent>();
    initialised->config = config;
    PostNow(initialised);
  });
  SetState(AppLovinState::Initialized);
  m_ads.clear();
  for (size_t i = 0; i < m_adUnitIds.size(); ++i) {
    // Ad ids are positions in the unit list. A flag list shorter than the unit list leaves the
    // rest as interstitials: two units with the flags {true} give ad 0 rewarded and ad 1
    // interstitial.
    bool rewarded = i < adIsRewarded.size() && adIsRewarded[i];
    m_ads.push_back(std::make_unique<AdObject>(*this, static_cast<int>(i), m_adUnitIds[i], rewarded));
  }
  // Comes after m_ads is filled, since the full-screen callbacks look their unit up there.
  SubscribeToSdk();
}

void AppLovinManager::SubscribeToSdk() {
  sdk::ads::IAdMediation* sdk = Sdk();
  engine::scene::Ref<AppLovinManager> self(this);
  // Every full-screen callback names its unit; one for a unit the manager does not know is dropped.
  auto onAd = [self](const std::string& unitId, auto&& action) {
    AppLovinManager* manager = self.Get();
    if (!manager) return;
    if (AdObject* ad = manager->FindAd(unitId)) action(*ad);
  };
  auto revenue = [self](const std::string& unitId, const sdk::ads::AdInfo& info) {
    if (AppLovinManager* manager = self.Get()) manager->OnRevenuePaid(unitId, info);
  };
  // Captures by reference, which holds only because it runs inside this method; the callbacks it
  // builds outlive the method and therefore copy onAd and revenue.
  auto fullScreen = [&](bool rewarded) {
    sdk::ads::AdCallbacks callbacks;
    callbacks.loaded = [onAd](const std::string& id, const sdk::ads::AdInfo&) {
      onAd(id, [](AdObject& ad) { ad.OnLoaded(); });
    };
    callbacks.loadFailed = [onAd](const std::string& id, const sdk::ads::ErrorInfo& error) {
      onAd(id, [&](AdObject& ad) { ad.OnLoadFailed(error.code); });
    };
    callbacks.displayed = [onAd](const std::string& id, const sdk::ads::AdInfo&) {
      onAd(id, [](AdObject& ad) { ad.OnDisplayed(); });
    };
    callbacks.displayFailed = [onAd](const std::string& id, const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo&) {
      onAd(id, [&](AdObject& ad) { ad.OnDisplayFailed(error.code); });
    };
    callbacks.clicked = [onAd](const std::string& id, const sdk::ads::AdInfo&) {
      onAd(id, [](AdObject& ad) { ad.OnClicked(); });
    };
    callbacks.hidden = [onAd](const std::string& id, const sdk::ads::AdInfo&) {
      onAd(id, [](AdObject& ad) { ad.OnHidden(); });
    };
    // Revenue does not go through FindAd, so the same handler also serves banner and MRec units,
    // which need no AdObject.
    callbacks.revenuePaid = revenue;
    if (rewarded) {
      callbacks.rewardReceived = [onAd](const std::string& id, const sdk::ads::Reward&, const sdk::ads::AdInfo&) {
        onAd(id, [](AdObject& ad) { ad.OnRewardReceived(); });
      };
    }
    return callbacks;
  };
  sdk->SetRewardedCallbacks(fullScreen(true));
  sdk->SetInterstitialCallbacks(fullScreen(false));

  auto bannerEvent = [self](core::BannerAdEventType type) {
    if (!self.Get()) return;
    auto event = std::make_shared<core::AppLovinBannerAdEvent>();
    event->type = static_cast<int>(type);
    PostNow(event);
  };
  sdk::ads::AdCallbacks banner;
  banner.loaded = [bannerEvent](const std::string&, const sdk::ads::AdInfo&) {
    bannerEvent(core::BannerAdEventType::Loaded);
  };
  banner.loadFailed = [bannerEvent](const std::string&, const sdk::ads::ErrorInfo&) {
    bannerEvent(core::BannerAdEventType::FailedToLoad);
  };
  banner.clicked = [bannerEvent](const std::string&, const sdk::ads::AdInfo&) {
    bannerEvent(core::BannerAdEventType::Clicked);
  };
  banner.revenuePaid = revenue;
  sdk->SetBannerCallbacks(std::move(banner));
  sdk::ads::AdCallbacks mrec;
  mrec.revenuePaid = revenue;
  sdk->SetMRecCallbacks(std::move(mrec));
}

// Compares exactly, against the ids stripped in CreateOnStart. On a miss the log lists the known
// units, and the null makes the callback do nothing.
AppLovinManager::AdObject* AppLovinManager::FindAd(const std::string& adUnitId) {
  for (auto& ad : m_ads) {
    if (ad->UnitID == adUnitId) {
      Log::Info(Format("Found ad type: {0} by adUnitID: '{1}'", ad->AdId, adUnitId));
      return ad.get();
    }
  }
  std::string message = "AdObject not found for adUnitId: '" + adUnitId + "' | m_ads = [";
  for (const auto& ad : m_ads) message += Format(" '{0}', ", ad->UnitID);
  message += "]";
  Log::Error(message);
  return nullptr;
}

AppLovinManager::AdObject* AppLovinManager::AdAt(int adId) const {
  // Ids come from callers and also from m_requestedAdId and m_showingAdId, where -1 means none; a
  // value out of range gives null.
  if (adId < 0 || static_cast<size_t>(adId) >= m_ads.size()) return nullptr;
  return m_ads[static_cast<size_t>(adId)].get();
}

const AppLovinManager::AdObject* AppLovinManager::ad(int adId) const { return AdAt(adId); }

// Takes a request without starting the show. True means that StepState will try it when the
// manager is in AdLoaded, with the outcome arriving as events. There is one request at a time:
// m_requestedAdId stays set until the ad is on screen or the request ends, and further calls get
// false meanwhile.
bool AppLovinManager::ShowAd(int adId, const std::string& placementName) {
  if (m_state == AppLovinState::Uninitialized || m_state == AppLovinState::AdShowPending ||
      m_state == AppLovinState::AdShowing || m_requestedAdId != -1) {
    return false;
  }
  if (!AdAt(adId)) {
    Log::Error(Format("AppLovinManager: ShowAd: no ad with id {0}; refused", adId));
    return false;
  }
  if (placementName.empty()) {
    Log::Error(Format("AppLovinManager: ShowAd: ad {0} asked for without a placement name; refused", adId));
    return false;
  }
  if (!IsAdReady(adId)) return false;
  m_requestedAdId = adId;
  m_requestedPlacementName = placementName;
  requestedAt_ = Time::realtimeSinceStartup();
  Log::Info(Format("[{0}] START ShowAd", requestedAt_));
  return true;
}

bool AppLovinManager::IsAdReady(int adId) const {
  if (m_state == AppLovinState::Uninitialized) return false;
  AdObject* ad = AdAt(adId);
  if (!ad) {
    Log::Error(Format("AppLovinManager: IsAdReady: no ad with id {0}", adId));
    return false;
  }
  return ad->IsReady();
}

AppLovinState AppLovinManager::GetStateForAd(int adId) const {
  if (m_state == AppLovinState::Uninitialized) return AppLovinState::Uninitialized;
  AdObject* ad = AdAt(adId);
  if (!ad) {
    Log::Error(Format("AppLovinManager: GetStateForAd: no ad with id {0}", adId));
    return AppLovinState::Uninitialized;
  }
  return ad->State();
}

void AppLovinManager::ShowBanner(const std::string& adUnitId, BannerAdPosition position) {
  // Records the wish only; UpdateBanner makes the SDK calls. While a banner is wanted a further
  // call is ignored, its position included.
  if (m_isShowingBanner || adUnitId.empty()) return;
  m_isShowingBanner = true;
  m_bannerAdUnitId = WithoutWhitespace(adUnitId);
  m_bannerPosition = position;
}

void AppLovinManager::HideBanner(const std::string&) { m_isShowingBanner = false; }

// Answers true whenever the consent state cannot be known: no instance, no services, no network or
// no ad SDK. Only a known state other than Applies gives false.
bool AppLovinManager::ShouldShowPrivacyPolicy() {
  sdk::Services* services = s_instance ? s_instance->services_ : nullptr;
  if (!services || !services->network ||
      services->network->reachability() == sdk::network::Reachability::NotReachable) {
    return true;
  }
  if (!services->ads) return true;
  sdk::ads::ConsentDialogState state = services->ads->GetSdkConfiguration().consentDialogState;
  return state == sdk::ads::ConsentDialogState::Applies || state == sdk::ads::ConsentDialogState::Unknown;
}

void AppLovinManager::ShowDebugger() {
  if (s_instance && s_instance->Sdk()) s_instance->Sdk()->ShowMediationDebugger();
}

void AppLovinManager::Update() {
  if (m_state == AppLovinState::Uninitialized) return;
  ForwardRevenue();
  const float dt = Time::unscaledDeltaTime();
  // The units go before StepState so that a retry made here is seen in the same frame, and the
  // overdue check goes last so that a show confirmed in this frame is not given up.
  for (auto& ad : m_ads) ad->Update(dt);
  if (m_loadingAdsAllowed) UpdateBanner();
  StepState();
  GiveUpOverdueRequest();
}

// Compares what is wanted (m_isShowingBanner) with what was done (m_bannerActive) and calls the
// SDK only when they differ. The banner is created on the first show and afterwards only shown and
// hidden.
void AppLovinManager::UpdateBanner() {
  sdk::ads::IAdMediation* sdk = Sdk();
  if (!sdk) return;
  if (m_isShowingBanner && !m_bannerActive) {
    if (!m_hasCreatedBanner) {
      m_hasCreatedBanner = true;
      sdk->CreateBanner(m_bannerAdUnitId, m_bannerPosition == BannerAdPosition::Bottom
                                              ? sdk::ads::BannerPosition::BottomCenter
                                              : sdk::ads::BannerPosition::TopCenter);
      sdk->SetBannerBackgroundColor(m_bannerAdUnitId, sdk::ads::Rgba{0.0f, 0.0f, 0.0f, 1.0f});
    }
    sdk->ShowBanner(m_bannerAdUnitId);
    m_bannerActive = true;
  } else if (!m_isShowingBanner && m_bannerActive) {
    sdk->HideBanner(m_bannerAdUnitId);
    m_bannerActive = false;
  }
}

void AppLovinManager::StartLoadingAllAds() {
  SetState(AppLovinState::AdLoading);
  for (auto& ad : m_ads) ad->StartLoad();
}

// Takes at most one transition per call, judged from the unit states. A normal show runs through
// AdLoaded, AdShowPending and AdShowing, then back to AdLoading while the closed unit reloads.
void AppLovinManager::StepState() {
  switch (m_state) {
    case AppLovinState::Uninitialized:
      break;
    case AppLovinState::Initialized:
      if (m_loadingAdsAllowed) StartLoadingAllAds();
      break;
    case AppLovinState::AdLoading: {
      // Units being shown count as loaded, and an empty list passes because all_of is true for no
      // elements. A recorded request waits here until every unit is loaded.
      bool allLoaded = std::all_of(m_ads.begin(), m_ads.end(), [](const auto& ad) {
        AppLovinState s = ad->State();
        return s == AppLovinState::AdLoaded || s == AppLovinState::AdShowPending || s == AppLovinState::AdShowing;
      });
      if (allLoaded) SetState(AppLovinState::AdLoaded);
      break;
    }
    case AppLovinState::AdLoaded: {
      if (m_requestedAdId == -1) break;
      AdObject* requested = AdAt(m_requestedAdId);
      // On false the request is kept: with the manager back in AdLoading, it is tried again once
      // all units are loaded. On success the name can be cleared, since the AdObject holds its own
      // copy.
      if (requested && requested->StartShow(m_requestedPlacementName)) {
        Log::Info(Format("AppLovinManager: StartShow: requestedAdId: {0} SUCCESS", m_requestedAdId));
        m_showingAdId = m_requestedAdId;
        SetState(AppLovinState::AdShowPending);
        m_requestedPlacementName.clear();
      } else {
        Log::Info(
            Format("AppLovinManager: StartShow: requestedAdId: {0} NOT READY YET, RETRYING TO LOAD ...", m_requestedAdId));
        SetState(AppLovinState::AdLoading);
      }
      break;
    }
    case AppLovinState::AdShowPending: {
      AdObject* showing = AdAt(m_showingAdId);
      AppLovinState s = showing ? showing->State() : AppLovinState::Initialized;
      if (s == AppLovinState::AdShowing) {
        SetState(AppLovinState::AdShowing);
        m_requestedAdId = -1;
        m_requestedPlacementName.clear();
      } else if (s == AppLovinState::Initialized || s == AppLovinState::Uninitialized) {
        m_requestedAdId = -1;
        m_requestedPlacementName.clear();
        m_showingAdId = -1;
        StartLoadingAllAds();
      }
      break;
    }
    case AppLovinState::AdShowing: {
      AdObject* showing = AdAt(m_showingAdId);
      if (showing && showing->State() == AppLovinState::AdShowing) break;
      m_showingAdId = -1;
      StartLoadingAllAds();
      break;
    }
  }
}

// Ends a request that was accepted but not shown in time, whether it waits for loading or for a
// display retry.
void AppLovinManager::GiveUpOverdueRequest() {
  if (m_requestedAdId == -1 || m_state == AppLovinState::AdShowing) return;
  if (Time::realtimeSinceStartup() - requestedAt_ <= kMaxPendingRequestSeconds) return;
  const int adId = m_requestedAdId;
  AdObject* requested = AdAt(adId);
  Log::Warning(Format("AppLovinManager: ShowAd: ad {0} ('{1}') not shown within {2} s; request given up", adId,
                      requested ? requested->placementName() : m_requestedPlacementName, kMaxPendingRequestSeconds));
  // Without this the unit could show itself later, after the watcher had stopped waiting.
  if (requested) requested->CancelRetryShow();
  // The request fields and the state settle before the error event goes out, so a listener can
  // place a new request from its handler. The event uses the copy in adId, since the field is
  // reset here.
  m_requestedAdId = -1;
  m_requestedPlacementName.clear();
  if (m_state == AppLovinState::AdShowPending) {
    m_showingAdId = -1;
    StartLoadingAllAds();
  }
  // The watcher that asked ends its wait as not watched.
  auto error = std::make_shared<core::AppLovinErrorEvent>();
  error->adId = adId;
  error->error = static_cast<int>(core::AppLovinError::FailedToShowAd);
  PostNow(error);
}

// Puts a copy of the report in each of two queues, because the Firebase records may be held back
// while the attribution ones drain. Zero revenue passes; a negative amount is dropped.
void AppLovinManager::OnRevenuePaid(const std::string& adUnitId, const sdk::ads::AdInfo& adInfo) {
  if (adInfo.revenue < 0.0) {
    Log::Warning(Format("AppLovinManager: revenue: negative revenue {0} for '{1}' dropped", adInfo.revenue, adUnitId));
    return;
  }
  auto push = [&](std::deque<AdRevenueEventData>& queue, const char* what) {
    if (queue.size() >= kMaxQueuedRevenueEvents) {
      Log::Warning(Format("AppLovinManager: revenue: {0} queue full ({1}); the oldest record is dropped", what,
                          kMaxQueuedRevenueEvents));
      queue.pop_front();
    }
    queue.push_back({adUnitId, adInfo});
  };
  push(m_adRevenueEvents, "Firebase");
  push(attributionQueue_, "attribution");
}

void AppLovinManager::ForwardRevenue() {
  if (m_adRevenueEvents.empty() && attributionQueue_.empty()) return;
  // Read when forwarding and not when the ad paid, so the records of one pass share the same
  // country; it is empty without an SDK.
  const std::string country = Sdk() ? Sdk()->GetSdkConfiguration().countryCode : std::string();
  sdk::attribution::IAttribution* attribution = services_ ? services_->attribution.get() : nullptr;
  while (!attributionQueue_.empty()) {
    // Moved out and popped before the record is used, so it is gone from the queue whatever the
    // call below does.
    const sdk::ads::AdInfo info = std::move(attributionQueue_.front().adInfo);
    attributionQueue_.pop_front();
    if (!attribution) continue;
    sdk::attribution::AdRevenue revenue;
    revenue.monetizationNetwork = info.networkName;
    revenue.mediationNetwork = "applovinmax";
    revenue.revenue = info.revenue;
    revenue.currency = "USD";
    revenue.additionalParameters = {{"adUnitIdentifier", info.adUnitIdentifier},
                                    {"location", country},
                                    {"networkName", info.networkName},
                                    {"placement", info.placement}};
    attribution->LogAdRevenue(revenue);
  }
  // The attribution queue is already drained at this point, so stopping here holds back only the
  // Firebase records, which wait for a later Update within the queue limit.
  if (!m_firebase || !m_firebase->GetFirebaseApp()) return;  // kept until Firebase is ready
  sdk::firebase::IFirebaseAnalytics* analytics = services_ ? services_->firebaseAnalytics.get() : nullptr;
  while (!m_adRevenueEvents.empty()) {
    const sdk::ads::AdInfo info = std::move(m_adRevenueEvents.front().adInfo);
    m_adRevenueEvents.pop_front();
    if (!analytics) continue;
    analytics->LogEvent("purchase", {{"adUnitIdentifier", info.adUnitIdentifier},
                                     {"currency", std::string("USD")},
                                     {"networkName", info.networkName},
                                     {"value", info.revenue},
                                     {"location", country}});
  }
}

}  // namespace game::ads
