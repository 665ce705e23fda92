/*
 * Checks when the pacing component allows interstitials, rewarded ads and the review prompt, by
 * setting up one situation at a time and asking it. Ad closes reach it as events, and their age
 * grows as the rig runs frames. The review prompt goes by a separate UTC clock that the tests move
 * by hand, with its last date kept in a preferences file. Interstitials also need a UI manager
 * whose privacy step is done, so tests that expect one to be allowed call StartUi first.
 */
#include "game/ads/GameAdTimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "game/ui/UIManager.h"
#include "game/ui/UIReviewPrompt.h"
#include "tests/support/AdsFakes.h"
#include "tests/support/ConsentTestSupport.h"

namespace {

using game::ads::AdTimeManager;
using game::ads::GameAdTimeManager;
using std::chrono::seconds;


class AdTimeManagerTest : public ::testing::Test {
 protected:
  // The preferences file is deleted before it is opened, so a date left by an earlier run under
  // the same process id cannot count as a recent prompt.
  void SetUp() override {
    prefsFile = std::filesystem::temp_directory_path() / ("hewn-adtime-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<engine::platform::Preferences>(prefsFile);
    pacing = MakePacing();
    rig.Start();
  }
  // The consent harness was built on the rig's world and the scripted platform, so it is released
  // here, while both still exist.
  void TearDown() override {
    game::ui::UIManager::ResetStaticsForTests();
    consent.reset();
    std::filesystem::remove(prefsFile);
    std::filesystem::remove_all(consentFolder);
  }
  // Wires up a pacing component but leaves Create to the test, since some settings have to be made
  // before it. The clock reads `utcNow` through `this` at each call, so moving that field takes
  // effect at once on components already made.
  GameAdTimeManager* MakePacing() {
    auto* made = rig.driver.world().CreateGameObject("Pacing")->AddComponent<GameAdTimeManager>();
    made->SetNetwork(rig.network);
    made->SetReferences(&save, rig.manager);
    made->SetPreferences(prefs.get());
    made->SetUtcNow([this] { return utcNow; });
    return made;
  }
  // The UI manager with its privacy step, as the interstitial rule reads it.
  // A returning user's gate: done once the consent platform answers (at once unless it holds).
  void StartUi() {
    consent = std::make_unique<testing_support::ConsentHarness>(rig.driver.world(), &platform, rig.network,
                                                                 consentFolder, 1);
    consent->environment.openNotice = nullptr;
    consent->Configure();
    ui = game::ui::UIManager::CreateCanvas(rig.driver.world(), nullptr);
    ui->Init(6, 3, 9);
    rig.Frame();
  }
  // Closes of the given ad ids the given seconds before now (negative: none), oldest first.
  void CloseAgo(std::vector<std::pair<double, int>> closes) {
    // Time can only run forwards, so the oldest close has to be sent first. For {40, 0} and {20,
    // 1}: ad 0 closes, 20 s run, ad 1 closes, and a last 20 s run, which leaves them 40 s and 20 s
    // old. Negative entries sort to the end and are skipped.
    std::sort(closes.begin(), closes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Negative means that nothing has closed yet, so no time is run before the first close.
    double previous = -1.0;
    for (const auto& [ago, adId] : closes) {
      if (ago < 0) continue;
      if (previous >= 0) rig.RunFor(previous - ago);
      Closed(adId);
      previous = ago;
    }
    if (previous > 0) rig.RunFor(previous);
  }
  // Sends the close event directly, without showing an ad. In these tests id 0 is the interstitial
  // and id 1 the rewarded ad.
  void Closed(int adId) {
    auto closed = std::make_shared<game::core::AppLovinClosedAdEvent>();
    closed->adId = adId;
    game::core::EventManager::Now(closed);
  }

  std::filesystem::path prefsFile;
  std::unique_ptr<engine::platform::Preferences> prefs;
  game::data::SaveDataManager save;
  GameAdTimeManager* pacing = nullptr;
  testing_support::ScriptedConsentPlatform platform;
  std::filesystem::path consentFolder =
      std::filesystem::temp_directory_path() / ("hewn-adtime-consent-" + std::to_string(::getpid()));
  std::unique_ptr<testing_support::ConsentHarness> consent;
  game::ui::UIManager* ui = nullptr;
  std::chrono::system_clock::time_point utcNow = std::chrono::system_clock::time_point(seconds(1700000000));
  testing_support::AdsRig rig;  // last: its world goes first
};

TEST_F(AdTimeManagerTest, InterstitialRulesInOrder) {
  StartUi();
  pacing->Create(1);
  struct Case {
    const char* name;
    int levels;
    double interClosedAgo;    // < 0: never
    double rewardedClosedAgo;  // < 0: never
    int rvInterDelay;
    bool reachable;
    int adInter;
    bool expected;
  };
  // Each refusal is meant to come from one rule. In the rewarded rows the interstitial closed 40 s
  // ago, well past its 15 s gap, so only the 30 s delay decides: 20 s refuses and 31 s allows.
  // "Switched off" has 30 levels, so the level count cannot be the cause.
  const Case cases[] = {
      {"two levels are too few", 2, -1, -1, 0, true, 1, false},
      {"three levels, nothing closed yet", 3, -1, -1, 0, true, 1, true},
      {"interstitial closed 10 s ago", 3, 10, -1, 0, true, 1, false},
      {"interstitial closed 15 s ago (within a frame)", 3, 15.02, -1, 0, true, 1, true},
      {"rewarded closed 20 s ago, delay 30", 3, 40, 20, 30, true, 1, false},
      {"rewarded closed 31 s ago, delay 30", 3, 40, 31, 30, true, 1, true},
      {"no reachability", 3, -1, -1, 0, false, 1, false},
      {"switched off", 30, -1, -1, 0, true, 0, false},
  };
  for (const Case& c : cases) {
    save.Data().m_levelCount = c.levels;
    rig.network->reach = c.reachable ? sdk::network::Reachability::ReachableViaLocalAreaNetwork
                                     : sdk::network::Reachability::NotReachable;
    // Fresh pacing per case: closes are kept in memory.
    GameAdTimeManager* p = MakePacing();
    // Comes before CloseAgo, so that this component is in place to hear the closes.
    p->Create(1);
    p->rv_inter_delay = c.rvInterDelay;
    p->ad_inter = c.adInter;
    CloseAgo({{c.interClosedAgo, 0}, {c.rewardedClosedAgo, 1}});
    EXPECT_EQ(p->IsAllowedToShowInterstitialAd(), c.expected) << c.name;
  }
}

TEST_F(AdTimeManagerTest, RewardedRulesInOrder) {
  struct Case {
    const char* name;
    int adReward;
    int frequency;
    double closedAgo;
    bool reachable;
    bool loaded;
    bool expected;
  };
  // Either a network or a loaded ad is enough: "defaults" has a network but no ad, and the last
  // row has an ad but no network. The 5 s row has both, so only the frequency of 10 s can refuse
  // it.
  const Case cases[] = {
      {"defaults", 1, 0, -1, true, false, true},
      {"switched off", 0, 0, -1, true, true, false},
      {"closed 5 s ago, frequency 10", 1, 10, 5, true, true, false},
      {"closed 11 s ago, frequency 10", 1, 10, 11, true, false, true},
      {"no reachability, nothing loaded", 1, 0, -1, false, false, false},
      {"no reachability but an ad is loaded", 1, 0, -1, false, true, true},
  };
  // The rows marked as loaded rely on a rewarded ad being ready from the start.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->State() == game::ads::AppLovinState::AdLoaded; }));
  for (const Case& c : cases) {
    GameAdTimeManager* p = MakePacing();
    p->Create(1);
    p->ad_reward = c.adReward;
    p->ad_reward_frequency = c.frequency;
    if (c.closedAgo >= 0) {
      Closed(1);
      rig.RunFor(c.closedAgo);
    }
    rig.network->reach = c.reachable ? sdk::network::Reachability::ReachableViaLocalAreaNetwork
                                     : sdk::network::Reachability::NotReachable;
    if (!c.loaded) rig.sdk->Expire(testing_support::AdsRig::kRewarded);
    EXPECT_EQ(p->IsAllowedToShowRewardedAd(), c.expected) << c.name;
    // The cases share one rig, so an ad expired for this row is made ready again for the next.
    rig.sdk->units[testing_support::AdsRig::kRewarded].ready = true;
  }
}

TEST_F(AdTimeManagerTest, InterstitialsWaitForTheUiAndItsPrivacyStep) {
  save.Data().m_levelCount = 3;
  pacing->Create(1);
  EXPECT_FALSE(pacing->IsAllowedToShowInterstitialAd());  // no UI manager yet
  // Has to be set before StartUi, because the gate asks the platform while the UI is being
  // started.
  platform.immediate = false;  // the platform's answer is held: the privacy step is not done
  StartUi();
  rig.Frame();
  EXPECT_FALSE(ui->IsPrivacyPolicyDone());
  EXPECT_FALSE(pacing->IsAllowedToShowInterstitialAd());
  platform.Release();
  rig.Frame();
  rig.Frame();
  ASSERT_TRUE(ui->IsPrivacyPolicyDone());
  EXPECT_TRUE(pacing->IsAllowedToShowInterstitialAd());
}

TEST_F(AdTimeManagerTest, TheAppStartCountsAsAnInterstitialCloseWhenAsked) {
  StartUi();
  save.Data().m_levelCount = 5;
  rig.RunFor(1.0);
  // Set before Create, which reads it. No ad closes in this test and the other conditions are met,
  // so the startup timer alone explains the refusal; 15.1 s then takes it just past the 15 s gap.
  pacing->m_interStartTimerOnGameStartup = true;
  pacing->Create(1);
  EXPECT_FALSE(pacing->IsAllowedToShowInterstitialAd());
  rig.RunFor(15.1);
  EXPECT_TRUE(pacing->IsAllowedToShowInterstitialAd());
}

TEST_F(AdTimeManagerTest, ReviewPromptRulesAcrossARestart) {
  pacing->Create(1);
  save.Data().m_levelCount = 1;
  EXPECT_FALSE(pacing->IsAllowedToShowReviewPrompt());
  save.Data().m_levelCount = 2;
  EXPECT_TRUE(pacing->IsAllowedToShowReviewPrompt());
  pacing->SetTimeLastReviewPromptNow();
  // The prompt needs 180 s since the last one: 179 s is refused here, and the one second added
  // after the restart allows it.
  utcNow += seconds(179);
  EXPECT_FALSE(pacing->IsAllowedToShowReviewPrompt());

  // A new run reads the date back from the preferences file.
  prefs = std::make_unique<engine::platform::Preferences>(prefsFile);
  // Create is not called on this one, so the 179 s it reports can come only from the stored date.
  GameAdTimeManager* restarted = MakePacing();
  EXPECT_FALSE(restarted->IsAllowedToShowReviewPrompt());
  EXPECT_NEAR(restarted->TimeSinceLastReviewPrompt(), 179.0f, 0.01f);
  utcNow += seconds(1);
  EXPECT_TRUE(restarted->IsAllowedToShowReviewPrompt());

  restarted->review_prompt_enabled = 0;
  EXPECT_FALSE(restarted->IsAllowedToShowReviewPrompt());
  restarted->review_prompt_enabled = 1;
  prefs->SetInt(game::ui::UIReviewPrompt::m_playerPrefKeyReviewPrompt, 1);  // reviewed in our own prompt
  EXPECT_FALSE(restarted->IsAllowedToShowReviewPrompt());
  // The flag for having reviewed counts only while the custom prompt is in use. It is still set
  // here, yet the prompt is allowed again.
  restarted->m_useCustomReviewPrompt = false;
  EXPECT_TRUE(restarted->IsAllowedToShowReviewPrompt());
}

TEST_F(AdTimeManagerTest, TheStoredReviewDateIsTheUtcBinaryDate) {
  // 2023-11-14 22:13:20 UTC.
  const auto time = std::chrono::system_clock::time_point(seconds(1700000000));
  const int64_t binary = AdTimeManager::ToBinaryUtc(time);
  // The date is counted in ticks of 100 ns, 10,000,000 to the second, from the year 1; the first
  // constant is the tick count at 1970. Here the sum is 638355968000000000, and bit 62 then marks
  // the value as UTC.
  EXPECT_EQ(binary, (621355968000000000LL + 1700000000LL * 10000000LL) | (int64_t{1} << 62));
  auto back = AdTimeManager::FromBinaryText(std::to_string(binary));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, time);
  // Text after the digits and a number too large for 64 bits are both refused, and "0" is a
  // readable number that still does not count as a date.
  for (const char* unreadable : {"abc", "", "0", "12x", "99999999999999999999999"}) {
    EXPECT_FALSE(AdTimeManager::FromBinaryText(unreadable).has_value()) << unreadable;
  }
  // An unreadable date counts as no prompt so far, so a damaged entry does not block the prompt
  // for good.
  prefs->SetString(AdTimeManager::m_timeLastReviewPromptKey, "abc");
  EXPECT_EQ(pacing->TimeSinceLastReviewPrompt(), AdTimeManager::kNever);
  save.Data().m_levelCount = 2;
  EXPECT_TRUE(pacing->IsAllowedToShowReviewPrompt());
}

TEST_F(AdTimeManagerTest, ShowingThePromptStoresTheDateAndTheFlagAndOpensTheWindow) {
  StartUi();
  int made = 0;
  // The factory counts how often the window is built, which shows whether a call really opened it.
  // It holds `made` by reference, so that variable must outlive the calls.
  pacing->m_reviewPromptPrefab = game::ui::UIPrefab::FromFactory(
      "UIReviewPrompt", [&made](engine::scene::World& world, engine::scene::GameObject* parent) {
        ++made;
        auto* object = world.CreateGameObject("UIReviewPrompt", parent);
        object->AddComponent<game::ui::UIElement>();
        return object;
      });
  pacing->Create(1);
  save.Data().m_levelCount = 1;
  pacing->ShowReviewPromptIfAllowed();
  EXPECT_EQ(made, 0);
  save.Data().m_levelCount = 2;
  pacing->ShowReviewPromptIfAllowed();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(save.Data().m_hasSeenReviewPrompt);
  // Exact equality works because `utcNow` stands still unless a test moves it. For the same reason
  // the next call finds a prompt 0 s old and opens no second window.
  EXPECT_EQ(pacing->TimeSinceLastReviewPrompt(), 0.0f);
  pacing->ShowReviewPromptIfAllowed();
  EXPECT_EQ(made, 1);
}

}  // namespace
