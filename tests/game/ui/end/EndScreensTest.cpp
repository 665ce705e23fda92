// The win, bonus-win and lose windows built from their shipped templates on a started UI manager:
// the win window's bar and offers, the bonus needle's payout, retry and skip, and each window acting
// once however it is hammered.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/platform/Application.h"
#include "game/core/events/LevelEvents.h"
#include "game/ui/UIPrefabsConfig.h"
#include "game/ui/screens/end/BonusWinWindow.h"
#include "game/ui/screens/end/LoseWindow.h"
#include "game/ui/screens/end/WinWindow.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using game::ui::UILayer;
using game::ui::UILifeTime;
using game::ui::screens::end::BonusWinWindow;
using game::ui::screens::end::LoseWindow;
using game::ui::screens::end::WinWindow;

// Counts the events the windows hand back to the game flow.
class FlowEvents final : public game::core::IEventListener {
 public:
  // Registers for both events on construction and unregisters on destruction, so the event manager
  // never holds a listener that is gone. The fixture resets this object before the base is torn
  // down.
  FlowEvents() {
    game::core::EventManager::AddListener(this, game::core::WinScreenContinueEvent::ID);
    game::core::EventManager::AddListener(this, game::core::LoseScreenRetryEvent::ID);
  }
  ~FlowEvents() override {
    game::core::EventManager::RemoveListener(this, game::core::WinScreenContinueEvent::ID);
    game::core::EventManager::RemoveListener(this, game::core::LoseScreenRetryEvent::ID);
  }
  // The counters go up when the bus is processed, not when a window sends its event, so tests have
  // to run Frames before reading them.
  void OnEvent(const game::core::EventPtr& event) override {
    if (event->id == game::core::WinScreenContinueEvent::ID) ++continues;
    if (event->id == game::core::LoseScreenRetryEvent::ID) ++retries;
  }
  int continues = 0, retries = 0;
};

// Starts a UI manager with the shipped prefabs, a level holding a known number of coins and a save
// in a folder of its own. Tests open a window, press its buttons and run Frames, then compare the
// saved coins and the events in flow.
class EndScreensTest : public hud_test::HudFixture {
 protected:
  static constexpr int kLevelCoins = 10;

  // Tells the HUD fixture not to start the UI, because SetUp here creates the manager and loads
  // its prefabs itself.
  EndScreensTest() { startUiHere_ = false; }

  void SetUp() override {
    HudFixture::SetUp();
    std::random_device rd;
    // The random suffix keeps test runs that share the temporary directory from reading each
    // other's saves. The path is set before the save is loaded, so each test begins without
    // earlier coins.
    folder_ = std::filesystem::temp_directory_path() / ("hewn_end_test_" + std::to_string(rd()));
    engine::platform::Application::SetPersistentDataPath(folder_);
    ui = game::ui::UIManager::CreateCanvas(driver.world(), nullptr);
    engine::content::ContentErrors problems;
    game::ui::UIPrefabsConfig prefabs;
    store->LoadRecord("config/UIPrefabsConfig.json", prefabs, problems);
    ASSERT_TRUE(problems.empty()) << engine::content::JoinErrors(problems);
    // The prefabs go in before Init, and the Open helpers below take their windows from this same
    // set.
    ui->SetPrefabs(game::ui::UIPrefabs::Load(prefabs, *store));
    ui->Init(6, 3, 9);
    levelObject_ = driver.world().CreateGameObject("Level");
    level = levelObject_->AddComponent<game::flow::LevelManager>();
    flow = std::make_unique<FlowEvents>();
    save.Load();
    RunFor(0.1);
    level->CollectedCoins = kLevelCoins;  // after the level's start, which adds the coins of a win
  }
  void TearDown() override {
    // The listener leaves the event manager before the base fixture is torn down. The folder goes
    // last, and the error code keeps a failed removal from throwing out of TearDown.
    flow.reset();
    HudFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Frames, with the bus drained as the game manager would.
  void Frames(double seconds) {
    // The tiny amount taken off the end absorbs rounding in the summed frame times, which could
    // otherwise cost one frame too many.
    const double end = Now() + seconds - 1e-9;
    while (Now() < end) {
      driver.Frame();
      // Without this the windows' events would stay queued and flow would count nothing.
      game::core::EventManager::Process(1.0f);
    }
  }
  template <class W>
  W* Open(const game::ui::UIPrefab& prefab) {
    // The cast gives null when the prefab holds another kind of window. That is recorded as a
    // failure, and the null is returned for the caller to deal with.
    auto* window = dynamic_cast<W*>(ui->ActivateUniqueUIElement(prefab, UILifeTime::Permanent, false, UILayer::Default));
    EXPECT_NE(window, nullptr);
    if (window) window->SetSaveData(&save);
    return window;
  }
  WinWindow* OpenWin(int skinIndex, float progress, float prevProgress) {
    WinWindow* win = Open<WinWindow>(ui->prefabs().WinWindow);
    // Create takes the new progress before the old one, whereas BarCase lists the old one first,
    // so keep an eye on the order when adding calls.
    if (win) win->Create(skinIndex, progress, prevProgress);
    return win;
  }
  BonusWinWindow* OpenBonus() { return Open<BonusWinWindow>(ui->prefabs().BonusWinWindow); }
  LoseWindow* OpenLose() {
    // Opened without the save, unlike the two win windows, which need it to pay out coins.
    return dynamic_cast<LoseWindow*>(
        ui->ActivateUniqueUIElement(ui->prefabs().LoseWindow, UILifeTime::Permanent, false, UILayer::Default));
  }
  // Looks at the whole hierarchy, so a widget under a hidden parent counts as hidden. A null
  // pointer counts as hidden too.
  static bool Shown(const engine::scene::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static bool Shown(const engine::scene::GameObject* o) { return o && o->activeInHierarchy(); }
  // A window whose close animation is still running already counts as closed, even though it is
  // still active.
  static bool IsOpen(const game::ui::UIElement* w) { return w && w->gameObject().activeInHierarchy() && !w->IsClosing; }

  std::filesystem::path folder_;
  engine::scene::GameObject* levelObject_ = nullptr;
  game::flow::LevelManager* level = nullptr;
  game::data::SaveDataManager save;
  std::unique_ptr<FlowEvents> flow;
};

// --- the win window's bar and offers ---

struct BarCase {
  const char* name;
  // -1 stands for no skin left to work towards, which hides the bar and its offers.
  int skinIndex;
  float prev, progress;
  // Whether each part is visible in the final view: the bar, then the next, instant skin and claim
  // buttons, and the late decline button.
  bool bar, next, instant, claim, noThanks;
  float fill, remaining;  // the bar's two images at the end
};

class WinBarTest : public EndScreensTest, public ::testing::WithParamInterface<BarCase> {};

// Follows one window over time: the start value, the middle of the bar's run, the view it ends in,
// and the decline button that comes later.
TEST_P(WinBarTest, EndsInTheViewItsProgressCallsFor) {
  const BarCase& c = GetParam();
  WinWindow* win = OpenWin(c.skinIndex, c.progress, c.prev);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(Shown(win->progressBarRoot.Get()), c.bar);
  EXPECT_EQ(win->rewardedCoinsLabel->text, "10");
  EXPECT_NEAR(win->PercentageAnimator().CurrentValue(), c.prev * 100.0, 0.5) << "runs from the old value";
  // The bar's run has to end between 0.5 s and 1.5 s. The two waits check it on either side of
  // that end.
  Frames(0.5);
  EXPECT_FALSE(win->ProgressAnimationDone());
  EXPECT_FALSE(Shown(win->nextButton.Get())) << "nothing to press while the bar runs";
  Frames(1.0);
  ASSERT_TRUE(win->ProgressAnimationDone());
  EXPECT_EQ(Shown(win->nextButton.Get()), c.next);
  EXPECT_EQ(Shown(win->instantSkinButton.Get()), c.instant);
  EXPECT_EQ(Shown(win->claimButton.Get()), c.claim);
  EXPECT_EQ(Shown(win->newSkinHeader.Get()), c.claim);
  EXPECT_NEAR(win->PercentageAnimator().CurrentValue(), c.progress * 100.0, 0.5);
  // The label cuts the decimals off and does not round, so 39.9 reads 39%. Building the expected
  // text from the animator's own value avoids a mismatch from float error.
  EXPECT_EQ(win->percentageLabel->text, std::to_string(static_cast<int>(win->PercentageAnimator().CurrentValue())) + "%");
  ASSERT_EQ(win->progressImages.size(), 2u);
  // The two images always add up to a full bar. At a progress of 0.4 the first is filled to 0.4
  // and the reversed one to 0.6.
  EXPECT_NEAR(win->progressImages[0]->fillAmount, c.fill, 1e-3);
  EXPECT_NEAR(win->progressImages[1]->fillAmount, c.remaining, 1e-3) << "the reversed image shows what is left";
  EXPECT_FLOAT_EQ(save.Data().m_skinProgress, c.progress);
  // The decline fades in three seconds later, over 0.3 s.
  EXPECT_FALSE(win->noThanksButton->IsShowed());
  // 3.4 s covers the 3 s delay and the 0.3 s fade with 0.1 s to spare.
  Frames(3.4);
  EXPECT_EQ(win->noThanksButton->IsShowed(), c.noThanks);
  // Without an offer the label must still be fully transparent, which catches a decline that fades
  // in where there is nothing to decline.
  EXPECT_NEAR(win->noThanksButton->label->color.a, c.noThanks ? 1.0f : 0.0f, 1e-3);
}

// A progress of 0.4 brings the instant offer and 1.0 the claim, and both come with a decline
// button. At 0.2 there is just the next button. With no skin left, even 1.0 leads to the plain
// next button and no bar.
INSTANTIATE_TEST_SUITE_P(
    Progress, WinBarTest,
    ::testing::Values(BarCase{"SomeWayAlong", 3, 0.0f, 0.2f, true, true, false, false, false, 0.2f, 0.8f},
                      BarCase{"TheInstantMark", 3, 0.2f, 0.4f, true, false, true, false, true, 0.4f, 0.6f},
                      BarCase{"FullProgress", 3, 0.8f, 1.0f, true, false, false, true, true, 1.0f, 0.0f},
                      BarCase{"NoSkinLeft", -1, 0.8f, 1.0f, false, true, false, false, false, 1.0f, 0.0f},
                      BarCase{"OutOfRangeIsClamped", 3, -0.5f, 1.5f, true, true, false, false, false, 1.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndScreensTest, DecliningTheFullProgressOfferPaysTheCoinsAndGoesOnWithoutTheSkin) {
  WinWindow* win = OpenWin(3, 1.0f, 0.8f);
  // Long enough for the bar's run, the 3 s delay and the decline's fade.
  Frames(5.0);
  ASSERT_TRUE(win->noThanksButton->IsShowed());
  ASSERT_TRUE(win->noThanksButton->button->Click());
  Frames(0.1);
  EXPECT_EQ(save.Data().m_coins, kLevelCoins);
  EXPECT_EQ(flow->continues, 1);
  EXPECT_FALSE(IsOpen(win));
}

TEST_F(EndScreensTest, AWatchedAdShowsTheClaimedViewAndACancelledOneLetsThePlayerChooseAgain) {
  WinWindow* win = OpenWin(3, 1.0f, 0.8f);
  Frames(1.5);
  // Asking for the ad switches the other buttons off, so the player cannot leave while it is
  // showing. The result of the ad decides what comes back.
  win->OnRvClickedListener();
  EXPECT_FALSE(win->nextButton->interactable);
  EXPECT_FALSE(win->noThanksButton->button->interactable);
  win->OnRVClosed(false);
  EXPECT_TRUE(win->noThanksButton->button->interactable) << "a cancelled ad leaves the screen usable";
  EXPECT_TRUE(Shown(win->claimButton.Get()));
  // The second attempt shows that a cancelled ad left nothing behind that would block a later,
  // watched one.
  win->OnRvClickedListener();
  win->OnRVClosed(true);
  EXPECT_TRUE(Shown(win->claimedHeader.Get()));
  EXPECT_TRUE(Shown(win->nextButton.Get()));
  EXPECT_TRUE(win->nextButton->interactable);
  EXPECT_FALSE(Shown(win->claimButton.Get()));
}

// --- the bonus needle ---

struct NeedleCase {
  const char* name;
  // Position along the swing, from 0 at the left end to 1 at the right.
  float t;
  // The coins the label has to show, which are also the coins a watched ad pays.
  int label;
};

class BonusNeedleTest : public EndScreensTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(BonusNeedleTest, TheMultiplierIsSmallestAtTheEndsAndLargestAtTheCentre) {
  BonusWinWindow* bonus = OpenBonus();
  ASSERT_NE(bonus, nullptr);
  // Fixed here so the expected amounts do not depend on the multipliers set in the template.
  bonus->coinMultiplierMin = 1.0f;
  bonus->coinMultiplierMax = 3.0f;
  bonus->OnRVClicked();  // stops the needle where the test puts it
  bonus->SetNeedlePosition(GetParam().t);
  Frames(0.05);
  EXPECT_EQ(bonus->bonusCoinsLabel->text, std::to_string(GetParam().label));
  bonus->OnRVClosed(true);
  // The coins are paid as soon as the ad is reported as watched, so the continue button below must
  // not pay them or the level's coins again.
  EXPECT_EQ(save.Data().m_coins, GetParam().label) << "a watched ad pays the shown amount";
  ASSERT_TRUE(bonus->noThanksButton->Click());
  Frames(0.1);
  EXPECT_EQ(save.Data().m_coins, GetParam().label) << "and nothing more on continue";
  EXPECT_EQ(flow->continues, 1);
  EXPECT_EQ(bonus->noThanksLabel->text, "Continue");
}

// The amount is the level's 10 coins plus 10 times the multiplier. The multiplier is 1 at both
// ends, 2 a quarter of the way along and 3 in the centre, which gives 20, 30 and 40.
INSTANTIATE_TEST_SUITE_P(Swing, BonusNeedleTest,
                         ::testing::Values(NeedleCase{"LeftEnd", 0.0f, 20}, NeedleCase{"Quarter", 0.25f, 30},
                                           NeedleCase{"Centre", 0.5f, 40}, NeedleCase{"RightEnd", 1.0f, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndScreensTest, TheNeedleSwingsBetweenItsEndsOnRealTime) {
  BonusWinWindow* bonus = OpenBonus();
  // At speed 1 one pass takes a second. After 0.5 s the needle is at 0.5, and after 1.25 s it has
  // reached 1 and come back to 0.75.
  bonus->barometerSpeed = 1.0f;
  // On scaled time the needle would have covered just 0.1 at the first check.
  engine::time::Time::SetTimeScale(0.2f);  // slow motion does not slow the needle
  Frames(0.5);
  EXPECT_NEAR(bonus->NeedlePosition(), 0.5f, 0.05f);
  Frames(0.75);
  EXPECT_NEAR(bonus->NeedlePosition(), 0.75f, 0.05f) << "turned at the right end";
  // This is a quaternion component and not an angle, so its sign is all that is tested.
  const float z = bonus->barometerRoot->transform().localRotation().z;
  EXPECT_GT(z, 0.0f) << "right of the centre";
  bonus->OnRVClicked();
  bonus->OnRVClosed(false);
  const float stopped = bonus->NeedlePosition();
  Frames(0.3);
  EXPECT_EQ(bonus->NeedlePosition(), stopped) << "stays stopped after a cancelled ad";
  EXPECT_TRUE(bonus->noThanksButton->interactable);
}

TEST_F(EndScreensTest, NoThanksOnTheBonusWindowPaysTheLevelsCoinsOnceAndLeavesAfterItsPause) {
  BonusWinWindow* bonus = OpenBonus();
  ASSERT_TRUE(bonus->noThanksButton->Click());
  bonus->OnClickedContinue();  // again during the pause
  // The back key is reported as handled although the window is already leaving, so the press does
  // not pass on to something else.
  EXPECT_TRUE(bonus->HandleBack());
  EXPECT_EQ(save.Data().m_coins, kLevelCoins);
  // Halfway through the pause nothing may have been sent. The next wait brings the total to one
  // and a half pauses, safely past the end.
  Frames(bonus->delayContinue * 0.5);
  EXPECT_EQ(flow->continues, 0);
  Frames(bonus->delayContinue);
  EXPECT_EQ(flow->continues, 1);
  EXPECT_EQ(save.Data().m_coins, kLevelCoins);
  EXPECT_FALSE(IsOpen(bonus));
}

// --- the lose window ---

TEST_F(EndScreensTest, RetryAndTheBackKeyPlayTheLevelAgain) {
  // The first round uses the button and the second the back key. Opening the window again in
  // between also shows that its guard against repeats is reset.
  for (int round = 0; round < 2; ++round) {
    LoseWindow* lose = OpenLose();
    ASSERT_NE(lose, nullptr);
    Frames(0.4);
    if (round == 0) {
      ASSERT_TRUE(lose->retryButton->Click());
    } else {
      EXPECT_TRUE(lose->HandleBack());
    }
    Frames(0.5);
    EXPECT_EQ(flow->retries, round + 1);
    EXPECT_FALSE(IsOpen(lose));
  }
}

TEST_F(EndScreensTest, AWatchedSkipWinsTheLevelAndACancelledOneKeepsTheWindow) {
  // The level starts out lost, so the change to Win below can be credited to the watched ad.
  level->ChangeState(game::flow::LevelState::Lost);
  LoseWindow* lose = OpenLose();
  Frames(0.4);
  lose->SetButtonsInteractable(false);  // as the skip button's tap does
  lose->OnRVClosed(false);
  EXPECT_TRUE(lose->retryButton->interactable);
  EXPECT_TRUE(IsOpen(lose));
  lose->OnRVClosed(true);
  EXPECT_EQ(level->State(), game::flow::LevelState::Win);
  EXPECT_FALSE(IsOpen(lose));
  // The back key is still reported as handled on the closing window, but it must not add a retry
  // to the level that was just won.
  EXPECT_TRUE(lose->HandleBack());
  Frames(0.5);
  EXPECT_EQ(flow->retries, 0) << "a skipped level is not retried as well";
}

// --- each window acts once ---

enum class Hammer { TwoClicksInOneFrame, ClickDuringTheClose, BackPlusClick };

// Runs the same window tests with three ways of pressing twice. HitTwice performs both presses and
// then lets the close and its events finish, so the tests can check their totals straight away.
class HammerTest : public EndScreensTest, public ::testing::WithParamInterface<Hammer> {
 protected:
  void HitTwice(engine::ui::Button& button, game::ui::UIElement& window) {
    switch (GetParam()) {
      case Hammer::TwoClicksInOneFrame:
        button.Click();
        button.Click();
        break;
      case Hammer::ClickDuringTheClose:
        button.Click();
        // This assertion leaves HitTwice alone, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(window.IsClosing) << "the close animation runs";
        Frames(0.05);
        // Invoking the event directly skips the interactable check that Click makes, so the second
        // press reaches the window's handler and the window itself has to turn it down.
        button.onClick.Invoke();
        break;
      case Hammer::BackPlusClick:
        window.HandleBack();
        button.onClick.Invoke();
        break;
    }
    Frames(0.6);
  }
};

TEST_P(HammerTest, TheWinWindowPaysAndContinuesOnce) {
  WinWindow* win = OpenWin(3, 0.2f, 0.0f);
  Frames(1.5);
  ASSERT_TRUE(Shown(win->nextButton.Get()));
  HitTwice(*win->nextButton, *win);
  EXPECT_EQ(save.Data().m_coins, kLevelCoins);
  EXPECT_EQ(flow->continues, 1);
}

TEST_P(HammerTest, TheBonusWindowPaysAndContinuesOnceAfterAWatchedAd) {
  BonusWinWindow* bonus = OpenBonus();
  bonus->OnRVClicked();
  bonus->SetNeedlePosition(0.0f);
  bonus->OnRVClosed(true);
  // Read after the ad has paid, so the test holds for whatever multipliers the template has. The
  // two presses that follow must leave the sum unchanged.
  const int64_t paid = save.Data().m_coins;
  HitTwice(*bonus->noThanksButton, *bonus);
  EXPECT_EQ(save.Data().m_coins, paid);
  EXPECT_EQ(flow->continues, 1);
}

TEST_P(HammerTest, TheLoseWindowRetriesOnce) {
  LoseWindow* lose = OpenLose();
  Frames(0.4);
  HitTwice(*lose->retryButton, *lose);
  EXPECT_EQ(flow->retries, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, HammerTest,
                         ::testing::Values(Hammer::TwoClicksInOneFrame, Hammer::ClickDuringTheClose,
                                           Hammer::BackPlusClick));

// Guards against a window that remembers having acted. Each round has to continue once and pay the
// level's 10 coins again, which makes 20 in the end.
TEST_F(EndScreensTest, ReopenedWindowsActAgain) {
  for (int round = 1; round <= 2; ++round) {
    WinWindow* win = OpenWin(-1, 0.0f, 0.0f);
    Frames(1.5);
    ASSERT_TRUE(win->nextButton->Click());
    Frames(0.6);
    EXPECT_EQ(flow->continues, round);
  }
  EXPECT_EQ(save.Data().m_coins, 2 * kLevelCoins);
}

}  // namespace
