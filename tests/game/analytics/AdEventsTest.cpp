// Ad interactions as the analytics receive them: which event each action gives, its result, the
// readiness answer and its override, the connection, and the level of a closed ad.
#include <gtest/gtest.h>

#include "game/core/events/AdEvents.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {

using namespace analytics_test;
using game::analytics::AdEventAction;
using game::analytics::AdEventResult;
using game::analytics::AdEventType;
using game::core::EventManager;

// The four parameters that open every ad event expected here. They are compared as an ordered
// list, so their order matters as much as their values.
Parameters Head(const char* placement, bool connection, const char* adType, const char* result) {
  return {{"placement", Str(placement)}, {"connection", connection}, {"ad_type", Str(adType)}, {"result", Str(result)}};
}

// One row of the table below: the arguments of SendAdEvent, the readiness the game would answer,
// and the one event expected from them.
struct AdCase {
  const char* what;
  AdEventType type;
  AdEventAction action;
  AdEventResult result;
  bool ready;
  // Left empty, the readiness callback decides. A value replaces its answer, so ready true with
  // override false gives "not_available".
  std::optional<bool> override;
  const char* event;
  Parameters parameters;
};

// Serves both the parameterised test and, through the alias further down, the plain ones. The
// plain ones must not call GetParam, which has no value there.
class AdEventsTest : public AnalyticsFixture, public ::testing::WithParamInterface<AdCase> {
 protected:
  game::analytics::FacebookManager* StartWithReadiness(bool ready) {
    game::analytics::FacebookManager* reporter = Start();
    // The callback keeps a pointer to the fixture and writes into asked. That holds because
    // TearDown destroys the reporter's object before the fixture's members go.
    reporter->SetAdReadiness([this, ready](bool rewarded) {
      asked.push_back(rewarded);
      return ready;
    });
    return reporter;
  }
  std::vector<bool> asked;
};

TEST_P(AdEventsTest, ReportsItsEvent) {
  const AdCase& c = GetParam();
  game::analytics::FacebookManager* reporter = StartWithReadiness(c.ready);
  // Counted after Start, so that whatever was reported while starting does not disturb the check
  // for exactly one new event.
  const size_t before = analytics->events.size();
  reporter->SendAdEvent(c.type, c.action, c.result, "rv_test", c.override);
  driver.Frame();
  ASSERT_EQ(analytics->events.size(), before + 1);
  EXPECT_EQ(analytics->events.back().name, c.event);
  EXPECT_EQ(analytics->events.back().parameters, c.parameters);
}

// The level keys of a fresh save on the fixture's first level. Only Closed events carry them, so
// only those rows append them to the head.
const Parameters kLevelOne = LevelInfos(1, "Level_1_", 1, "easy", 1, "normal");

// Clicked reports availability, Shown and FailedToShow share "video_ads_started" and differ in its
// result, and Closed passes its own result on. The result argument therefore matters only in the
// Closed rows.
INSTANTIATE_TEST_SUITE_P(
    Actions, AdEventsTest,
    ::testing::Values(
        AdCase{"clicked ready", AdEventType::Rewarded, AdEventAction::Clicked, AdEventResult::None, true, {},
               "video_ads_available", Head("rv_test", true, "rewarded", "success")},
        AdCase{"clicked not ready", AdEventType::Rewarded, AdEventAction::Clicked, AdEventResult::None, false, {},
               "video_ads_available", Head("rv_test", true, "rewarded", "not_available")},
        AdCase{"clicked forced false", AdEventType::Rewarded, AdEventAction::Clicked, AdEventResult::None, true,
               false, "video_ads_available", Head("rv_test", true, "rewarded", "not_available")},
        AdCase{"clicked forced true", AdEventType::Interstitial, AdEventAction::Clicked, AdEventResult::None, false,
               true, "video_ads_available", Head("rv_test", true, "interstitial", "success")},
        AdCase{"shown", AdEventType::Interstitial, AdEventAction::Shown, AdEventResult::None, true, {},
               "video_ads_started", Head("rv_test", true, "interstitial", "start")},
        AdCase{"failed", AdEventType::Rewarded, AdEventAction::FailedToShow, AdEventResult::None, true, {},
               "video_ads_started", Head("rv_test", true, "rewarded", "fail")},
        AdCase{"closed none", AdEventType::Interstitial, AdEventAction::Closed, AdEventResult::None, true, {},
               "video_ads_watch", Concat(Head("rv_test", true, "interstitial", "none"), kLevelOne)},
        AdCase{"closed watched", AdEventType::Rewarded, AdEventAction::Closed, AdEventResult::Watched, true, {},
               "video_ads_watch", Concat(Head("rv_test", true, "rewarded", "watched"), kLevelOne)},
        AdCase{"closed canceled", AdEventType::Rewarded, AdEventAction::Closed, AdEventResult::Canceled, true, {},
               "video_ads_watch", Concat(Head("rv_test", true, "rewarded", "canceled"), kLevelOne)},
        AdCase{"closed clicked", AdEventType::Interstitial, AdEventAction::Closed, AdEventResult::Clicked, true, {},
               "video_ads_watch", Concat(Head("rv_test", true, "interstitial", "clicked"), kLevelOne)}),
    [](const ::testing::TestParamInfo<AdCase>& info) {
      // gtest allows only letters, digits and underscores in these names, and they must be unique.
      // "clicked not ready" becomes "clicked_not_ready".
      std::string name = info.param.what;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

using AdEventsRulesTest = AdEventsTest;

TEST_F(AdEventsRulesTest, ReadinessIsAskedForTheAdsKind) {
  game::analytics::FacebookManager* reporter = StartWithReadiness(true);
  reporter->SendAdEvent(AdEventType::Rewarded, AdEventAction::Clicked, AdEventResult::None, "a");
  reporter->SendAdEvent(AdEventType::Interstitial, AdEventAction::Clicked, AdEventResult::None, "b");
  // No frame has run since the calls, so readiness must be asked inside SendAdEvent: true for the
  // rewarded ad, false for the interstitial.
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(AdEventsRulesTest, BannersReportNothing) {
  game::analytics::FacebookManager* reporter = StartWithReadiness(true);
  const size_t before = analytics->events.size();
  // Banners can reach the reporter in two ways, by a direct SendAdEvent and by a published banner
  // event. Both are tried, and both must stay silent.
  for (AdEventAction action :
       {AdEventAction::Clicked, AdEventAction::Shown, AdEventAction::Closed, AdEventAction::FailedToShow}) {
    reporter->SendAdEvent(AdEventType::Banner, action, AdEventResult::Watched, "banner");
  }
  for (auto type : {game::core::BannerAdEventType::Loaded, game::core::BannerAdEventType::FailedToLoad,
                    game::core::BannerAdEventType::Clicked}) {
    auto banner = std::make_shared<game::core::AppLovinBannerAdEvent>();
    banner->type = static_cast<int>(type);
    EventManager::ProcessEventNow(banner);
  }
  // The frames give a delayed report the chance to appear before the count is compared.
  driver.Frames(2);
  EXPECT_EQ(analytics->events.size(), before);
}

TEST_F(AdEventsRulesTest, AnAdThatStartsToShowIsReportedClickedThenShown) {
  StartWithReadiness(false);
  auto start = std::make_shared<game::core::AppLovinStartShowAdEvent>();
  start->adId = 1;
  start->isRewarded = true;
  start->placementName = "rv_skin_unlock_selected";
  // Switched off after the start and before the event, so both reports must read the connection
  // when they are made and give false.
  network->reachable = sdk::network::Reachability::NotReachable;
  EventManager::ProcessEventNow(start);
  driver.Frame();
  // Guards the subtraction below: size() is unsigned, and with fewer than two events the index
  // would wrap around.
  ASSERT_GE(analytics->events.size(), 2u);
  const auto& clicked = analytics->events[analytics->events.size() - 2];
  const auto& shown = analytics->events.back();
  EXPECT_EQ(clicked.name, "video_ads_available");
  EXPECT_EQ(clicked.parameters, Head("rv_skin_unlock_selected", false, "rewarded", "not_available"));
  EXPECT_EQ(shown.name, "video_ads_started");
  EXPECT_EQ(shown.parameters, Head("rv_skin_unlock_selected", false, "rewarded", "start"));
}

TEST_F(AdEventsRulesTest, AClosedAdNamesTheLastStartedLevel) {
  // Written to the same data directory before Start, so the game comes up with this progress. On a
  // two-level list a level count of 2 is expected as number 3 in loop 2. Going by the count alone
  // the level would be Level_1_ again, but the last started index 1 names Level_2_Boss, and the
  // play count is the seeded 5.
  game::data::SaveDataManager seeded;
  seeded.Create();
  seeded.Data().m_levelCount = 2;  // the list plays again from its first level
  seeded.Data().m_lastStartedLevelIndex = 1;
  seeded.Data().m_gameplayStartCount = 5;
  seeded.Save();
  game::analytics::FacebookManager* reporter = StartWithReadiness(true);
  reporter->SendAdEvent(AdEventType::Rewarded, AdEventAction::Closed, AdEventResult::Watched, "rv_win");
  driver.Frame();
  EXPECT_EQ(analytics->events.back().parameters,
            Concat(Head("rv_win", true, "rewarded", "watched"), LevelInfos(3, "Level_2_Boss", 5, "hard", 2, "boss")));
}

TEST_F(AdEventsRulesTest, ThePlacementsReachTheReporterWhileItLives) {
  Start();
  EXPECT_EQ(game::analytics::CurrentAdEventReporter(), facebook);
  driver.world().Destroy(object);
  // Cleared so that TearDown does not destroy the same object a second time.
  object = nullptr;
  driver.Frame();
  EXPECT_EQ(game::analytics::CurrentAdEventReporter(), nullptr);
}

}  // namespace
