/*
 * Simulates an ad SDK whose loads, failures, revenue, clicks and rewards follow a script. Calls
 * are recorded at once, while answers go through a callback queue after scripted delays.
 * Full-screen ads go from Load to StartLoad, then Show, Watch and Closed, with their state kept
 * per format and unit. Banners start loading when created and earn revenue once they are both
 * loaded and visible. Loads asked for before initialisation has answered are parked and started by
 * that answer.
 */
#include "sdk/ads/ScriptedAdMediation.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace sdk::ads {

using engine::core::Log;

namespace {

double Now() { return engine::time::Time::realtimeSinceStartup(); }

std::string Flag(bool value) { return value ? "true" : "false"; }

// There is no default case, so a compiler can warn when a position is added to the enum but not
// here. The "?" covers a value outside the enum.
const char* PositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopCenter: return "TopCenter";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::Centered: return "Centered";
    case BannerPosition::CenterLeft: return "CenterLeft";
    case BannerPosition::CenterRight: return "CenterRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomCenter: return "BottomCenter";
    case BannerPosition::BottomRight: return "BottomRight";
  }
  return "?";
}

}  // namespace

ScriptedAdMediation::ScriptedAdMediation(AdsScript script, std::shared_ptr<SdkRecords> records)
    : script_(std::move(script)), records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}

ScriptedAdMediation::~ScriptedAdMediation() { *alive_ = false; }

void ScriptedAdMediation::SetSdkKey(const std::string& key) {
  key_ = key;
  // The key itself is never written anywhere.
  Record(key.empty() ? "SetSdkKey(empty)" : "SetSdkKey(key set)");
}

// Only the first call gets an answer; the callback of a repeated call is dropped.
void ScriptedAdMediation::Initialize(std::function<void(const SdkConfiguration&)> initialized) {
  Record("Initialize");
  if (initializeCalled_) {
    Log::Warning("ScriptedAdMediation: Initialize: already asked; the first initialisation answers");
    return;
  }
  initializeCalled_ = true;
  queue_.After(script_.initializeSeconds, [this, initialized = std::move(initialized)] {
    // `initDone_` says that the SDK has answered, `initialized_` that it succeeded. After a failed
    // initialisation loads are no longer parked, but each one ends in `loadFailed`.
    initDone_ = true;
    initialized_ = script_.initializeSucceeds;
    configuration_ = SdkConfiguration{initialized_, script_.countryCode, script_.consentDialogState};
    Log::Info(std::string("ScriptedAdMediation: initialised: ") + (initialized_ ? "yes" : "no"));
    std::vector<std::function<void()>> waiting;
    // The list is emptied before the parked loads run, so each is started once and the loop walks
    // a list nothing else can change.
    waiting.swap(loadsWaitingForInit_);
    for (auto& load : waiting) load();
    for (const StrayAdCallback& stray : script_.strayCallbacks) {
      // Stray callbacks are timed from this answer, not from the Initialize call: with
      // `initializeSeconds` 2 and a stray at 3, it arrives about 5 seconds after Initialize. They
      // are queued even when initialisation failed.
      queue_.After(stray.seconds, [this, stray] { StrayCallback(stray); });
    }
    if (initialized) initialized(configuration_);
  });
}

// The flag is stored and recorded; loads and shows do not look at it.
void ScriptedAdMediation::SetHasUserConsent(bool hasUserConsent) {
  hasUserConsent_ = hasUserConsent;
  Record("SetHasUserConsent(" + Flag(hasUserConsent) + ")");
}

void ScriptedAdMediation::SetIsAgeRestrictedUser(bool isAgeRestrictedUser) {
  ageRestricted_ = isAgeRestrictedUser;
  Record("SetIsAgeRestrictedUser(" + Flag(isAgeRestrictedUser) + ")");
}

// Replaces the whole set. Answers look up the set when they arrive, so a load already under way
// reports to the new callbacks.
void ScriptedAdMediation::SetInterstitialCallbacks(AdCallbacks callbacks) {
  Record("SetInterstitialCallbacks");
  interstitial_ = std::move(callbacks);
}
void ScriptedAdMediation::SetRewardedCallbacks(AdCallbacks callbacks) {
  Record("SetRewardedCallbacks");
  rewarded_ = std::move(callbacks);
}
void ScriptedAdMediation::SetBannerCallbacks(AdCallbacks callbacks) {
  Record("SetBannerCallbacks");
  banner_ = std::move(callbacks);
}
void ScriptedAdMediation::SetMRecCallbacks(AdCallbacks callbacks) {
  Record("SetMRecCallbacks");
  mrec_ = std::move(callbacks);
}

bool ScriptedAdMediation::Known(const std::string& adUnitId) const {
  return script_.acceptUnknownUnits || script_.units.count(adUnitId) > 0;
}

// A unit missing from the script takes the timings and results of `otherUnits`. Even a unit that
// will be refused as unknown waits for that script's `loadSeconds` first.
const AdUnitScript& ScriptedAdMediation::ScriptFor(const std::string& adUnitId) const {
  auto it = script_.units.find(adUnitId);
  return it == script_.units.end() ? script_.otherUnits : it->second;
}

AdCallbacks& ScriptedAdMediation::CallbacksFor(const std::string& format) {
  if (format == kRewarded) return rewarded_;
  if (format == "BANNER") return banner_;
  return interstitial_;
}

// The key joins format and unit id, so one id used for both an interstitial and a rewarded ad has
// two separate states. A missing entry is created, which is why the const IsReady searches with
// find instead.
ScriptedAdMediation::Unit& ScriptedAdMediation::UnitFor(const std::string& format, const std::string& adUnitId) {
  return units_[format + "/" + adUnitId];
}

bool ScriptedAdMediation::IsReady(const std::string& format, const std::string& adUnitId) const {
  auto it = units_.find(format + "/" + adUnitId);
  return it != units_.end() && it->second.ready;
}

AdInfo ScriptedAdMediation::InfoFor(const std::string& format, const std::string& adUnitId,
                                    const std::string& placement) const {
  const AdUnitScript& unit = ScriptFor(adUnitId);
  return AdInfo{adUnitId, format, unit.networkName, placement, unit.revenue};
}

// Before the initialisation answer the load is only parked, and its `loadSeconds` starts counting
// when the answer comes. Without an Initialize call it stays parked, hence the warning.
void ScriptedAdMediation::Load(const std::string& format, const std::string& adUnitId) {
  Record(std::string(format == kRewarded ? "LoadRewardedAd(" : "LoadInterstitial(") + adUnitId + ")");
  if (!initDone_) {
    if (!initializeCalled_) Log::Warning("ScriptedAdMediation: Load: " + adUnitId + ": the SDK is not initialising yet");
    loadsWaitingForInit_.push_back([this, format, adUnitId] { StartLoad(format, adUnitId); });
    return;
  }
  StartLoad(format, adUnitId);
}

void ScriptedAdMediation::StartLoad(const std::string& format, const std::string& adUnitId) {
  Unit& unit = UnitFor(format, adUnitId);
  // One load at a time per format and unit. A second request gets no callback of its own. This
  // also covers duplicates parked before initialisation: the first one replayed sets `loading`,
  // and the next stops here.
  if (unit.loading) {
    Log::Warning("ScriptedAdMediation: Load: " + adUnitId + ": already loading; ignored");
    return;
  }
  const AdUnitScript& script = ScriptFor(adUnitId);
  unit.loading = true;
  queue_.After(script.loadSeconds, [this, format, adUnitId] {
    // The unit is looked up again by key when the answer arrives, so the queued function holds no
    // reference to it.
    Unit& answered = UnitFor(format, adUnitId);
    answered.loading = false;
    const AdUnitScript& s = ScriptFor(adUnitId);
    std::optional<ErrorInfo> error;
    // The order sets which error wins: failed initialisation, then unknown unit, then the scripted
    // failure. The scripted failure is skipped for a unit that already holds an ad.
    if (!initialized_) {
      error = ErrorInfo{-1, "SDK not initialised"};
    } else if (!Known(adUnitId)) {
      error = ErrorInfo{script_.unknownUnitError.code, script_.unknownUnitError.message};
    } else if (!answered.ready && (s.failAllLoads || answered.loads < s.failFirstLoads)) {
      error = ErrorInfo{s.loadFailureCode, s.loadFailureMessage};
    }
    // Counted after the test above, failed loads included. With `failFirstLoads` 2, the answers
    // that find `loads` at 0 and 1 fail, and the third finds 2 and fills. Loading a unit that is
    // already ready uses up no count.
    if (!answered.ready) ++answered.loads;
    AdCallbacks& callbacks = CallbacksFor(format);
    if (error) {
      Log::Info("ScriptedAdMediation: load failed: " + adUnitId + " (" + std::to_string(error->code) + ")");
      if (callbacks.loadFailed) callbacks.loadFailed(adUnitId, *error);
      return;
    }
    // A repeated load of a ready unit reports `loaded` again but keeps the old fill, so its expiry
    // timer is not extended.
    if (!answered.ready) {
      answered.ready = true;
      answered.fill = ++fills_;
      // Zero or a negative value means the ad does not expire.
      if (s.expireSeconds > 0.0) {
        uint64_t fill = answered.fill;
        queue_.After(s.expireSeconds, [this, format, adUnitId, fill] {
          Unit& stale = UnitFor(format, adUnitId);
          // The timer may outlive its ad. If fill 1 was shown and fill 2 loaded since, the numbers
          // differ and the newer ad is left alone. `fills_` counts across all units, so a number
          // is not reused.
          if (!stale.ready || stale.fill != fill) return;
          stale.ready = false;
          const AdUnitScript& expiring = ScriptFor(adUnitId);
          Log::Info("ScriptedAdMediation: expired: " + adUnitId);
          AdCallbacks& expired = CallbacksFor(format);
          // Expiry is reported as a failed load, though `loaded` was already sent for this ad;
          // handlers must cope with a failure that follows no new request.
          if (expired.loadFailed) expired.loadFailed(adUnitId, ErrorInfo{expiring.expiredCode, expiring.expiredMessage});
        });
      }
    }
    Log::Info("ScriptedAdMediation: loaded: " + adUnitId);
    if (callbacks.loaded) callbacks.loaded(adUnitId, InfoFor(format, adUnitId, ""));
  });
}

// The checks run in a deliberate order. A show refused because another ad is up leaves this unit's
// ad ready for later, while one that gets past the readiness check uses the ad up, even if it then
// fails by script.
void ScriptedAdMediation::Show(const std::string& format, const std::string& adUnitId, const std::string& placement) {
  Record(std::string(format == kRewarded ? "ShowRewardedAd(" : "ShowInterstitial(") + adUnitId + ", " + placement + ")");
  Unit& unit = UnitFor(format, adUnitId);
  const AdUnitScript& script = ScriptFor(adUnitId);
  AdInfo info = InfoFor(format, adUnitId, placement);
  if (fullScreenShowing_) {
    return DisplayFailed(format, adUnitId, ErrorInfo{script.displayFailureCode, "Another ad is showing"}, info, placement);
  }
  if (!unit.ready) {
    return DisplayFailed(format, adUnitId, ErrorInfo{script.displayFailureCode, "Ad not ready"}, info, placement);
  }
  unit.ready = false;
  // Only shows of a ready ad are counted. With `failFirstShows` 1, the first sees 0 and fails, the
  // second sees 1 and displays; a new load is needed in between.
  if (unit.shows++ < script.failFirstShows) {
    return DisplayFailed(format, adUnitId, ErrorInfo{script.displayFailureCode, script.displayFailureMessage}, info,
                         placement);
  }
  unit.showing = true;
  // Set now and not in the queued answer, so a second Show in the same frame is already refused.
  fullScreenShowing_ = true;
  records_->adsShown.push_back({adUnitId, format, placement, "showing", false, false, Now(), std::nullopt});
  // The index identifies this entry for later steps, even when failed shows append more entries
  // while the ad is up.
  size_t shownIndex = records_->adsShown.size() - 1;
  queue_.After(0.0, [this, format, adUnitId, info, shownIndex] {
    AdCallbacks& callbacks = CallbacksFor(format);
    Log::Info("ScriptedAdMediation: displayed: " + adUnitId + " at " + info.placement);
    if (callbacks.displayed) callbacks.displayed(adUnitId, info);
    if (callbacks.revenuePaid) callbacks.revenuePaid(adUnitId, info);
    // Started only after `displayed` and `revenuePaid`, so the viewing time counts from the
    // display and clicks and closing come after both.
    Watch(format, adUnitId, info, shownIndex);
  });
}

// The failure is recorded at once and the callback follows through the queue. `fullScreenShowing_`
// is left alone, because the ad that holds it may still be on screen.
void ScriptedAdMediation::DisplayFailed(const std::string& format, const std::string& adUnitId,
                                        const ErrorInfo& error, const AdInfo& info, const std::string& placement) {
  records_->adsShown.push_back({adUnitId, format, placement, "display failed", false, false, Now(), std::nullopt});
  queue_.After(0.0, [this, format, adUnitId, error, info] {
    Log::Info("ScriptedAdMediation: display failed: " + adUnitId + " (" + error.message + ")");
    AdCallbacks& callbacks = CallbacksFor(format);
    if (callbacks.displayFailed) callbacks.displayFailed(adUnitId, error, info);
  });
}

// A presenter lets a person decide about clicking and closing, and of the script's viewing
// settings only `watchSeconds` is passed on. Without one, the script decides both.
void ScriptedAdMediation::Watch(const std::string& format, const std::string& adUnitId, const AdInfo& info,
                                size_t shownIndex) {
  const AdUnitScript& script = ScriptFor(adUnitId);
  auto click = [this, format, adUnitId, info, shownIndex] {
    records_->adsShown[shownIndex].clicked = true;
    AdCallbacks& callbacks = CallbacksFor(format);
    if (callbacks.clicked) callbacks.clicked(adUnitId, info);
  };
  if (presenter_) {
    // The presenter may keep these callbacks longer than this object lives. They check the weak
    // pointer before touching any member and do nothing once it has expired.
    std::weak_ptr<bool> alive = alive_;
    AdPresenterCallbacks callbacks;
    // The overlay's answers wait for the next frame, as the SDK's own would.
    callbacks.clicked = [this, alive, click] {
      if (alive.lock()) queue_.After(0.0, click);
    };
    callbacks.closed = [this, alive, format, adUnitId, info, shownIndex](bool watchedToEnd) {
      if (!alive.lock()) return;
      queue_.After(0.0, [this, format, adUnitId, info, shownIndex, watchedToEnd] {
        Closed(format, adUnitId, info, shownIndex, watchedToEnd);
      });
    };
    presenter_->Present(AdPresentation{adUnitId, format, info.placement, info.networkName, script.watchSeconds},
                        std::move(callbacks));
    return;
  }
  // A negative time means no click, and a time past the ad's length is dropped. With
  // `watchSeconds` 5, a click at 2 is queued and one at 6 is not.
  if (script.clickSeconds >= 0.0 && script.clickSeconds <= script.watchSeconds) queue_.After(script.clickSeconds, click);
  // `closedEarly` changes the result and the reward, not the timing: the close still comes after
  // `watchSeconds`.
  bool watchedToEnd = !script.closedEarly;
  queue_.After(script.watchSeconds, [this, format, adUnitId, info, shownIndex, watchedToEnd] {
    Closed(format, adUnitId, info, shownIndex, watchedToEnd);
  });
}

void ScriptedAdMediation::Closed(const std::string& format, const std::string& adUnitId, const AdInfo& info,
                                 size_t shownIndex, bool watchedToEnd) {
  Unit& unit = UnitFor(format, adUnitId);
  unit.showing = false;
  // Released before the callbacks, so that a `hidden` handler can show the next ad without being
  // refused.
  fullScreenShowing_ = false;
  ShownAd& shown = records_->adsShown[shownIndex];
  shown.result = watchedToEnd ? "watched" : "closed early";
  shown.closedAtSeconds = Now();
  AdCallbacks& callbacks = CallbacksFor(format);
  // A reward needs both a rewarded format and a full viewing. It is sent before `hidden`, so a
  // `hidden` handler can already tell whether the reward was earned.
  if (format == kRewarded && watchedToEnd) {
    shown.rewarded = true;
    const AdUnitScript& script = ScriptFor(adUnitId);
    if (callbacks.rewardReceived) callbacks.rewardReceived(adUnitId, Reward{script.rewardLabel, script.rewardAmount}, info);
  }
  Log::Info("ScriptedAdMediation: hidden: " + adUnitId + " (" + shown.result + ")");
  if (callbacks.hidden) callbacks.hidden(adUnitId, info);
}

// Creating a banner also starts its load, but the banner stays invisible until ShowBanner. A
// second call for the same unit is ignored and keeps the first position.
void ScriptedAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  Record("CreateBanner(" + adUnitId + ", " + PositionName(position) + ")");
  if (banners_.count(adUnitId)) {
    Log::Warning("ScriptedAdMediation: CreateBanner: " + adUnitId + " exists already; ignored");
    return;
  }
  banners_[adUnitId].position = position;
  // The delay starts when `answer` runs. For a banner created before initialisation has finished,
  // with `initializeSeconds` 2 and a banner `loadSeconds` of 1, the load answers about 3 seconds
  // after Initialize.
  auto answer = [this, adUnitId] { queue_.After(script_.banner.loadSeconds, [this, adUnitId] { BannerLoadAnswered(adUnitId); }); };
  if (initDone_) {
    answer();
  } else {
    loadsWaitingForInit_.push_back(answer);
  }
}

void ScriptedAdMediation::BannerLoadAnswered(const std::string& adUnitId) {
  Banner& banner = banners_[adUnitId];
  const BannerScript& script = script_.banner;
  if (!initialized_ || !Known(adUnitId) || script.fails) {
    banner.failed = true;
    // The errors rank as for full-screen loads: initialisation first, then unknown unit, then the
    // scripted failure.
    ErrorInfo error = !initialized_       ? ErrorInfo{-1, "SDK not initialised"}
                      : !Known(adUnitId) ? ErrorInfo{script_.unknownUnitError.code, script_.unknownUnitError.message}
                                         : ErrorInfo{script.failureCode, script.failureMessage};
    Log::Info("ScriptedAdMediation: banner failed to load: " + adUnitId);
    if (banner_.loadFailed) banner_.loadFailed(adUnitId, error);
    return;
  }
  banner.loaded = true;
  Log::Info("ScriptedAdMediation: banner loaded: " + adUnitId);
  if (banner_.loaded) banner_.loaded(adUnitId, AdInfo{adUnitId, "BANNER", script.networkName, "", script.revenue});
  // Covers a banner shown before it was loaded: ShowBanner then only marked it visible and left
  // the rest to this point.
  if (banner.visible) BannerOnScreen(adUnitId);
}

// A loaded banner that is visible: the impression is paid once per load, and a scripted click follows.
void ScriptedAdMediation::BannerOnScreen(const std::string& adUnitId) {
  // Reached from the load answer when the banner is already visible, or from ShowBanner when it is
  // already loaded.
  Banner& banner = banners_[adUnitId];
  records_->bannerShown = true;
  // Keeps the time of the first banner on screen; later showings do not move it.
  if (!records_->bannerShownAtSeconds) records_->bannerShownAtSeconds = Now();
  const BannerScript& script = script_.banner;
  AdInfo info{adUnitId, "BANNER", script.networkName, "", script.revenue};
  if (!banner.paid) {
    banner.paid = true;
    if (banner_.revenuePaid) banner_.revenuePaid(adUnitId, info);
  }
  if (script.clickSeconds >= 0.0) {
    uint64_t showing = banner.showings;
    queue_.After(script.clickSeconds, [this, adUnitId, info, showing] {
      Banner& clicked = banners_[adUnitId];
      // The click belongs to one showing. With a click after 5 seconds, a banner shown at 0,
      // hidden at 2 and shown again at 3 drops the first click, because `showings` has moved on,
      // and gets the second at about 8.
      if (!clicked.visible || clicked.showings != showing) return;
      if (banner_.clicked) banner_.clicked(adUnitId, info);
    });
  }
}

void ScriptedAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, Rgba color) {
  Record("SetBannerBackgroundColor(" + adUnitId + ", " + std::to_string(color.r) + " " + std::to_string(color.g) +
         " " + std::to_string(color.b) + " " + std::to_string(color.a) + ")");
}

void ScriptedAdMediation::ShowBanner(const std::string& adUnitId) {
  Record("ShowBanner(" + adUnitId + ")");
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) {
    Log::Warning("ScriptedAdMediation: ShowBanner: " + adUnitId + " was never created; nothing shows");
    return;
  }
  // Showing a visible banner again starts no new showing, so a pending click stays valid and no
  // second one is queued.
  if (it->second.visible) return;
  it->second.visible = true;
  ++it->second.showings;
  if (it->second.loaded) queue_.After(0.0, [this, adUnitId] {
    // Visibility is checked again because HideBanner may have been called before this runs.
    if (bannerVisible(adUnitId)) BannerOnScreen(adUnitId);
  });
}

// Hiding keeps the load and the paid mark, so showing the banner again needs no new load and pays
// nothing more. An unknown unit is ignored.
void ScriptedAdMediation::HideBanner(const std::string& adUnitId) {
  Record("HideBanner(" + adUnitId + ")");
  auto it = banners_.find(adUnitId);
  if (it != banners_.end()) it->second.visible = false;
}

bool ScriptedAdMediation::bannerVisible(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it != banners_.end() && it->second.visible;
}

void ScriptedAdMediation::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

// Sends a callback that no request caused, to exercise handlers with unexpected events. It
// bypasses the unit states and the shown-ad records, so a stray `loaded` does not make the unit
// ready.
void ScriptedAdMediation::StrayCallback(const StrayAdCallback& stray) {
  Log::Info("ScriptedAdMediation: stray " + stray.callback + " for " + stray.unit);
  AdCallbacks& callbacks = CallbacksFor(stray.format);
  AdInfo info{stray.unit, stray.format, "ScriptedNetwork", "", 0.0};
  ErrorInfo error{script_.unknownUnitError.code, script_.unknownUnitError.message};
  const std::string& unit = stray.unit;
  // The name is compared with each callback in turn, so at most one runs; an unrecognised name or
  // an empty callback does nothing.
  if (stray.callback == "loaded" && callbacks.loaded) callbacks.loaded(unit, info);
  if (stray.callback == "loadFailed" && callbacks.loadFailed) callbacks.loadFailed(unit, error);
  if (stray.callback == "displayed" && callbacks.displayed) callbacks.displayed(unit, info);
  if (stray.callback == "displayFailed" && callbacks.displayFailed) callbacks.displayFailed(unit, error, info);
  if (stray.callback == "clicked" && callbacks.clicked) callbacks.clicked(unit, info);
  if (stray.callback == "hidden" && callbacks.hidden) callbacks.hidden(unit, info);
  if (stray.callback == "revenuePaid" && callbacks.revenuePaid) callbacks.revenuePaid(unit, info);
  if (stray.callback == "rewardReceived" && callbacks.rewardReceived) callbacks.rewardReceived(unit, Reward{"coins", 1}, info);
}

}  // namespace sdk::ads
