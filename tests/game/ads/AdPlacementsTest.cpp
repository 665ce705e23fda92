/*
 * Drives rewarded-ad buttons and the level-start interstitial through the ad manager on a scripted
 * ad SDK, and checks what the button's owner hears and what is reported. A click passes from the
 * UI button to the rewarded button and on to the manager; frames then have to run until the close
 * comes back to the owner's callback. The tests steer the outcome by changing the rig's network
 * and ad units. The pacing component decides whether an ad may be asked for at all, and some tests
 * replace it with one that permits interstitials.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/task/MainThreadDispatcher.h"

#include "engine/ui/Button.h"
#include "game/ads/GameAdTimeManager.h"
#include "game/ads/GameInterstitial.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/GameABTest.h"
#include "tests/support/AdsFakes.h"
#include "tests/support/ConsentTestSupport.h"

namespace {

using game::analytics::AdEventAction;
using game::analytics::AdEventResult;
using game::analytics::AdEventType;
using testing_support::AdsRig;

class AdPlacementsTest : public ::testing::Test {
 protected:
  // The pacing gets its network, save data and manager before the rig starts. The wait for
  // AdLoaded lets a test click straight away; without it a request could be refused simply because
  // no ad had loaded yet.
  void SetUp() override {
    pacing = rig.object->AddComponent<game::ads::GameAdTimeManager>();
    pacing->SetNetwork(rig.network);
    pacing->SetReferences(&save, rig.manager);
    pacing->Create(1);
    rig.Start();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->State() == game::ads::AppLovinState::AdLoaded; }));
  }
  // gtest calls this before the fixture's members are destroyed, so the interstitial's static
  // state is reset while the manager it was given still exists.
  void TearDown() override { game::ads::GameInterstitial::ResetForTests(); }

  // Holds plain pointers to components that belong to the world, together with the log of
  // callbacks. The log can still be read after the button has been destroyed, but the pointers
  // must not be followed then.
  struct Screen {
    game::ads::GameRewardedAdButton* button = nullptr;
    engine::ui::Button* ui = nullptr;
    std::vector<std::string> calls;
  };
  // A button as a screen makes it, recording the owner's callbacks.
  std::unique_ptr<Screen> MakeButton(const std::string& name, const std::string& placement) {
    auto screen = std::make_unique<Screen>();
    auto* object = rig.driver.world().CreateGameObject(name);
    screen->ui = object->AddComponent<engine::ui::Button>();
    screen->button = object->AddComponent<game::ads::GameRewardedAdButton>();
    screen->button->placement = placement;
    // The callbacks keep this raw pointer. The Screen is on the heap, so its address stays the
    // same when the unique_ptr is returned, but the caller must hold on to it for as long as the
    // button may call back.
    Screen* s = screen.get();
    screen->button->Create([s] { s->calls.push_back("clicked"); },
                           [s](bool watched) { s->calls.push_back(watched ? "closed:watched" : "closed:not"); });
    // One frame lets the new components update, so `interactable` is settled before a test looks
    // at it or clicks.
    rig.Frame();
    return screen;
  }

  game::data::SaveDataManager save;
  game::ads::GameAdTimeManager* pacing = nullptr;
  testing_support::RecordingAdEventReporter reporter;
  // Declared last and so destroyed first: the components in its world go before `save`, which the
  // pacing points to.
  AdsRig rig;
};

TEST_F(AdPlacementsTest, AWatchedRewardedAdClosesWithItsResult) {
  auto screen = MakeButton("WinX3", "rv_win_x3");
  ASSERT_TRUE(screen->ui->interactable);
  ASSERT_TRUE(screen->ui->Click());
  EXPECT_TRUE(screen->button->adWatcher().WaitingOnAd());
  // "clicked" arrives during Click itself, with no frame run in between; the result follows later,
  // from the close.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"clicked"}));
  EXPECT_TRUE(reporter.sent.empty());  // an accepted request is reported from the show's start
  // Two entries mean "clicked" and then a close, so this waits for the end of the ad without
  // fixing how long it takes.
  ASSERT_TRUE(rig.RunUntil([&] { return screen->calls.size() == 2; }));
  EXPECT_EQ(screen->calls[1], "closed:watched");
  ASSERT_EQ(reporter.sent.size(), 1u);
  EXPECT_EQ(reporter.sent[0].type, AdEventType::Rewarded);
  EXPECT_EQ(reporter.sent[0].action, AdEventAction::Closed);
  EXPECT_EQ(reporter.sent[0].result, AdEventResult::Watched);
  EXPECT_EQ(reporter.sent[0].placement, "rv_win_x3");
  EXPECT_EQ(rig.sdk->units[AdsRig::kRewarded].shows, (std::vector<std::string>{"rv_win_x3"}));
}

TEST_F(AdPlacementsTest, ACancelledRewardedAdClosesAsNotWatched) {
  // The ad still shows and closes but grants no reward, which must reach the owner as not watched
  // and the report as Canceled.
  rig.sdk->units[AdsRig::kRewarded].reward = false;
  auto screen = MakeButton("Lose", "rv_lose_skip");
  ASSERT_TRUE(screen->ui->Click());
  ASSERT_TRUE(rig.RunUntil([&] { return screen->calls.size() == 2; }));
  EXPECT_EQ(screen->calls[1], "closed:not");
  ASSERT_EQ(reporter.sent.size(), 1u);
  EXPECT_EQ(reporter.sent[0].result, AdEventResult::Canceled);
}

TEST_F(AdPlacementsTest, ARefusedRequestIsReportedAndEndsTheWaitAtOnce) {
  auto screen = MakeButton("Chest", "rv_chest");
  ASSERT_TRUE(rig.manager->ShowAd(0, "inter_level_start"));  // the manager is busy with another request
  ASSERT_TRUE(screen->ui->Click());
  // Both callbacks have run by the time Click returns. A refused request gets no close event
  // later, so the button has to end the wait itself or the owner would wait without end.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"clicked", "closed:not"}));
  EXPECT_FALSE(screen->button->adWatcher().WaitingOnAd());
  ASSERT_EQ(reporter.sent.size(), 1u);
  EXPECT_EQ(reporter.sent[0].action, AdEventAction::Clicked);
  EXPECT_EQ(reporter.sent[0].result, AdEventResult::None);
  // The report must carry an explicit false, not an empty optional.
  EXPECT_EQ(reporter.sent[0].overrideIsReady, std::optional<bool>(false));
}

TEST_F(AdPlacementsTest, OnlyTheButtonWhoseRequestWasTakenHearsTheClose) {
  auto first = MakeButton("First", "rv_a");
  auto second = MakeButton("Second", "rv_b");
  ASSERT_TRUE(first->ui->Click());
  ASSERT_TRUE(rig.RunUntil([&] { return first->calls.size() == 2; }));
  // Half a second more gives a wrongly addressed close time to turn up at the second button before
  // its log is checked.
  rig.RunFor(0.5);
  EXPECT_TRUE(second->calls.empty());
  EXPECT_FALSE(second->button->adWatcher().WaitingOnAd());
}

TEST_F(AdPlacementsTest, ACloseAfterTheScreenWentReachesNoCallback) {
  auto screen = MakeButton("Keep", "rv_keep");
  ASSERT_TRUE(screen->ui->Click());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.manager->State() == game::ads::AppLovinState::AdShowing; }));
  // The button goes while its ad is on screen, so the close arrives when the owner's object is no
  // longer there. The Screen stays alive on purpose: a stray callback would show up in its log.
  rig.driver.world().Destroy(&screen->button->gameObject());
  std::vector<std::string> before = screen->calls;
  Screen* gone = screen.get();
  rig.Frame();
  // Waiting for the close event proves that it really was sent; otherwise the unchanged log could
  // just mean that the ad was still open.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.events->Of<game::core::AppLovinClosedAdEvent>().empty(); }));
  EXPECT_EQ(gone->calls, before);
}

TEST_F(AdPlacementsTest, AGivenUpRequestClosesTheButtonAsNotWatched) {
  // Far more failures than the wait below can use up, so no attempt to display the ad succeeds.
  rig.sdk->units[AdsRig::kRewarded].displayFailures = 1000000;
  auto screen = MakeButton("Shop", "rv_shop");
  ASSERT_TRUE(screen->ui->Click());
  ASSERT_TRUE(rig.RunUntil([&] { return screen->calls.size() == 2; }, 40.0));
  EXPECT_EQ(screen->calls[1], "closed:not");
  EXPECT_FALSE(screen->button->adWatcher().WaitingOnAd());
  ASSERT_FALSE(reporter.sent.empty());
  // Several reports may have been sent by now, so the last one is checked rather than the number
  // of them.
  EXPECT_EQ(reporter.sent.back().action, AdEventAction::FailedToShow);
}

TEST_F(AdPlacementsTest, WithoutInternetOrAdTheButtonIsOffAndRequestsNothing) {
  auto screen = MakeButton("Weapon", "rv_weapon");
  rig.network->reach = sdk::network::Reachability::NotReachable;
  // Taking the network away is not enough: the rewarded rule still permits an ad that is already
  // loaded, so the ad has to go as well.
  rig.sdk->Expire(AdsRig::kRewarded);
  rig.Frame();
  EXPECT_FALSE(screen->ui->interactable);
  EXPECT_FALSE(screen->button->HasInternetConnection());
  // Invoke goes to the listeners directly instead of through Click, so the rewarded button has to
  // check for itself whether a request is possible.
  screen->ui->onClick.Invoke();  // a tap that reaches it anyway
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_TRUE(rig.sdk->units[AdsRig::kRewarded].shows.empty());
  // The owner's choice is kept apart from availability: network and ad both return below, and the
  // button must stay off.
  screen->button->SetInteractable(false);
  rig.network->reach = sdk::network::Reachability::ReachableViaLocalAreaNetwork;
  rig.sdk->units[AdsRig::kRewarded].ready = true;
  rig.Frame();
  EXPECT_FALSE(screen->ui->interactable);  // the owner's wish wins
}

TEST_F(AdPlacementsTest, CreatingAButtonTwiceLogsAndRebuilds) {
  auto screen = MakeButton("Twice", "rv_twice");
  engine::core::LogCapture log;
  std::vector<std::string> calls;
  // The second Create must replace the first one's listener and callbacks. If both listeners
  // stayed, one tap would make two requests; the listener count and the empty first log below
  // check this.
  screen->button->Create([&calls] { calls.push_back("clicked"); }, [&calls](bool) { calls.push_back("closed"); });
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "RV Button 'Twice' (parent: '') already created!"));
  rig.Frame();
  ASSERT_TRUE(screen->ui->Click());
  EXPECT_EQ(screen->ui->onClick.listenerCount(), 1u);
  ASSERT_TRUE(rig.RunUntil([&] { return calls.size() == 2; }));
  EXPECT_TRUE(screen->calls.empty());
}

TEST_F(AdPlacementsTest, TheLevelStartInterstitialFollowsThePacingAndIsReported) {
  game::ads::GameInterstitial::Create(rig.manager);
  save.Data().m_levelCount = 0;
  EXPECT_FALSE(game::ads::GameInterstitial::ShowNowOrNever("inter_level_start"));  // too early: lost
  // A refused interstitial must not be queued and shown later, so time passes before the show list
  // is checked.
  rig.RunFor(0.5);
  EXPECT_TRUE(rig.sdk->units[AdsRig::kInter].shows.empty());
  // Allowed from here on except for the UI's privacy step, which the pacing subclass below skips.
  struct OpenPacing : game::ads::GameAdTimeManager {
    bool IsAllowedToShowInterstitialAd() const override { return true; }
  };
  auto* open = rig.driver.world().CreateGameObject("Open")->AddComponent<OpenPacing>();
  (void)open;
  game::ads::AdTimeManager* saved = game::ads::AdTimeManager::Instance();
  open->Create(1);
  // Create makes the newest pacing the shared instance, and the interstitial's answer below
  // depends on that swap.
  ASSERT_EQ(game::ads::AdTimeManager::Instance(), open);
  EXPECT_TRUE(game::ads::GameInterstitial::ShowNowOrNever("inter_level_start"));
  ASSERT_TRUE(rig.RunUntil([&] { return !reporter.sent.empty(); }));
  EXPECT_EQ(reporter.sent[0].type, AdEventType::Interstitial);
  EXPECT_EQ(reporter.sent[0].action, AdEventAction::Closed);
  EXPECT_EQ(reporter.sent[0].result, AdEventResult::Watched);
  EXPECT_EQ(reporter.sent[0].placement, "inter_level_start");
  (void)saved;
}

TEST_F(AdPlacementsTest, NoInterstitialInTheMiddleOfALevel) {
  struct OpenPacing : game::ads::GameAdTimeManager {
    bool IsAllowedToShowInterstitialAd() const override { return true; }
  };
  // With pacing that permits interstitials, the level state is left as the reason for the refusal
  // below.
  rig.driver.world().CreateGameObject("Open")->AddComponent<OpenPacing>()->Create(1);
  game::ads::GameInterstitial::Create(rig.manager);
  // A game manager past the consent step, so that a level may be played.
  const auto dataDir = std::filesystem::temp_directory_path() / ("hewn-adplace-" + std::to_string(::getpid()));
  engine::platform::Application::SetPersistentDataPath(dataDir);
  sdk::Services immediate = sdk::MakeImmediateServices();
  immediate.cloud->Initialize("production");
  // The stand-ins answer through the main-thread queue.
  rig.driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
  testing_support::ReturningUserGate consent(rig.driver.world(), *immediate.consent, immediate.network.get());
  game::data::GameConfig config;
  game::data::SaveDataManager gameSave;
  engine::scene::GameObject* root = rig.driver.world().CreateGameObject("GameManager");
  // Kept inactive while the references and the RemoteVariables child are added, so the game
  // manager starts up with everything in place when it is activated.
  root->SetActive(false);
  auto* gameManager = root->AddComponent<game::flow::GameManager>();
  gameManager->SetReferences({&config, &immediate, &consent, &gameSave, nullptr, nullptr});
  rig.driver.world().CreateGameObject("RemoteVariables", root)
      ->AddComponent<game::services::GameABTest>()
      ->SetRemoteConfig(immediate.remoteConfig.get());
  root->SetActive(true);
  ASSERT_TRUE(rig.RunUntil([&] { return gameManager->GdprInitialized(); }, 2.0));
  auto* level = rig.driver.world().CreateGameObject("Level")->AddComponent<game::flow::LevelManager>();
  rig.Frame();
  ASSERT_EQ(game::flow::LevelManager::Instance(), level);
  level->ChangeState(game::flow::LevelState::UserInput);
  ASSERT_TRUE(level->IsGameplay());
  EXPECT_FALSE(game::ads::GameInterstitial::ShowNowOrNever("inter_level_start"));
  // The same request succeeds once the level is won, which shows that the refusal came from
  // gameplay and not from the manager or the pacing.
  level->ChangeState(game::flow::LevelState::Win);
  EXPECT_TRUE(game::ads::GameInterstitial::ShowNowOrNever("inter_level_start"));
  // The objects go while the config, services, consent gate and save data they point to, all
  // locals of this test, still exist. The frame lets the destruction finish, then the statics are
  // reset and the shared queue is drained so that no pending work reaches the next test.
  rig.driver.world().Destroy(root);
  rig.driver.world().Destroy(&level->gameObject());
  rig.Frame();
  game::flow::GameManager::ResetStaticsForTests();
  game::flow::LevelManager::ResetForTests();
  engine::task::MainThreadDispatcher::Shared().Drain();
  std::filesystem::remove_all(dataDir);
}

}  // namespace
