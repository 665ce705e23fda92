// The currency counters' choreography on unscaled time: flyers after the addition's delay, the count
// from the first flyers' arrival over m_textUpdateDuration with its ticks, silent count-downs,
// additions in quick succession, additions waiting for a counter on screen, and the vibration rules.
#include <gtest/gtest.h>

#include "game/ui/currency/CurrencyDisplayManager.h"
#include "game/ui/currency/UIFlyerSpawner.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using game::ui::currency::CurrencyDisplayManager;
using game::ui::currency::UIFlyerSpawner;
using hud_test::GameObject;

// Flight time built into the flyer template. The time windows in the tests rest on it: a delay of
// 0.5 s plus a flight of 1 s puts the first arrival at about 1.5 s, between the checks at 1.45 and
// 1.6.
constexpr float kFlight = 1.0f;

// Puts a spawner and a currency manager on one object, with two markers as the ends of the flight.
// Tests change the manager's public fields and advance the clock themselves, so expected values
// follow from delay, flight and counting time.
class CurrencyDisplayTest : public hud_test::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    start = Marker("FlyerStart", {270.0f, 480.0f, 0.0f});
    end = Marker("CoinCounter", {480.0f, 900.0f, 0.0f});
    GameObject* object = driver.world().CreateGameObject("CoinDisplayManager");
    // Kept inactive until the flyer data is filled in, so neither component becomes active with
    // half of its set-up.
    object->SetActive(false);
    spawner = object->AddComponent<UIFlyerSpawner>();
    coins = object->AddComponent<CurrencyDisplayManager>();
    auto& data = coins->m_flyerSpawnerData;
    data.flyerPrefab = "TestFlyer";
    data.SetFlyerTemplate(FlyerTemplate(kFlight));
    data.uiLayer = 1;
    data.startTransform = start;
    data.endTransform = end;
    // Ten bursts within 0.5 s, and the constant curve below gives one flyer a burst, so one
    // addition sends at most ten.
    data.duration = 0.5f;
    data.numSpawnBursts = 10;
    data.spawnCurve = engine::anim::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    object->SetActive(true);
    // The balance starts at 100, which is why adding 100 is announced as a new balance of 200.
    coins->Create(100, &settings);
    coins->SetHaptics(&haptics);
  }

  int Ticks() const { return audio->Count("currency_added_tick"); }
  // Runs until the clock reads `seconds` since the addition made at `since`.
  void RunUntil(double since, double seconds) { RunFor(since + seconds - Now()); }

  GameObject* start = nullptr;
  GameObject* end = nullptr;
  UIFlyerSpawner* spawner = nullptr;
  CurrencyDisplayManager* coins = nullptr;
};

TEST_F(CurrencyDisplayTest, CoinsFlyAfterTheDelayAndTheCountFollowsTheirArrivalWithTicks) {
  const double t0 = Now();
  // The arguments are the new balance, the change and the delay: 100 + 100 = 200, starting after
  // 0.5 s.
  coins->AddCurrencyEvent(200, 100, 0.5f);
  RunUntil(t0, 0.45);
  EXPECT_EQ(spawner->flyersSpawned(), 0) << "no flyer before the delay";
  RunUntil(t0, 0.6);
  EXPECT_GT(spawner->flyersSpawned(), 0) << "flyers leave once the delay is over";
  EXPECT_TRUE(spawner->FlyersActive());

  RunUntil(t0, 1.45);
  EXPECT_EQ(coins->CurrentValue(), 100) << "the count waits for the first flyers to arrive";
  EXPECT_EQ(Ticks(), 0);
  RunUntil(t0, 1.6);
  EXPECT_GT(coins->CurrentValue(), 100);
  // Counting has run for about 0.1 s of its 1 s here, so a steady count from 100 to 200 stands
  // near 110.
  EXPECT_LT(coins->CurrentValue(), 120);
  EXPECT_GE(Ticks(), 1);

  RunUntil(t0, 2.4);
  EXPECT_LT(coins->CurrentValue(), 200) << "the count takes its whole duration";
  RunUntil(t0, 2.6);
  EXPECT_EQ(coins->CurrentValue(), 200);
  EXPECT_EQ(coins->textAnimator().Text(), "200");
  // About one tick each 0.05 s of counting (the tick timer restarts the frame after it elapses).
  const int ticks = Ticks();
  // One second of counting holds 20 intervals of 0.05 s. If each takes four frames at 60 Hz
  // instead of three, 15 ticks remain, so the range covers both.
  EXPECT_GE(ticks, 12);
  EXPECT_LE(ticks, 21);
  EXPECT_EQ(static_cast<int>(haptics.played().size()), ticks) << "each tick vibrates";
  RunFor(1.0);
  EXPECT_EQ(Ticks(), ticks) << "nothing ticks once the count is done";

  // The flyers reached the counter and went; one left per burst.
  EXPECT_FALSE(spawner->FlyersActive());
  // The range tolerates one burst fewer than the ten configured.
  EXPECT_GE(spawner->flyersSpawned(), 9);
  EXPECT_LE(spawner->flyersSpawned(), 10);
}

TEST_F(CurrencyDisplayTest, SpendingCountsDownAfterTheDelayWithoutFlyersOrTicks) {
  const double t0 = Now();
  coins->AddCurrencyEvent(50, -50, 0.3f);
  RunUntil(t0, 0.25);
  EXPECT_EQ(coins->CurrentValue(), 100);
  RunUntil(t0, 0.5);
  EXPECT_LT(coins->CurrentValue(), 100);
  EXPECT_GT(coins->CurrentValue(), 50);
  // Without a flight the count starts at 0.3 s and is over at about 1.3 s; waiting for flyers
  // would push its end to 2.3 s.
  RunUntil(t0, 1.5);
  EXPECT_EQ(coins->CurrentValue(), 50);
  EXPECT_EQ(spawner->flyersSpawned(), 0);
  EXPECT_EQ(Ticks(), 0);
  EXPECT_TRUE(haptics.played().empty());
}

TEST_F(CurrencyDisplayTest, TwoQuickAdditionsFlyBothAndCountOnceToTheLatestBalance) {
  const double t0 = Now();
  coins->AddCurrencyEvent(150, 50, 0.5f);
  // The later addition has the shorter delay, so it overtakes the first: its flyers leave at 0.2
  // s, the others at 0.5 s.
  coins->AddCurrencyEvent(200, 50, 0.2f);
  RunUntil(t0, 0.3);
  EXPECT_GT(spawner->flyersSpawned(), 0) << "the second addition's flyers leave after its own delay";
  EXPECT_EQ(spawner->queuedCount(), 1u) << "the first one's wait runs";
  RunUntil(t0, 0.6);
  EXPECT_EQ(spawner->queuedCount(), 2u) << "both flyer sets are on their way";
  // Taken up in one frame, the newest first: the oldest addition's delay restarted the count last.
  RunUntil(t0, 1.45);
  // The second addition's flyers arrive at about 1.2 s, yet the count still rests. The first
  // addition's delay set the start to 0.5 + 1.0 = 1.5 s.
  EXPECT_EQ(coins->CurrentValue(), 100);
  RunUntil(t0, 1.6);
  // The target is the latest balance, not the 150 of the addition whose delay ended last.
  EXPECT_EQ(coins->TargetValue(), 200);
  EXPECT_GT(coins->CurrentValue(), 100);
  RunUntil(t0, 2.6);
  EXPECT_EQ(coins->CurrentValue(), 200);
}

TEST_F(CurrencyDisplayTest, AdditionsWithoutFlyersCountAfterTheirDelay) {
  coins->m_flyerSpawnEnabled = false;
  const double t0 = Now();
  coins->AddCurrencyEvent(130, 30, 0.4f);
  coins->AddCurrencyEvent(130, 0, 0.0f);  // nothing added: ignored
  RunUntil(t0, 0.35);
  EXPECT_EQ(coins->CurrentValue(), 100);
  // The count starts when the delay ends, so 0.4 s plus 1 s of counting fits in 1.5 s.
  RunUntil(t0, 1.5);
  EXPECT_EQ(coins->CurrentValue(), 130);
  EXPECT_EQ(spawner->flyersSpawned(), 0);
  EXPECT_GT(Ticks(), 0) << "counting up ticks with or without flyers";
}

TEST_F(CurrencyDisplayTest, AdditionsWaitForACounterToFlyToAndAResetDropsThem) {
  coins->m_flyerSpawnerData.endTransform = nullptr;  // no coin counter on screen yet
  coins->AddCurrencyEvent(150, 50, 0.2f);
  // Far longer than the 0.2 s delay, so only the absent end point can be holding the addition
  // back.
  RunFor(3.0);
  EXPECT_EQ(coins->CurrentValue(), 100);
  EXPECT_EQ(coins->pendingEvents().size(), 1u) << "kept, not lost";
  EXPECT_EQ(spawner->flyersSpawned(), 0);

  coins->m_flyerSpawnerData.endTransform = end;
  const double t0 = Now();
  RunUntil(t0, 0.35);
  EXPECT_GT(spawner->flyersSpawned(), 0);
  // Even if the whole delay runs again from here, 0.2 + 1.0 + 1.0 = 2.2 s is enough for the flight
  // and the count.
  RunUntil(t0, 2.4);
  EXPECT_EQ(coins->CurrentValue(), 150);

  coins->m_flyerSpawnerData.endTransform = nullptr;
  coins->AddCurrencyEvent(170, 20, 0.0f);
  // The addition has no delay and is held only by the absent end point. The reset must empty the
  // list as well, or restoring the end point below would send the flyers off.
  coins->ResetCurrencyValue(400);
  EXPECT_TRUE(coins->pendingEvents().empty());
  coins->m_flyerSpawnerData.endTransform = end;
  RunFor(2.5);
  EXPECT_EQ(coins->CurrentValue(), 400) << "the dropped addition never counts";
}

TEST_F(CurrencyDisplayTest, WithoutAFlyerSpawnerAdditionsStillCount) {
  // Flyers remain enabled here, so the manager has to fall back to a plain count rather than keep
  // the addition waiting.
  coins->m_flyerSpawner = nullptr;
  const double t0 = Now();
  coins->AddCurrencyEvent(160, 60, 0.2f);
  RunUntil(t0, 2.5);
  EXPECT_EQ(coins->CurrentValue(), 160);
  EXPECT_TRUE(coins->pendingEvents().empty());
  EXPECT_EQ(spawner->flyersSpawned(), 0);
}

TEST_F(CurrencyDisplayTest, TicksVibrateOnlyWhenBothSwitchesAllowIt) {
  struct Case {
    const char* name;
    bool settingsVibration;
    bool managerVibration;
    bool pulses;
  };
  const Case cases[] = {
      {"both on", true, true, true},
      {"switched off in the settings", false, true, false},
      {"switched off on the counter", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.vibration = c.settingsVibration;
    coins->m_vibrationEnabled = c.managerVibration;
    coins->m_flyerSpawnEnabled = false;
    coins->ResetCurrencyValue(0);
    // Sounds are cleared for each case while the pulses keep adding up, hence the separate
    // `before` for the pulses.
    audio->played.clear();
    const size_t before = haptics.played().size();
    coins->AddCurrencyEvent(10, 10, 0.0f);
    RunFor(1.5);
    EXPECT_GT(Ticks(), 0);
    const size_t pulses = haptics.played().size() - before;
    // The tick sounds are expected in every case; only the pulses depend on the switches.
    EXPECT_EQ(pulses, c.pulses ? static_cast<size_t>(Ticks()) : 0u);
    if (pulses > 0) {
      EXPECT_EQ(haptics.played().back(), coins->m_vibrationCurrencyAdded);
    }
  }
}

TEST_F(CurrencyDisplayTest, SlowMotionStretchesNothing) {
  // On scaled time the 0.5 s delay would last 2.5 s, and no flyer would have left at 0.6 s.
  engine::time::Time::SetTimeScale(0.2f);
  const double t0 = Now();
  coins->AddCurrencyEvent(200, 100, 0.5f);
  RunUntil(t0, 0.6);
  EXPECT_GT(spawner->flyersSpawned(), 0);
  RunUntil(t0, 2.6);
  EXPECT_EQ(coins->CurrentValue(), 200);
  EXPECT_FALSE(spawner->FlyersActive());
}

}  // namespace
