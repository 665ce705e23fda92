/*
 * Lets ad tests run an AppLovinManager against fakes on a virtual clock. AdsRig hands the fakes
 * over through Services and keeps raw pointers, so a test can change their behaviour and read what
 * they recorded. A load or show only queues its answer; AdsRig::Frame runs a frame and then
 * delivers what is due, and the SDK callbacks run from there. The event bus and the manager's
 * statics outlive a rig, so it resets them when it is built and when it goes. A test calls Start
 * before it runs frames.
 */
#pragma once
// Scripted stand-ins of the ad SDK and its neighbours for the ad tests: the ad SDK answers loads and
// shows after scripted delays of real time (delivered by Deliver(now), between frames), can fail
// loads and displays a given number of times, and records every call.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ads/AppLovinManager.h"
#include "game/analytics/AdEventReporter.h"
#include "game/core/EventManager.h"
#include "game/core/events/AdEvents.h"
#include "sdk/Services.h"
#include "tests/support/FrameDriver.h"

namespace testing_support {

class ScriptedAdMediation final : public sdk::ads::IAdMediation {
 public:
  // The failure counts are read when an answer is delivered, but loadLatency and neverFills when
  // the load is asked for, so changing those two does not affect a load already queued.
  struct Unit {
    double loadLatency = 0.05;
    int loadFailures = 0;     // the next loads that fail
    int displayFailures = 0;  // the next shows that fail to display
    int notReadyAnswers = 0;  // the next is-ready questions answered "no" though loaded
    bool neverFills = false;
    bool reward = true;        // a rewarded show grants its reward
    double watchTime = 1.0;    // displayed to hidden
    bool ready = false;
    int loads = 0;
    std::vector<std::string> shows;  // placements
  };

  std::map<std::string, Unit> units;
  sdk::ads::SdkConfiguration configuration{true, "DE", sdk::ads::ConsentDialogState::DoesNotApply};
  std::string key;
  int banners = 0, bannerShows = 0, bannerHides = 0;
  std::vector<std::pair<std::string, sdk::ads::BannerPosition>> bannerCreates;
  sdk::ads::Rgba bannerColor;
  // Queued answers refer to these members and not to copies, so callbacks replaced before delivery
  // are the ones called. The banner and mrec sets are only stored; nothing in this class calls
  // them.
  sdk::ads::AdCallbacks interstitial, rewarded, banner, mrec;

  // Runs what is due at `now`.
  void Deliver(double now) {
    now_ = now;
    // An action is moved out and erased before it runs, because it may queue more and reallocate
    // due_. The scan then restarts at 0, so follow-ups already due run in the same call. Order is
    // that of queuing, not of due time: with A due at 0.05 queued before B due at 0.02,
    // Deliver(0.06) runs A first.
    for (size_t i = 0; i < due_.size();) {
      if (due_[i].first <= now) {
        auto action = std::move(due_[i].second);
        due_.erase(due_.begin() + static_cast<long>(i));
        action();
        i = 0;
      } else {
        ++i;
      }
    }
  }
  // The delay counts from the last Deliver, not from the clock: after Deliver(1.0), a load with
  // latency 0.05 is due at 1.05 even if asked for during the next frame.
  void At(double delay, std::function<void()> action) { due_.emplace_back(now_ + delay, std::move(action)); }

  void SetSdkKey(const std::string& k) override { key = k; }
  void Initialize(std::function<void(const sdk::ads::SdkConfiguration&)> done) override {
    // Even with no delay the answer waits for a Deliver, so done does not run inside Initialize.
    // The flag is set first, for a done that asks IsInitialized.
    At(0.0, [this, done] {
      initialized_ = true;
      if (done) done(configuration);
    });
  }
  bool IsInitialized() const override { return initialized_; }
  sdk::ads::SdkConfiguration GetSdkConfiguration() const override { return configuration; }
  void SetHasUserConsent(bool) override {}
  void SetIsAgeRestrictedUser(bool) override {}
  void SetInterstitialCallbacks(sdk::ads::AdCallbacks c) override { interstitial = std::move(c); }
  void SetRewardedCallbacks(sdk::ads::AdCallbacks c) override { rewarded = std::move(c); }
  void SetBannerCallbacks(sdk::ads::AdCallbacks c) override { banner = std::move(c); }
  void SetMRecCallbacks(sdk::ads::AdCallbacks c) override { mrec = std::move(c); }

  void LoadInterstitial(const std::string& id) override { Load(interstitial, id); }
  bool IsInterstitialReady(const std::string& id) const override { return Ready(id); }
  void ShowInterstitial(const std::string& id, const std::string& placement) override { Show(interstitial, id, placement, false); }
  void LoadRewardedAd(const std::string& id) override { Load(rewarded, id); }
  bool IsRewardedAdReady(const std::string& id) const override { return Ready(id); }
  void ShowRewardedAd(const std::string& id, const std::string& placement) override { Show(rewarded, id, placement, true); }

  void CreateBanner(const std::string& id, sdk::ads::BannerPosition position) override {
    ++banners;
    bannerCreates.emplace_back(id, position);
  }
  void SetBannerBackgroundColor(const std::string&, sdk::ads::Rgba color) override { bannerColor = color; }
  void ShowBanner(const std::string&) override { ++bannerShows; }
  void HideBanner(const std::string&) override { ++bannerHides; }
  void ShowMediationDebugger() override { ++debuggerShown; }
  int debuggerShown = 0;

  // Loaded ads that the network takes back.
  void Expire(const std::string& id) { units[id].ready = false; }
  sdk::ads::AdInfo Info(const std::string& id, double revenue = 0.01, const std::string& placement = "") const {
    return sdk::ads::AdInfo{id, "INTER", "NetX", placement, revenue};
  }

 private:
  bool Ready(const std::string& id) const {
    auto it = units.find(id);
    if (it == units.end() || !it->second.ready) return false;
    // The count is used up only while the unit is ready: with 2 set, a loaded ad answers no, no,
    // then yes. The cast is needed because the interface makes the question const.
    if (it->second.notReadyAnswers > 0) {
      --const_cast<Unit&>(it->second).notReadyAnswers;
      return false;
    }
    return true;
  }
  void Load(const sdk::ads::AdCallbacks& callbacks, const std::string& id) {
    Unit& unit = units[id];
    ++unit.loads;
    // The load is counted, but neither loaded nor loadFailed will be called for it.
    if (unit.neverFills) return;
    At(unit.loadLatency, [this, &callbacks, id] {
      Unit& u = units[id];
      // With loadFailures at 2, the first two answers are failures and the third fills.
      if (u.loadFailures > 0) {
        --u.loadFailures;
        if (callbacks.loadFailed) callbacks.loadFailed(id, sdk::ads::ErrorInfo{204, "no fill"});
        return;
      }
      // Set before the callback, which may ask for readiness or show the ad at once.
      u.ready = true;
      if (callbacks.loaded) callbacks.loaded(id, Info(id));
    });
  }
  // Readiness is not checked: a show of an unloaded unit is recorded and answered like any other.
  // The ad is spent at the call, so even a failed display needs a new load.
  void Show(const sdk::ads::AdCallbacks& callbacks, const std::string& id, const std::string& placement, bool isRewarded) {
    Unit& unit = units[id];
    unit.shows.push_back(placement);
    unit.ready = false;
    At(0.05, [this, &callbacks, id, placement, isRewarded] {
      Unit& u = units[id];
      sdk::ads::AdInfo info = Info(id, 0.01, placement);
      if (u.displayFailures > 0) {
        --u.displayFailures;
        if (callbacks.displayFailed) callbacks.displayFailed(id, sdk::ads::ErrorInfo{-23, "display"}, info);
        return;
      }
      if (callbacks.displayed) callbacks.displayed(id, info);
      // Timed from the delivery that displayed the ad. The reward comes before hidden, and the
      // unit's reward flag is read only then, so a test can still change it while the ad is up.
      At(u.watchTime, [&callbacks, id, info, isRewarded, this] {
        if (isRewarded && units[id].reward && callbacks.rewardReceived) callbacks.rewardReceived(id, {"coins", 1}, info);
        if (callbacks.hidden) callbacks.hidden(id, info);
      });
    });
  }

  bool initialized_ = false;
  double now_ = 0.0;
  std::vector<std::pair<double, std::function<void()>>> due_;
};

class FakeNetwork final : public sdk::network::INetwork {
 public:
  sdk::network::Reachability reach = sdk::network::Reachability::ReachableViaLocalAreaNetwork;
  sdk::network::Reachability reachability() const override { return reach; }
  // Answers inside the call and with success, whatever reach says.
  void SendHeadRequest(const std::string&, double, std::function<void(bool)> done) override { done(true); }
};

class RecordingFirebaseAnalytics final : public sdk::firebase::IFirebaseAnalytics {
 public:
  std::vector<std::pair<std::string, sdk::analytics::Parameters>> events;
  void LogEvent(const std::string& name, const sdk::analytics::Parameters& parameters) override {
    events.emplace_back(name, parameters);
  }
};

class RecordingAttribution final : public sdk::attribution::IAttribution {
 public:
  std::vector<sdk::attribution::AdRevenue> revenues;
  void Start() override {}
  bool started() const override { return true; }
  void SendEvent(const std::string&, const sdk::attribution::StringParameters&) override {}
  void LogAdRevenue(const sdk::attribution::AdRevenue& revenue) override { revenues.push_back(revenue); }
};

class FakeRemoteConfig final : public sdk::remoteconfig::IRemoteConfig {
 public:
  bool ready = false;
  std::map<std::string, std::string> values;
  bool IsReady() const override { return ready; }
  std::optional<std::string> GetValue(const std::string& key) const override {
    // Values filled in early stay hidden until ready is set, just like a missing key.
    if (!ready) return std::nullopt;
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

class FakeFirebaseApp final : public game::ads::IFirebase {
 public:
  const sdk::firebase::FirebaseApp* app = nullptr;
  const sdk::firebase::FirebaseApp* GetFirebaseApp() const override { return app; }
};

// Every ad event on the bus, in order of delivery.
class AdEventLog final : public game::core::IEventListener {
 public:
  AdEventLog() {
    for (uint32_t id : Ids()) game::core::EventManager::AddListener(this, id);
  }
  ~AdEventLog() override {
    for (uint32_t id : Ids()) game::core::EventManager::RemoveListener(this, id);
  }
  void OnEvent(const game::core::EventPtr& event) override { events.push_back(event); }
  template <class E>
  std::vector<const E*> Of() const {
    std::vector<const E*> out;
    for (const auto& e : events) {
      // The pointers refer to events held by this log, so they must not be used after it is
      // cleared or destroyed.
      if (e->id == E::ID) out.push_back(&game::core::As<E>(e));
    }
    return out;
  }
  std::vector<game::core::EventPtr> events;

 private:
  static std::vector<uint32_t> Ids() {
    using namespace game::core;
    // Used for both adding and removing the listener. For an event type left out here, Of returns
    // an empty list.
    return {AppLovinInitEvent::ID,          AppLovinStartShowAdEvent::ID, AppLovinRewardedAdShownEvent::ID,
            AppLovinUnrewardedAdShownEvent::ID, AppLovinClosedAdEvent::ID, AppLovinInfoEvent::ID,
            AppLovinErrorEvent::ID,         AppLovinBannerAdEvent::ID};
  }
};

class RecordingAdEventReporter final : public game::analytics::IAdEventReporter {
 public:
  struct Sent {
    game::analytics::AdEventType type;
    game::analytics::AdEventAction action;
    game::analytics::AdEventResult result;
    std::string placement;
    std::optional<bool> overrideIsReady;
  };
  RecordingAdEventReporter() { game::analytics::SetAdEventReporter(this); }
  // Clears the reporter instead of restoring an earlier one, so two of these must not overlap.
  ~RecordingAdEventReporter() override { game::analytics::SetAdEventReporter(nullptr); }
  void SendAdEvent(game::analytics::AdEventType type, game::analytics::AdEventAction action,
                   game::analytics::AdEventResult result, const std::string& placement,
                   std::optional<bool> overrideIsReady) override {
    sent.push_back({type, action, result, placement, overrideIsReady});
  }
  void LogAppEvent(const std::string&, const sdk::analytics::Parameters&) override {}
  std::vector<Sent> sent;
};

// An ad manager on its own object with the scripted SDK, two units ("inter-1" interstitial, "rv-1"
// rewarded); the SDK's answers arrive between frames.
class AdsRig {
 public:
  static constexpr const char* kInter = "inter-1";
  static constexpr const char* kRewarded = "rv-1";

  AdsRig() {
    // The resets come before the manager and the log exist, so both start from fresh shared state.
    // Below, each raw pointer is taken before its unique_ptr moves into services, which owns the
    // fake from then on.
    game::core::EventManager::ResetForTests();
    game::ads::AppLovinManager::ResetStaticsForTests();
    auto sdkOwner = std::make_unique<ScriptedAdMediation>();
    sdk = sdkOwner.get();
    services.ads = std::move(sdkOwner);
    auto net = std::make_unique<FakeNetwork>();
    network = net.get();
    services.network = std::move(net);
    auto fa = std::make_unique<RecordingFirebaseAnalytics>();
    firebaseAnalytics = fa.get();
    services.firebaseAnalytics = std::move(fa);
    auto at = std::make_unique<RecordingAttribution>();
    attribution = at.get();
    services.attribution = std::move(at);
    object = driver.world().CreateGameObject("GameManager");
    manager = object->AddComponent<game::ads::AppLovinManager>();
    manager->SetServices(&services);
    manager->SetSdkKey("test-key");
    events = std::make_unique<AdEventLog>();
  }
  ~AdsRig() {
    // The log removes its listeners first, while the bus is still as it was when they were added.
    events.reset();
    game::core::EventManager::ResetForTests();
    game::ads::AppLovinManager::ResetStaticsForTests();
  }
  void Start(bool allowLoading = true) {
    // The first id is padded with spaces while kInter is bare, so a test that looks up
    // units[kInter] relies on the manager trimming it. The flags pair with the ids by position:
    // true marks the rewarded unit.
    manager->CreateOnStart({" inter-1 ", "rv-1"}, {false, true}, &firebase);
    if (allowLoading) manager->AllowLoadingAds();
  }
  void Frame() {
    driver.Frame();
    sdk->Deliver(driver.clock().Now());
  }
  void RunFor(double seconds) {
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0, and without it RunFor(1.0) would run an eleventh.
    double end = driver.clock().Now() + seconds - 1e-9;
    while (driver.clock().Now() < end) Frame();
  }
  // Frames until `done` holds (at most `limit` seconds); whether it held.
  bool RunUntil(const std::function<bool()>& done, double limit = 10.0) {
    double end = driver.clock().Now() + limit;
    while (!done()) {
      // The condition is asked before the limit, so one that already holds costs no frame, and one
      // met by the last frame still counts.
      if (driver.clock().Now() > end) return false;
      Frame();
    }
    return true;
  }
  double Now() { return driver.clock().Now(); }

  FrameDriver driver;
  sdk::Services services;
  ScriptedAdMediation* sdk = nullptr;
  FakeNetwork* network = nullptr;
  RecordingFirebaseAnalytics* firebaseAnalytics = nullptr;
  RecordingAttribution* attribution = nullptr;
  FakeFirebaseApp firebase;
  engine::scene::GameObject* object = nullptr;
  game::ads::AppLovinManager* manager = nullptr;
  std::unique_ptr<AdEventLog> events;
};

}  // namespace testing_support
