/*
 * Drives the ad manager against a simulated ad SDK and checks what it asks of the SDK, which
 * events it publishes and which state it reports. A test prepares latencies and failures on the
 * fake units, starts the rig, then moves time on with Frame, RunFor or RunUntil, because requests
 * and SDK answers take effect in later frames and not inside the call. Ad id 0 is the interstitial
 * and 1 the rewarded ad. Revenue takes a second path, from the SDK's callbacks to attribution and,
 * through a queue, to Firebase.
 */
#include "game/ads/AppLovinManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/AdsFakes.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::ads::AppLovinState;
using game::core::AppLovinClosedAdEvent;
using game::core::AppLovinErrorEvent;
using game::core::AppLovinInfoEvent;
using game::core::AppLovinStartShowAdEvent;
using testing_support::AdsRig;

class AppLovinManagerTest : public ::testing::Test {
 protected:
  // State() combines both units: it stays at AdLoading while one of them is still loading, even if
  // IsAdReady is already true for the other.
  bool AllLoaded() { return rig.manager->State() == AppLovinState::AdLoaded; }
  // gtest builds a new fixture object for each test, so load counts, recorded events and
  // configured failures start afresh.
  AdsRig rig;
};

TEST_F(AppLovinManagerTest, WithoutSdkKeyNothingEverLoadsOrShows) {
  LogCapture log;
  rig.manager->SetSdkKey("");
  rig.Start();
  rig.RunFor(1.0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "APPLOVIN SDK KEY NOT SET!"));
  EXPECT_EQ(rig.manager->State(), AppLovinState::Uninitialized);
  EXPECT_FALSE(rig.manager->IsAdReady(0));
  EXPECT_FALSE(rig.manager->ShowAd(0, "p"));
  EXPECT_EQ(rig.manager->GetStateForAd(1), AppLovinState::Uninitialized);
  // Indexing units inserts a missing entry with zero loads, so this also holds when the unit never
  // reached the SDK.
  EXPECT_EQ(rig.sdk->units["inter-1"].loads, 0);
}

TEST_F(AppLovinManagerTest, LoadsOnlyOnceAllowedWithTrimmedUnitIdsAndNeverLogsTheKey) {
  LogCapture log;
  // Passing false withholds the permission to load, so the manager initialises but requests
  // nothing until AllowLoadingAds below.
  rig.Start(false);
  rig.RunFor(0.5);
  EXPECT_EQ(rig.manager->State(), AppLovinState::Initialized);
  // Checked before any lookup by id, because indexing units would itself add an entry and make the
  // size non-zero.
  EXPECT_EQ(rig.sdk->units.size(), 0u);
  ASSERT_EQ(rig.events->Of<game::core::AppLovinInitEvent>().size(), 1u);
  EXPECT_EQ(rig.events->Of<game::core::AppLovinInitEvent>()[0]->config.countryCode, "DE");
  rig.manager->AllowLoadingAds();
  EXPECT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  // Had the id been passed on with blanks around it, the load would be counted under another key
  // and this would read 0.
  EXPECT_EQ(rig.sdk->units[AdsRig::kInter].loads, 1);
  EXPECT_EQ(rig.sdk->units[AdsRig::kRewarded].loads, 1);
  EXPECT_EQ(rig.sdk->key, "test-key");
  // The capture was opened before Start, so this search covers the messages of initialisation as
  // well as those of loading, at whatever level they were logged.
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("test-key"), std::string::npos) << entry.message;
}

TEST_F(AppLovinManagerTest, FailedLoadsAreRetriedEveryTenthOfASecondWithoutLimit) {
  // Five loads fail and the sixth fills, which gives the 6 loads and 5 info events expected below.
  rig.sdk->units[AdsRig::kInter].loadFailures = 5;
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  EXPECT_EQ(rig.sdk->units[AdsRig::kInter].loads, 6);
  auto infos = rig.events->Of<AppLovinInfoEvent>();
  ASSERT_EQ(infos.size(), 5u);
  for (const auto* info : infos) {
    EXPECT_EQ(info->adId, 0);
    EXPECT_EQ(info->error, static_cast<int>(game::core::AppLovinError::FailedToLoadAd));
  }
  // Each retry waits 0.1 s of real time plus the load's 0.05 s.
  EXPECT_GT(rig.Now(), 5 * 0.15);
}

TEST_F(AppLovinManagerTest, AFailureFollowedBySuccessStillIssuesTheTimedExtraLoad) {
  rig.sdk->units[AdsRig::kInter].loadFailures = 1;
  // Without latency the failure arrives within the next frames, which leaves the 0.1 s retry still
  // pending when the unit is filled by hand.
  rig.sdk->units[AdsRig::kInter].loadLatency = 0.0;
  rig.Start();
  rig.Frame();
  rig.Frame();  // failed; a retry is due in 0.1 s
  // Called on the SDK directly, so the manager receives a success it did not ask for while its own
  // retry is waiting.
  rig.sdk->LoadInterstitial(AdsRig::kInter);  // the unit fills meanwhile
  rig.Frame();
  rig.RunFor(0.2);
  // The three loads are the failed first one, the direct one and the timed retry. A success does
  // not cancel a retry that is already due.
  EXPECT_EQ(rig.sdk->units[AdsRig::kInter].loads, 3);
  EXPECT_EQ(rig.manager->GetStateForAd(0), AppLovinState::AdLoaded);
}

TEST_F(AppLovinManagerTest, AnInterstitialShowsClosesAndOnlyItReloads) {
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  // True means only that the request was accepted; requestedAdId holds it until the ad is on
  // screen.
  ASSERT_TRUE(rig.manager->ShowAd(0, "inter_level_start"));
  EXPECT_FALSE(rig.manager->ShowAd(1, "rv"));  // one request at a time
  EXPECT_TRUE(rig.sdk->units[AdsRig::kInter].shows.empty());  // carried out in a later frame
  rig.Frame();
  EXPECT_EQ(rig.manager->State(), AppLovinState::AdShowPending);
  ASSERT_EQ(rig.events->Of<AppLovinStartShowAdEvent>().size(), 1u);
  EXPECT_EQ(rig.events->Of<AppLovinStartShowAdEvent>()[0]->placementName, "inter_level_start");
  EXPECT_FALSE(rig.events->Of<AppLovinStartShowAdEvent>()[0]->isRewarded);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->State() == AppLovinState::AdShowing; }));
  // The request slot is free again once the ad shows, so the refusal on the next line comes from
  // the showing ad and not from a pending request.
  EXPECT_EQ(rig.manager->requestedAdId(), -1);
  EXPECT_FALSE(rig.manager->ShowAd(1, "rv"));  // nothing while an ad shows
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.events->Of<AppLovinClosedAdEvent>().empty(); }));
  const auto* closed = rig.events->Of<AppLovinClosedAdEvent>()[0];
  EXPECT_EQ(closed->adId, 0);
  EXPECT_TRUE(closed->resultWatched);
  EXPECT_FALSE(closed->resultClicked);
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  // One load at the start and one after the close.
  EXPECT_EQ(rig.sdk->units[AdsRig::kInter].loads, 2);
  EXPECT_EQ(rig.sdk->units[AdsRig::kRewarded].loads, 1);  // still loaded: not loaded again
  EXPECT_EQ(rig.manager->showingAdId(), -1);
}

TEST_F(AppLovinManagerTest, RewardedCloseReportsWatchedAndClickedAsTheSdkSaid) {
  struct Case {
    bool reward;
    bool click;
  };
  for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    // Each case gets its own rig, because events and unit counts accumulate and the checks below
    // read the first closed event. The fixture's rig is not started here.
    AdsRig local;
    local.sdk->units[AdsRig::kRewarded].reward = c.reward;
    local.Start();
    ASSERT_TRUE(local.RunUntil([&] { return local.manager->State() == AppLovinState::AdLoaded; }));
    ASSERT_TRUE(local.manager->ShowAd(1, "rv_win"));
    ASSERT_TRUE(local.RunUntil([&] { return local.manager->State() == AppLovinState::AdShowing; }));
    // The click has to arrive while the ad is on screen, so the callback is fired between
    // AdShowing and the close. In the third case the reward and the click are both reported;
    // neither replaces the other.
    if (c.click) local.sdk->rewarded.clicked(AdsRig::kRewarded, local.sdk->Info(AdsRig::kRewarded));
    ASSERT_TRUE(local.RunUntil([&] { return !local.events->Of<AppLovinClosedAdEvent>().empty(); }));
    const auto* closed = local.events->Of<AppLovinClosedAdEvent>()[0];
    EXPECT_EQ(closed->adId, 1);
    EXPECT_EQ(closed->resultWatched, c.reward);
    EXPECT_EQ(closed->resultClicked, c.click);
    EXPECT_EQ(local.events->Of<game::core::AppLovinRewardedAdShownEvent>().size(), 1u);
  }
}

TEST_F(AppLovinManagerTest, ARewardedRequestWaitsForTheInterstitialToLoad) {
  // The interstitial needs 2 s to fill, long after the rewarded ad is ready, so there is a stretch
  // in which only one of the two is loaded.
  rig.sdk->units[AdsRig::kInter].loadLatency = 2.0;
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->IsAdReady(1); }));
  // Accepted because the requested ad itself is ready. It is carried out only once the combined
  // state reaches AdLoaded, which here waits for the interstitial.
  EXPECT_TRUE(rig.manager->ShowAd(1, "rv"));
  rig.RunFor(1.0);
  EXPECT_TRUE(rig.sdk->units[AdsRig::kRewarded].shows.empty());
  EXPECT_EQ(rig.manager->State(), AppLovinState::AdLoading);
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.sdk->units[AdsRig::kRewarded].shows.empty(); }));
  EXPECT_GE(rig.Now(), 2.0);
  EXPECT_EQ(rig.sdk->units[AdsRig::kRewarded].shows[0], "rv");
}

TEST_F(AppLovinManagerTest, ADisplayFailureReloadsAndShowsAgainWithTheSamePlacement) {
  rig.sdk->units[AdsRig::kRewarded].displayFailures = 1;
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  ASSERT_TRUE(rig.manager->ShowAd(1, "rv_chest"));
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.events->Of<AppLovinClosedAdEvent>().empty(); }));
  // The caller asked once. The second show is the manager's own, and it must carry the placement
  // it kept from the request.
  EXPECT_EQ(rig.sdk->units[AdsRig::kRewarded].shows, (std::vector<std::string>{"rv_chest", "rv_chest"}));
  auto infos = rig.events->Of<AppLovinInfoEvent>();
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0]->error, static_cast<int>(game::core::AppLovinError::FailedToShowAd));
  // The start event is published for each attempt, so the failed show counts as well.
  EXPECT_EQ(rig.events->Of<AppLovinStartShowAdEvent>().size(), 2u);
}

TEST_F(AppLovinManagerTest, AReShowThatFindsTheAdNotReadyLoadsAndTriesAgain) {
  rig.sdk->units[AdsRig::kRewarded].displayFailures = 1;
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  ASSERT_TRUE(rig.manager->ShowAd(1, "rv"));
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.events->Of<AppLovinInfoEvent>().empty(); }));
  // Reloaded, but the network withdraws it just when the automatic re-show asks.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->GetStateForAd(1) == AppLovinState::AdLoaded; }));
  // Set only after the reload has finished, so that the single refusal meets the automatic re-show
  // and is not used up by an earlier question.
  rig.sdk->units[AdsRig::kRewarded].notReadyAnswers = 1;
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.events->Of<AppLovinClosedAdEvent>().empty(); }, 5.0));
  // An ad that answers not ready is never handed to the SDK to show, so the count holds just the
  // failed display and the final one.
  EXPECT_EQ(rig.sdk->units[AdsRig::kRewarded].shows.size(), 2u);
  EXPECT_TRUE(rig.events->Of<AppLovinErrorEvent>().empty());
}

TEST_F(AppLovinManagerTest, AnAdThatExpiredBeforeItsShowIsLoadedAgainAndThenShown) {
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  ASSERT_TRUE(rig.manager->ShowAd(0, "inter_level_start"));
  // The ad goes stale between the accepted request and the frame that would carry it out, so
  // readiness has to be asked again at show time.
  rig.sdk->Expire(AdsRig::kInter);
  rig.Frame();
  EXPECT_EQ(rig.manager->State(), AppLovinState::AdLoading);
  // The request survives the reload; that is why the ad shows later without another ShowAd.
  EXPECT_EQ(rig.manager->requestedAdId(), 0);
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.sdk->units[AdsRig::kInter].shows.empty(); }));
  EXPECT_EQ(rig.sdk->units[AdsRig::kInter].loads, 2);
}

TEST_F(AppLovinManagerTest, ARequestThatCannotBeShownIsGivenUpAfterItsBound) {
  // With the interstitial never filled the combined state cannot reach AdLoaded, so the request
  // for the ready rewarded ad stays pending until its time runs out.
  rig.sdk->units[AdsRig::kInter].neverFills = true;
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->IsAdReady(1); }));
  ASSERT_TRUE(rig.manager->ShowAd(1, "rv"));
  rig.RunFor(game::ads::AppLovinManager::kMaxPendingRequestSeconds - 1.0);
  EXPECT_TRUE(rig.events->Of<AppLovinErrorEvent>().empty());
  // Together the two runs last half a second longer than the bound: no error may come 1 s before
  // it, and exactly one by 0.5 s after it.
  rig.RunFor(1.5);
  auto errors = rig.events->Of<AppLovinErrorEvent>();
  ASSERT_EQ(errors.size(), 1u);
  // The error names the ad that was requested, not the one that held it up.
  EXPECT_EQ(errors[0]->adId, 1);
  EXPECT_EQ(rig.manager->requestedAdId(), -1);
  EXPECT_TRUE(rig.sdk->units[AdsRig::kRewarded].shows.empty());
}

TEST_F(AppLovinManagerTest, EndlessDisplayFailuresEndTheRequestToo) {
  rig.sdk->units[AdsRig::kInter].displayFailures = 1000000;
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  ASSERT_TRUE(rig.manager->ShowAd(0, "inter_level_start"));
  // The longer limit of 40 s leaves room for the request's own time bound, since repeated display
  // failures end only there.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.events->Of<AppLovinErrorEvent>().empty(); }, 40.0));
  EXPECT_EQ(rig.manager->showingAdId(), -1);
  // ShowAd is polled below instead of called once, because it may be refused until an ad is loaded
  // again.
  rig.sdk->units[AdsRig::kInter].displayFailures = 0;
  // The manager is usable again.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->ShowAd(0, "inter_level_start"); }, 5.0));
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.events->Of<AppLovinClosedAdEvent>().empty(); }));
}

TEST_F(AppLovinManagerTest, RequestsWithBadIdsOrPlacementsAreRefusedAndLogged) {
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  // Opened after loading, so the count below holds only errors from the refused calls: three to
  // ShowAd, one to IsAdReady and one to GetStateForAd.
  LogCapture log;
  EXPECT_FALSE(rig.manager->ShowAd(2, "p"));
  EXPECT_FALSE(rig.manager->ShowAd(-1, "p"));
  EXPECT_FALSE(rig.manager->ShowAd(0, ""));
  EXPECT_FALSE(rig.manager->IsAdReady(7));
  EXPECT_EQ(rig.manager->GetStateForAd(7), AppLovinState::Uninitialized);
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
  EXPECT_EQ(rig.manager->requestedAdId(), -1);
  // Refused requests must leave the request slot empty, or this valid one would be turned away.
  EXPECT_TRUE(rig.manager->ShowAd(0, "p"));
}

TEST_F(AppLovinManagerTest, CallbacksForUnknownUnitsAreLoggedAndIgnored) {
  rig.Start();
  ASSERT_TRUE(rig.RunUntil([&] { return AllLoaded(); }));
  LogCapture log;
  rig.sdk->interstitial.hidden("inter-2", rig.sdk->Info("inter-2"));
  // The text is matched literally, including the two blanks between the listed units.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "AdObject not found for adUnitId: 'inter-2' | m_ads = [ 'inter-1',  'rv-1', ]"));
  EXPECT_TRUE(rig.events->Of<AppLovinClosedAdEvent>().empty());
  EXPECT_EQ(rig.manager->GetStateForAd(0), AppLovinState::AdLoaded);
}

TEST_F(AppLovinManagerTest, RevenueGoesToAttributionAtOnceAndToFirebaseInOrderOnceReady) {
  rig.Start();
  rig.Frame();
  rig.sdk->interstitial.revenuePaid(AdsRig::kInter, rig.sdk->Info(AdsRig::kInter, 0.5, "inter_level_start"));
  rig.sdk->rewarded.revenuePaid(AdsRig::kRewarded, rig.sdk->Info(AdsRig::kRewarded, -0.2, "rv"));  // dropped
  rig.sdk->banner.revenuePaid("banner-1", rig.sdk->Info("banner-1", 0.0));
  rig.Frame();
  // A negative revenue is dropped but zero is kept, so of the three callbacks the interstitial's
  // 0.5 and the banner's 0.0 remain.
  ASSERT_EQ(rig.attribution->revenues.size(), 2u);
  EXPECT_EQ(rig.attribution->revenues[0].revenue, 0.5);
  EXPECT_EQ(rig.attribution->revenues[0].currency, "USD");
  EXPECT_EQ(rig.attribution->revenues[0].monetizationNetwork, "NetX");
  EXPECT_EQ(rig.attribution->revenues[0].additionalParameters,
            (sdk::attribution::StringParameters{
                {"adUnitIdentifier", "inter-1"}, {"location", "DE"}, {"networkName", "NetX"}, {"placement", "inter_level_start"}}));
  rig.RunFor(0.5);
  EXPECT_TRUE(rig.firebaseAnalytics->events.empty());
  sdk::firebase::FirebaseApp app;
  // Firebase counts as ready once it has an app. Until then the records wait in the queue, and the
  // next frame sends them in their order of arrival.
  rig.firebase.app = &app;
  rig.Frame();
  ASSERT_EQ(rig.firebaseAnalytics->events.size(), 2u);
  EXPECT_EQ(rig.firebaseAnalytics->events[0].first, "purchase");
  EXPECT_EQ(rig.firebaseAnalytics->events[0].second,
            (sdk::analytics::Parameters{{"adUnitIdentifier", std::string("inter-1")},
                                        {"currency", std::string("USD")},
                                        {"networkName", std::string("NetX")},
                                        {"value", 0.5},
                                        {"location", std::string("DE")}}));
  EXPECT_EQ(std::get<std::string>(rig.firebaseAnalytics->events[1].second[0].second), "banner-1");
  // Sending the queue to Firebase must not report the same revenue to attribution a second time.
  EXPECT_EQ(rig.attribution->revenues.size(), 2u);
}

TEST_F(AppLovinManagerTest, TheRevenueQueueKeepsOnlyTheNewestRecords) {
  rig.Start();
  rig.Frame();
  LogCapture log;
  const size_t total = game::ads::AppLovinManager::kMaxQueuedRevenueEvents + 10;
  // The revenue is the loop index, so the value of a record tells which one it is.
  for (size_t i = 0; i < total; ++i) {
    rig.sdk->interstitial.revenuePaid(AdsRig::kInter, rig.sdk->Info(AdsRig::kInter, static_cast<double>(i)));
  }
  EXPECT_EQ(rig.manager->queuedRevenueCount(), game::ads::AppLovinManager::kMaxQueuedRevenueEvents);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "queue full"));
  sdk::firebase::FirebaseApp app;
  rig.firebase.app = &app;
  rig.Frame();
  ASSERT_EQ(rig.firebaseAnalytics->events.size(), game::ads::AppLovinManager::kMaxQueuedRevenueEvents);
  // Parameter 3 is "value". With 10 records too many, those numbered 0 to 9 were pushed out and
  // the oldest survivor carries 10.0.
  EXPECT_EQ(std::get<double>(rig.firebaseAnalytics->events.front().second[3].second), 10.0);
}

TEST_F(AppLovinManagerTest, TheBannerIsMadeOnceAtTheBottomInBlackAndFollowsTheWish) {
  rig.Start(false);
  // The wish is stored while loading is still forbidden and carried out later, with the blanks
  // around the id removed.
  rig.manager->ShowBanner("  banner-1 ", game::ads::BannerAdPosition::Bottom);
  rig.manager->ShowBanner("banner-2", game::ads::BannerAdPosition::Top);  // kept: the first wins
  rig.RunFor(0.2);
  EXPECT_EQ(rig.sdk->banners, 0);  // not before loading is allowed
  rig.manager->AllowLoadingAds();
  rig.Frame();
  ASSERT_EQ(rig.sdk->bannerCreates.size(), 1u);
  EXPECT_EQ(rig.sdk->bannerCreates[0].first, "banner-1");
  EXPECT_EQ(rig.sdk->bannerCreates[0].second, sdk::ads::BannerPosition::BottomCenter);
  EXPECT_EQ(rig.sdk->bannerColor.a, 1.0f);
  EXPECT_EQ(rig.sdk->bannerColor.r + rig.sdk->bannerColor.g + rig.sdk->bannerColor.b, 0.0f);
  EXPECT_EQ(rig.sdk->bannerShows, 1);
  rig.manager->HideBanner("");
  rig.Frame();
  EXPECT_EQ(rig.sdk->bannerHides, 1);
  rig.manager->ShowBanner("banner-3", game::ads::BannerAdPosition::Top);
  rig.Frame();
  EXPECT_EQ(rig.sdk->banners, 1);
  // Showing again after a hide reuses the existing banner, even with another id and position: one
  // creation, two shows.
  EXPECT_EQ(rig.sdk->bannerShows, 2);
}

TEST_F(AppLovinManagerTest, PrivacyPolicyIsNeededWithoutReachabilityOrWhenTheDialogMayApply) {
  rig.Start();
  struct Case {
    sdk::network::Reachability reach;
    sdk::ads::ConsentDialogState dialog;
    bool expected;
  };
  using R = sdk::network::Reachability;
  using D = sdk::ads::ConsentDialogState;
  // Either condition alone is enough, and an unknown dialog state counts as one that may apply.
  // Only a reachable network together with DoesNotApply gives false.
  for (Case c : {Case{R::NotReachable, D::DoesNotApply, true}, Case{R::ReachableViaLocalAreaNetwork, D::Applies, true},
                 Case{R::ReachableViaCarrierDataNetwork, D::Unknown, true},
                 Case{R::ReachableViaLocalAreaNetwork, D::DoesNotApply, false}}) {
    // The fakes are changed in place between cases, so the answer has to be read from them at each
    // call and not remembered from Start.
    rig.network->reach = c.reach;
    rig.sdk->configuration.consentDialogState = c.dialog;
    EXPECT_EQ(game::ads::AppLovinManager::ShouldShowPrivacyPolicy(), c.expected);
  }
}

}  // namespace
