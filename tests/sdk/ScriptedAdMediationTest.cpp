// The ad stand-in driven by its script: initialisation, load latency on the virtual clock, fills and
// failures, expiry, shows with their callbacks in order, the banner, unknown units and its call log.
#include "sdk/ads/ScriptedAdMediation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using sdk::ads::AdCallbacks;
using sdk::ads::AdInfo;
using sdk::ads::ErrorInfo;
using sdk::ads::ScriptedAdMediation;

// Expected calls are compared as whole strings such as "loaded inter-1", so a changed id here must
// be changed in those texts too.
constexpr const char* kInter = "inter-1";
constexpr const char* kRewarded = "rewarded-1";

// Every callback heard, as "kind unit [detail]" with the time it came.
struct Heard {
  std::vector<std::string> calls;
  std::vector<double> at;
  // `calls` and `at` share their indexes, but `infos` does not: only loaded, displayed and
  // revenuePaid add to it. After a load and a show, infos[1] belongs to the displayed call.
  std::vector<AdInfo> infos;
  std::vector<ErrorInfo> errors;

  void Add(const std::string& call) {
    calls.push_back(call);
    at.push_back(engine::time::Time::realtimeSinceStartup());
  }
  AdCallbacks Callbacks() {
    AdCallbacks c;
    c.loaded = [this](const std::string& id, const AdInfo& info) { Add("loaded " + id), infos.push_back(info); };
    c.loadFailed = [this](const std::string& id, const ErrorInfo& e) {
      Add("loadFailed " + id + " " + std::to_string(e.code)), errors.push_back(e);
    };
    c.displayed = [this](const std::string& id, const AdInfo& info) { Add("displayed " + id), infos.push_back(info); };
    c.displayFailed = [this](const std::string& id, const ErrorInfo& e, const AdInfo&) {
      Add("displayFailed " + id + " " + std::to_string(e.code)), errors.push_back(e);
    };
    c.clicked = [this](const std::string& id, const AdInfo&) { Add("clicked " + id); };
    c.hidden = [this](const std::string& id, const AdInfo&) { Add("hidden " + id); };
    c.revenuePaid = [this](const std::string& id, const AdInfo& info) {
      // std::to_string writes six decimals, so a revenue of 0.25 is expected as "0.250000".
      Add("revenuePaid " + id + " " + std::to_string(info.revenue)), infos.push_back(info);
    };
    c.rewardReceived = [this](const std::string& id, const sdk::ads::Reward& r, const AdInfo&) {
      Add("reward " + id + " " + r.label + " " + std::to_string(r.amount));
    };
    return c;
  }
};

class ScriptedAds : public sdk_test::SdkFrames {
 protected:
  // The stand-in as the game starts it: key, callbacks, initialise, and one frame for its answer.
  void Start(sdk::AdsScript script) {
    ads = std::make_unique<ScriptedAdMediation>(std::move(script));
    ads->SetSdkKey("secret-key-123");
    ads->SetInterstitialCallbacks(inter.Callbacks());
    ads->SetRewardedCallbacks(rewarded.Callbacks());
    ads->SetBannerCallbacks(banner.Callbacks());
    ads->Initialize([this](const sdk::ads::SdkConfiguration& c) { configuration = c, ++initAnswers; });
    Frames(1);
  }
  // Loads an interstitial whatever the unit is called, and waits one frame, which is too short for
  // a script that sets loadSeconds.
  void LoadAndWait(const std::string& unit) {
    ads->LoadInterstitial(unit);
    Frames(1);
  }

  std::unique_ptr<ScriptedAdMediation> ads;
  Heard inter, rewarded, banner;
  sdk::ads::SdkConfiguration configuration;
  int initAnswers = 0;
};

TEST_F(ScriptedAds, InitialisesInALaterFrameWithTheScriptedConfiguration) {
  sdk::AdsScript script;
  script.initializeSeconds = 0.5;
  script.countryCode = "DE";
  script.consentDialogState = sdk::ads::ConsentDialogState::Applies;
  // Built by hand instead of through Start, because the time before the answer is what is looked
  // at here.
  ads = std::make_unique<ScriptedAdMediation>(script);
  ads->Initialize([this](const sdk::ads::SdkConfiguration& c) { configuration = c, ++initAnswers; });
  EXPECT_EQ(initAnswers, 0) << "never inside the call";
  // The scripted 0.5 s is bracketed: no answer at 0.45 s, exactly one by 0.55 s.
  RunFor(0.45);
  EXPECT_EQ(initAnswers, 0);
  EXPECT_FALSE(ads->IsInitialized());
  RunFor(0.1);
  ASSERT_EQ(initAnswers, 1);
  EXPECT_TRUE(configuration.isSuccessfullyInitialized);
  EXPECT_EQ(configuration.countryCode, "DE");
  EXPECT_EQ(configuration.consentDialogState, sdk::ads::ConsentDialogState::Applies);
  // The same configuration must be readable later from the getter, not only in the callback.
  EXPECT_EQ(ads->GetSdkConfiguration().countryCode, "DE");
}

TEST_F(ScriptedAds, AFailedInitialisationFailsEveryLoad) {
  sdk::AdsScript script;
  script.initializeSucceeds = false;
  Start(script);
  EXPECT_FALSE(configuration.isSuccessfullyInitialized);
  LoadAndWait(kInter);
  ASSERT_EQ(inter.calls, (std::vector<std::string>{"loadFailed inter-1 -1"}));
  EXPECT_FALSE(ads->IsInterstitialReady(kInter));
}

TEST_F(ScriptedAds, ALoadAnswersAfterItsLatencyAndNeverInTheSameFrame) {
  sdk::AdsScript script;
  // `otherUnits` applies to units without an entry in `script.units`. That map is empty here, so
  // inter-1 follows these settings.
  script.otherUnits.loadSeconds = 1.0;
  Start(script);
  double askedAt = Now();
  ads->LoadInterstitial(kInter);
  EXPECT_TRUE(inter.calls.empty());
  RunFor(0.95);
  EXPECT_TRUE(inter.calls.empty());
  EXPECT_FALSE(ads->IsInterstitialReady(kInter));
  RunFor(0.1);
  ASSERT_EQ(inter.calls, (std::vector<std::string>{"loaded inter-1"}));
  // Answers come on frame boundaries, so one may be up to a frame of 1/60 s late; the small extra
  // allows for rounding.
  EXPECT_NEAR(inter.at[0] - askedAt, 1.0, 1.0 / 60.0 + 1e-6);
  EXPECT_TRUE(ads->IsInterstitialReady(kInter));
  EXPECT_FALSE(ads->IsRewardedAdReady(kInter)) << "readiness is per format";
  EXPECT_EQ(inter.infos[0].networkName, "ScriptedNetwork");
}

TEST_F(ScriptedAds, ALoadAskedBeforeInitialisationWaitsForIt) {
  sdk::AdsScript script;
  script.initializeSeconds = 2.0;
  ads = std::make_unique<ScriptedAdMediation>(script);
  ads->SetInterstitialCallbacks(inter.Callbacks());
  // An empty callback is allowed: initialisation still completes and releases the waiting load.
  ads->Initialize(nullptr);
  ads->LoadInterstitial(kInter);
  // The load itself has no scripted delay, so its answer shows when initialisation ended: not by
  // 1.9 s, but by 2.1 s.
  RunFor(1.9);
  EXPECT_TRUE(inter.calls.empty());
  RunFor(0.2);
  EXPECT_EQ(inter.calls, (std::vector<std::string>{"loaded inter-1"}));
}

TEST_F(ScriptedAds, TheFirstLoadsFailWithTheScriptedCode) {
  struct Case {
    int failFirst;
    bool failAll;
    int loads;
    int expectedFailures;
  };
  // With failFirst 2 and three loads, two fail and the third fills. With failFirst 3 and two loads
  // the fill is never reached. failAll fails all four loads although failFirst is 0.
  for (Case c : {Case{0, false, 1, 0}, Case{2, false, 3, 2}, Case{3, false, 2, 2}, Case{0, true, 4, 4}}) {
    // The cases share one fixture, so calls heard in the case before would otherwise be counted
    // again.
    inter = {};
    sdk::AdsScript script;
    script.otherUnits.failFirstLoads = c.failFirst;
    script.otherUnits.failAllLoads = c.failAll;
    script.otherUnits.loadFailureCode = 7;
    Start(script);
    for (int i = 0; i < c.loads; ++i) LoadAndWait(kInter);
    int failures = static_cast<int>(std::count(inter.calls.begin(), inter.calls.end(), "loadFailed inter-1 7"));
    EXPECT_EQ(failures, c.expectedFailures) << c.failFirst << " " << c.failAll;
    // Ready exactly when one load got through: 3 loads against 2 failures is ready, 2 against 2 is
    // not.
    EXPECT_EQ(ads->IsInterstitialReady(kInter), c.loads > c.expectedFailures) << c.failFirst;
  }
}

TEST_F(ScriptedAds, ALoadWhileLoadingIsIgnoredAndOneOfAReadyUnitReportsItLoadedAgain) {
  sdk::AdsScript script;
  script.otherUnits.loadSeconds = 0.5;
  Start(script);
  ads->LoadInterstitial(kInter);
  // Asked while the first load is still under way, so the two together give a single loaded call.
  ads->LoadInterstitial(kInter);
  RunFor(0.6);
  EXPECT_EQ(inter.calls, (std::vector<std::string>{"loaded inter-1"}));
  // The unit is ready by now, so this request is answered with a second loaded call and the ad
  // stays ready.
  ads->LoadInterstitial(kInter);
  RunFor(0.6);
  EXPECT_EQ(inter.calls.size(), 2u);
  EXPECT_TRUE(ads->IsInterstitialReady(kInter));
}

TEST_F(ScriptedAds, ALoadedAdThatExpiresIsNoLongerReadyAndReportsALoadFailure) {
  sdk::AdsScript script;
  script.otherUnits.expireSeconds = 3.0;
  script.otherUnits.expiredCode = -99;
  Start(script);
  LoadAndWait(kInter);
  ASSERT_TRUE(ads->IsInterstitialReady(kInter));
  // The 3 s count from the fill: still ready after about 2.9 s, expired by 3.1 s.
  RunFor(2.9);
  EXPECT_TRUE(ads->IsInterstitialReady(kInter));
  RunFor(0.2);
  EXPECT_FALSE(ads->IsInterstitialReady(kInter));
  // Expiry arrives through the loadFailed callback but with `expiredCode`, which tells it apart
  // from a load that never filled.
  EXPECT_EQ(inter.calls.back(), "loadFailed inter-1 -99");
  // A fresh fill is not touched by the expiry of the one before; a shown ad does not expire later.
  LoadAndWait(kInter);
  ads->ShowInterstitial(kInter, "level_start");
  // Runs beyond the 3 s life of the second fill. It was shown before that, so the count of expiry
  // failures stays at the one from the first fill.
  RunFor(3.5);
  EXPECT_EQ(std::count(inter.calls.begin(), inter.calls.end(), "loadFailed inter-1 -99"), 1);
}

TEST_F(ScriptedAds, AShownRewardedAdCallsBackInOrderAndGrantsItsRewardWhenWatched) {
  sdk::AdsScript script;
  script.otherUnits.watchSeconds = 5.0;
  script.otherUnits.clickSeconds = 2.0;
  script.otherUnits.revenue = 0.25;
  script.otherUnits.rewardLabel = "gems";
  script.otherUnits.rewardAmount = 3;
  Start(script);
  ads->LoadRewardedAd(kRewarded);
  Frames(1);
  // Taken just before the show, so the click and close times below are measured from the show and
  // not from the load.
  double shownAt = Now();
  ads->ShowRewardedAd(kRewarded, "skin_unlock");
  EXPECT_FALSE(ads->IsRewardedAdReady(kRewarded)) << "a shown ad is used up";
  // The 5 s watch time and one or more frames of slack, enough for the reward and the hidden call
  // to arrive.
  RunFor(5.1);
  // The order is part of the contract: revenue is paid on display, before the click, and the
  // reward comes before hidden.
  EXPECT_EQ(rewarded.calls, (std::vector<std::string>{"loaded rewarded-1", "displayed rewarded-1",
                                                      "revenuePaid rewarded-1 0.250000", "clicked rewarded-1",
                                                      "reward rewarded-1 gems 3", "hidden rewarded-1"}));
  // Index 3 is the clicked call, after loaded, displayed and revenuePaid.
  EXPECT_NEAR(rewarded.at[3] - shownAt, 2.0, 0.05);
  EXPECT_NEAR(rewarded.at.back() - shownAt, 5.0, 0.05);
  // infos[0] came with loaded, so infos[1] is the displayed one, which carries the placement given
  // to the show.
  EXPECT_EQ(rewarded.infos[1].placement, "skin_unlock");
  ASSERT_EQ(ads->records().adsShown.size(), 1u);
  const sdk::ShownAd& shown = ads->records().adsShown[0];
  EXPECT_EQ(shown.placement, "skin_unlock");
  EXPECT_EQ(shown.result, "watched");
  EXPECT_TRUE(shown.clicked);
  EXPECT_TRUE(shown.rewarded);
}

TEST_F(ScriptedAds, AnAdClosedEarlyGrantsNoRewardAndNegativeRevenuePassesThrough) {
  sdk::AdsScript script;
  script.otherUnits.watchSeconds = 1.0;
  script.otherUnits.closedEarly = true;
  script.otherUnits.revenue = -0.02;
  Start(script);
  ads->LoadRewardedAd(kRewarded);
  Frames(1);
  ads->ShowRewardedAd(kRewarded, "double_coins");
  RunFor(1.1);
  // Revenue is still reported for an ad closed early, with its sign kept; only the reward call is
  // left out.
  EXPECT_EQ(rewarded.calls, (std::vector<std::string>{"loaded rewarded-1", "displayed rewarded-1",
                                                      "revenuePaid rewarded-1 -0.020000", "hidden rewarded-1"}));
  EXPECT_EQ(ads->records().adsShown[0].result, "closed early");
  EXPECT_FALSE(ads->records().adsShown[0].rewarded);
}

TEST_F(ScriptedAds, ShowsThatCannotPlayReportADisplayFailure) {
  struct Case {
    const char* name;
    int failFirstShows;
    bool load;
    bool secondWhileShowing;
    bool staysReady;  // the ad was not used up
  };
  // A show without a fill has nothing to keep, and a scripted failure uses up the fill. A show
  // refused because another ad is on screen leaves the fill ready for a later try.
  for (Case c : {Case{"never loaded", 0, false, false, false}, Case{"scripted failure", 1, true, false, false},
                 Case{"another ad on screen", 0, true, true, true}}) {
    inter = {};
    rewarded = {};
    sdk::AdsScript script;
    script.otherUnits.failFirstShows = c.failFirstShows;
    // One code serves all three causes, so the game cannot tell them apart by the code.
    script.otherUnits.displayFailureCode = -4205;
    // Keeps the rewarded ad on screen for 2 s, well beyond the few frames before the interstitial
    // is asked for.
    script.otherUnits.watchSeconds = 2.0;
    Start(script);
    // The interstitial is filled before the other ad starts, so its show can fail only because the
    // screen is taken.
    if (c.load) LoadAndWait(kInter);
    if (c.secondWhileShowing) {
      ads->LoadRewardedAd(kRewarded);
      Frames(1);
      ads->ShowRewardedAd(kRewarded, "first");
      Frames(1);
    }
    ads->ShowInterstitial(kInter, "level_start");
    Frames(1);
    EXPECT_EQ(inter.calls.back(), "displayFailed inter-1 -4205") << c.name;
    EXPECT_EQ(std::count(inter.calls.begin(), inter.calls.end(), "displayed inter-1"), 0) << c.name;
    EXPECT_EQ(ads->IsInterstitialReady(kInter), c.staysReady) << c.name;
    // A failed attempt is recorded among the shown ads too, and as the latest one even when a
    // rewarded ad was recorded before it.
    EXPECT_EQ(ads->records().adsShown.back().result, "display failed") << c.name;
  }
}

TEST_F(ScriptedAds, AFailedDisplayIsFollowedByAShowThatPlaysAfterTheNextLoad) {
  sdk::AdsScript script;
  script.otherUnits.failFirstShows = 1;
  Start(script);
  LoadAndWait(kInter);
  ads->ShowInterstitial(kInter, "a");
  Frames(1);
  // The failed show used up the first fill, so a second load is needed before "b" can play.
  LoadAndWait(kInter);
  ads->ShowInterstitial(kInter, "b");
  // No watch time is scripted, and two frames are enough for the ad to be displayed and hidden
  // again.
  Frames(2);
  EXPECT_EQ(inter.calls.back(), "hidden inter-1");
  EXPECT_EQ(ads->records().adsShown.back().result, "watched");
}

TEST_F(ScriptedAds, UnknownUnitsFailToLoadAndStrayCallbacksReachTheGame) {
  sdk::AdsScript script;
  script.acceptUnknownUnits = false;
  // With unknown units refused, only ids in this map can load. The entry for inter-1 has default
  // settings, so it fills at once.
  script.units[kInter] = sdk::AdUnitScript{};
  // The error is given as a flag, a code and a message; the code is what comes back in loadFailed.
  script.unknownUnitError = {true, -5603, "Unknown ad unit id"};
  sdk::StrayAdCallback stray;
  stray.seconds = 1.0;
  stray.format = "REWARDED";
  stray.callback = "hidden";
  stray.unit = "nobody-asked";
  script.strayCallbacks.push_back(stray);
  Start(script);
  LoadAndWait(kInter);
  LoadAndWait("typo-unit");
  EXPECT_EQ(inter.calls, (std::vector<std::string>{"loaded inter-1", "loadFailed typo-unit -5603"}));
  EXPECT_FALSE(ads->IsInterstitialReady("typo-unit"));
  RunFor(1.1);
  // The stray call goes to the callbacks of its scripted format, although no rewarded ad was
  // loaded or shown and the unit is unknown.
  EXPECT_EQ(rewarded.calls, (std::vector<std::string>{"hidden nobody-asked"}));
}

TEST_F(ScriptedAds, TheBannerLoadsPaysOnceShownClicksAndHides) {
  sdk::AdsScript script;
  script.banner.loadSeconds = 0.5;
  script.banner.revenue = 0.003;
  script.banner.clickSeconds = 1.0;
  Start(script);
  ads->CreateBanner("banner-1", sdk::ads::BannerPosition::BottomCenter);
  ads->SetBannerBackgroundColor("banner-1", {0, 0, 0, 1});
  // Asked before the 0.5 s load is over. `bannerVisible` follows the request at once, while the
  // record says shown only after the load.
  ads->ShowBanner("banner-1");
  EXPECT_TRUE(ads->bannerVisible("banner-1"));
  EXPECT_FALSE(ads->records().bannerShown) << "not before it has loaded";
  RunFor(0.6);
  // Revenue comes when the loaded banner is shown, so it follows the loaded call without a second
  // ShowBanner.
  EXPECT_EQ(banner.calls, (std::vector<std::string>{"loaded banner-1", "revenuePaid banner-1 0.003000"}));
  EXPECT_TRUE(ads->records().bannerShown);
  // The click is due 1 s after the banner appears at about 0.5 s, so it has come by 1.6 s.
  RunFor(1.0);
  EXPECT_EQ(banner.calls.back(), "clicked banner-1");
  ads->HideBanner("banner-1");
  // Showing the same load again starts a new wait for a click, which would be due after 1 s. The
  // banner is hidden after 0.5 s, so neither a click nor a second payment may follow.
  ads->ShowBanner("banner-1");
  RunFor(0.5);
  ads->HideBanner("banner-1");
  RunFor(1.0);
  EXPECT_EQ(std::count(banner.calls.begin(), banner.calls.end(), "revenuePaid banner-1 0.003000"), 1)
      << "one impression per load";
  EXPECT_EQ(std::count(banner.calls.begin(), banner.calls.end(), "clicked banner-1"), 1) << "no click while hidden";
  EXPECT_FALSE(ads->bannerVisible("banner-1"));
}

TEST_F(ScriptedAds, ABannerThatFailsReportsItAndNeverShows) {
  sdk::AdsScript script;
  script.banner.fails = true;
  script.banner.failureCode = 204;
  Start(script);
  ads->ShowBanner("banner-1");  // never created: nothing
  ads->CreateBanner("banner-1", sdk::ads::BannerPosition::TopCenter);
  ads->ShowBanner("banner-1");
  Frames(2);
  // A single call proves two things: the show before creation reported nothing, and the failed
  // banner reports its failure only once.
  EXPECT_EQ(banner.calls, (std::vector<std::string>{"loadFailed banner-1 204"}));
  EXPECT_FALSE(ads->records().bannerShown);
}

TEST_F(ScriptedAds, TheCallLogListsEveryCallAndNeverTheKey) {
  std::vector<std::string> logged;
  // Added before Start so that the log line of SetSdkKey is captured as well.
  int sink = engine::core::Log::AddSink([&logged](const engine::core::LogEntry& e) { logged.push_back(e.message); });
  Start({});
  ads->SetHasUserConsent(true);
  ads->SetIsAgeRestrictedUser(false);
  LoadAndWait(kInter);
  // Missing from the expected list below: asking for readiness is not logged, so polling it does
  // not fill the call log.
  ads->IsInterstitialReady(kInter);
  ads->ShowInterstitial(kInter, "level_start");
  ads->ShowMediationDebugger();
  Frames(2);
  // The sink writes to the local `logged`, so it must be removed before that vector goes out of
  // scope.
  engine::core::Log::RemoveSink(sink);
  // The key appears only as "key set", and the calls made by Start come first in the order Start
  // makes them.
  EXPECT_EQ(ads->records().Calls(ScriptedAdMediation::kService),
            (std::vector<std::string>{"SetSdkKey(key set)", "SetInterstitialCallbacks", "SetRewardedCallbacks",
                                      "SetBannerCallbacks", "Initialize", "SetHasUserConsent(true)",
                                      "SetIsAgeRestrictedUser(false)", "LoadInterstitial(inter-1)",
                                      "ShowInterstitial(inter-1, level_start)", "ShowMediationDebugger"}));
  EXPECT_TRUE(ads->sdkKeySet());
  EXPECT_TRUE(ads->hasUserConsent());
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                          [](const std::string& l) { return l.find("ScriptedAdMediation: LoadInterstitial(inter-1)") != std::string::npos; }));
  // Searches the captured lines for the key that Start passes in, so the two strings must stay the
  // same.
  for (const std::string& line : logged) EXPECT_EQ(line.find("secret-key-123"), std::string::npos) << line;
}

// The overlay path: the presenter decides when the ad closes and whether it was watched.
struct FakePresenter final : sdk::ads::IAdPresenter {
  // Shows nothing and closes nothing. It keeps the callbacks of the latest ad so the test can
  // click and close by hand.
  void Present(const sdk::ads::AdPresentation& p, sdk::ads::AdPresenterCallbacks c) override {
    presented.push_back(p);
    callbacks = std::move(c);
  }
  std::vector<sdk::ads::AdPresentation> presented;
  sdk::ads::AdPresenterCallbacks callbacks;
};

TEST_F(ScriptedAds, WithAPresenterThePersonClosesTheAd) {
  sdk::AdsScript script;
  script.otherUnits.watchSeconds = 0.5;  // the script's close does not apply
  FakePresenter presenter;
  Start(script);
  ads->SetPresenter(&presenter);
  ads->LoadRewardedAd(kRewarded);
  Frames(1);
  ads->ShowRewardedAd(kRewarded, "chest");
  Frames(1);
  ASSERT_EQ(presenter.presented.size(), 1u);
  EXPECT_EQ(presenter.presented[0].placement, "chest");
  // The watch time is handed to the presenter, which decides what to do with it.
  EXPECT_EQ(presenter.presented[0].watchSeconds, 0.5);
  // Four times the scripted watch time passes without a hidden call, since only the presenter can
  // end the ad now.
  RunFor(2.0);
  EXPECT_EQ(rewarded.calls.back(), "revenuePaid rewarded-1 0.010000") << "still on screen";
  presenter.callbacks.clicked();
  // Clicked and closed come in the same frame. They are kept in that order and delivered in the
  // next one, where a watched close gives the reward and then hidden.
  presenter.callbacks.closed(true);
  EXPECT_EQ(rewarded.calls.back(), "revenuePaid rewarded-1 0.010000") << "answers wait for the next frame";
  Frames(1);
  EXPECT_EQ(rewarded.calls, (std::vector<std::string>{"loaded rewarded-1", "displayed rewarded-1",
                                                      "revenuePaid rewarded-1 0.010000", "clicked rewarded-1",
                                                      "reward rewarded-1 coins 1", "hidden rewarded-1"}));
  ads->SetPresenter(nullptr);
  ads.reset();
  presenter.callbacks.closed(false);  // an overlay outliving the stand-in reaches nothing
  // Gives anything the late close might have queued a frame in which to run.
  Frames(1);
}

}  // namespace
