// The in-game HUD while a level is played: the progress bar from the player's path progress, the key
// counter that pops up and hides, the keys it counts, coins that fly to its counter and count up, the
// restart button, the dropped-coin sound, and the hit-combo marker that closes itself.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/DroppedObject.h"
#include "game/player/SplineMovement.h"
#include "game/ui/currency/UIFlyerSpawner.h"
#include "game/ui/currency/UIKeyDisplay.h"
#include "game/ui/currency/UIMoveToTarget.h"
#include "game/ui/screens/UIHitFeedback.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "tests/game/ui/hud/HudGameSupport.h"

namespace {

using game::ui::currency::UIMoveToTarget;
using game::ui::screens::GameWindowConfig;
using hud_test::GameObject;

// Begins each test with the level already started and the HUD open, by tapping through the lobby
// as a player does.
class GameWindowTest : public hud_test::HudGameFixture {
 protected:
  void SetUp() override {
    HudGameFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only. Without this check the
    // set-up would go on with a lobby or level that may be null.
    if (HasFatalFailure()) return;
    StartByButton();
    ASSERT_TRUE(Open(Hud()));
  }
  float Fill() const { return Hud()->levelProgressBar->fillImage->fillAmount; }
  float PathProgress() const { return manager->Player()->splineMovement->Progress(); }
  // The cast is unchecked, so the services made by the base fixture must hold a RecordingHaptics.
  const std::vector<sdk::haptics::HapticType>& Pulses() const {
    return static_cast<sdk::haptics::RecordingHaptics&>(*services.haptics).played();
  }
};

TEST_F(GameWindowTest, TheProgressBarFollowsThePlayerAlongThePath) {
  ASSERT_NE(manager->Player(), nullptr);
  EXPECT_LT(Fill(), 0.05f);
  float last = Fill();
  for (int step = 0; step < 4; ++step) {
    RunFor(1.0);
    // A tolerance of 0.01 is 0.6 m on the 60 m path.
    EXPECT_NEAR(Fill(), PathProgress(), 0.01f);
    // The strict comparison needs the player to be still riding after each of the four seconds; at
    // the end of the path the bar would stop rising.
    EXPECT_GT(Fill(), last) << "it rises as the player rides";
    last = Fill();
  }
  // Once the player has reached the end the level is won; the bar stands full.
  RunFor(15.0);
  EXPECT_GT(manager->Player()->splineMovement->Progress(), 0.99f);
}

TEST_F(GameWindowTest, TheKeyCounterShowsUntilItsTimeAfterTheLastKey) {
  GameWindowConfig hud;
  // With keys at 0 s and 1 s, the counter is due to close at 3 s, between the checks at 2.9 and
  // 3.1. Timed from the first key alone, it would be gone at 2 s.
  hud.disableKeyDisplayDuration = 2.0f;
  Hud()->SetGameWindowConfig(hud);
  EXPECT_FALSE(Hud()->IsKeyDisplayShown()) << "hidden until a key is picked up";
  const double t0 = Now();
  // The event is raised directly, so the level needs no key object.
  game::pickups::Collectable::OnKeyCollected().Invoke();
  RunFor(1.0);
  EXPECT_TRUE(Hud()->IsKeyDisplayShown());
  game::pickups::Collectable::OnKeyCollected().Invoke();
  // Subtracting the present time keeps the check at 2.9 s after t0, whatever the earlier runs
  // overshot by part of a frame.
  RunFor(t0 + 2.9 - Now());
  EXPECT_TRUE(Hud()->IsKeyDisplayShown()) << "two seconds after the second key, not the first";
  RunFor(t0 + 3.1 - Now());
  EXPECT_FALSE(Hud()->IsKeyDisplayShown());
}

TEST_F(GameWindowTest, TheKeySlotsCountSavedKeysAndThoseCollectedInPlay) {
  keys->ResetCurrencyValue(1);
  Level()->CollectedKeys = 1;
  EXPECT_EQ(game::ui::currency::UIKeyDisplay::KeysToShow(), 2);
  keys->ResetCurrencyValue(3);
  Level()->CollectedKeys = 2;
  // The sum is 3 + 2 = 5, although the display has three slots: the number itself is not capped.
  EXPECT_EQ(game::ui::currency::UIKeyDisplay::KeysToShow(), 5);

  keys->ResetCurrencyValue(1);
  Level()->CollectedKeys = 1;
  // Picking up a key brings the display up. With one saved and one collected key, the first two of
  // the three slots light up.
  game::pickups::Collectable::OnKeyCollected().Invoke();
  RunFor(0.1);
  auto* display = Hud()->keyDisplay.Get();
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->m_keyObjs.size(), 3u);
  EXPECT_TRUE(display->m_keyObjs[0]->activeSelf());
  EXPECT_TRUE(display->m_keyObjs[1]->activeSelf());
  EXPECT_FALSE(display->m_keyObjs[2]->activeSelf());

  // Out of play only the saved ones count.
  Level()->ForceCompleteLevelWin();
  // The level still holds its collected key, but after the win it is left out, so 1 is shown and
  // not 2.
  EXPECT_EQ(game::ui::currency::UIKeyDisplay::KeysToShow(), 1);
}

TEST_F(GameWindowTest, CoinsCollectedInPlayFlyToTheHudCounterAndCountUp) {
  auto* spawner = coins->m_flyerSpawner.Get();
  ASSERT_NE(spawner, nullptr);
  // The test never sets this end point itself; it must have been connected by the time the HUD is
  // open.
  EXPECT_EQ(coins->m_flyerSpawnerData.endTransform.Get(), Hud()->coinDisplay->m_flyerEndPoint.Get())
      << "the counter on screen is where coins go";
  EXPECT_EQ(Hud()->coinDisplay->m_textCoins->text, "0");
  Level()->AddCoinsDuringLevel(25, 0.3f);
  const double t0 = Now();
  RunFor(0.6);
  // Stops the test if nothing was spawned, since the loop below would then check nothing.
  ASSERT_GT(spawner->flyersSpawned(), 0);
  for (auto* flyer : driver.world().FindObjectsOfType<UIMoveToTarget>()) {
    EXPECT_EQ(flyer->target(), Hud()->coinDisplay->m_flyerEndPoint.Get());
    EXPECT_EQ(flyer->Layer, game::ui::UILayer::ComboHitFeedback) << "above the HUD, below the popups";
  }
  EXPECT_EQ(ui->PopupWindowCount(), 0) << "flyers are no popups: they never block the start by drag";
  RunFor(t0 + 1.0 - Now());
  // The coins were added with a delay of 0.3 s, so at 1 s the flyers are still on their way.
  EXPECT_EQ(Hud()->coinDisplay->m_textCoins->text, "0") << "the count waits for the flyers";
  RunFor(t0 + 2.4 - Now());
  EXPECT_EQ(Hud()->coinDisplay->m_textCoins->text, "25");
  EXPECT_GT(audio->Count("currency_added_tick"), 0);
  EXPECT_EQ(save.Data().m_coins, 25);
}

TEST_F(GameWindowTest, TheRestartButtonReportsTheLevelAndPlaysItAgainWithoutItsCoins) {
  std::vector<int> reported;
  // The reporter is static and the lambda refers to a local vector, so it has to be cleared before
  // the test returns.
  game::ui::screens::GameWindow::SetLevelRestartReporter([&](int levelIndex) { reported.push_back(levelIndex); });
  Level()->AddCoinsDuringLevel(7, 0.0f);
  RunFor(0.5);
  ASSERT_EQ(save.Data().m_coins, 7);
  // Kept only to compare addresses; the restart destroys this level, so the pointer must not be
  // followed afterwards.
  game::flow::LevelManager* before = Level();
  Tap(Hud()->restartButton->gameObject());
  RunFor(0.5);
  game::ui::screens::GameWindow::SetLevelRestartReporter(nullptr);
  // One entry shows that a single tap reports once, with the index of the first level.
  EXPECT_EQ(reported, std::vector<int>{0});
  EXPECT_NE(Level(), before) << "the level was loaded again";
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->State(), game::flow::LevelState::WaitingToStart);
  EXPECT_EQ(save.Data().m_coins, 0) << "the coins of the attempt are taken back";
  EXPECT_TRUE(Open(Lobby()));
  EXPECT_FALSE(Open(Hud()));
}

TEST_F(GameWindowTest, ATapOnTheLevelIsAThrowAndATapOnRestartIsNot) {
  int throws = 0;
  Hud()->throwKnifeButton->onClick.AddListener([&] { ++throws; });
  const glm::vec2 screen = engine::ui::Canvas::screenSize();
  // Spread over the screen, so a throw area that covered only the middle would miss taps.
  for (const glm::vec2 at :
       {screen * 0.5f, glm::vec2(screen.x * 0.2f, screen.y * 0.3f), glm::vec2(screen.x * 0.8f, screen.y * 0.6f)}) {
    finger.position = at;
    // The press and the release each get a few frames; changing both within one frame would leave
    // no press to be seen.
    finger.down = true;
    RunFor(0.05);
    finger.down = false;
    RunFor(0.05);
  }
  EXPECT_EQ(throws, 3) << "the whole level behind the HUD throws";
  std::vector<int> restarts;
  game::ui::screens::GameWindow::SetLevelRestartReporter([&](int levelIndex) { restarts.push_back(levelIndex); });
  Tap(Hud()->restartButton->gameObject());
  game::ui::screens::GameWindow::SetLevelRestartReporter(nullptr);
  EXPECT_EQ(throws, 3) << "the restart button covers the throw area";
  EXPECT_EQ(restarts.size(), 1u);
}

TEST_F(GameWindowTest, ADroppedCoinReachingThePlayerSoundsAndVibrates) {
  const size_t before = Pulses().size();
  game::pickups::DroppedObject::OnDropCollected().Invoke();
  EXPECT_EQ(audio->Count("drop_collect"), 1);
  // Asserted first, because back() on an empty list is undefined.
  ASSERT_EQ(Pulses().size(), before + 1);
  EXPECT_EQ(Pulses().back(), config.m_vibrationDropCollected);
  // Also heard between levels, while the HUD is closed.
  ui->DeactivateUIElement(Hud());
  RunFor(0.1);
  game::pickups::DroppedObject::OnDropCollected().Invoke();
  EXPECT_EQ(audio->Count("drop_collect"), 2);
}

TEST_F(GameWindowTest, AHudThatIsGoneIsNoLongerCalledByPickUps) {
  game::pickups::Collectable::OnKeyCollected().Invoke();
  GameObject* hud = &Hud()->gameObject();
  driver.world().Destroy(hud);
  // Lets the destruction take effect before the events are raised again.
  RunFor(0.1);
  // Under the sanitiser a call into the destroyed window would stop the test here.
  game::pickups::Collectable::OnKeyCollected().Invoke();
  game::pickups::DroppedObject::OnDropCollected().Invoke();
  // The HUD is what plays this sound, so silence shows that its subscription went with it.
  EXPECT_EQ(audio->Count("drop_collect"), 0);
}

TEST_F(GameWindowTest, AHitComboMarkerClosesItselfAfterItsRealTime) {
  // The prefab comes from a factory, so the marker needs no content file, and its closing time is
  // set before the UI manager receives it.
  auto marker =
      game::ui::UIPrefab::FromFactory("ComboFeedback_Test", [](engine::scene::World& world, GameObject* parent) {
        GameObject* object = world.CreateGameObject("ComboFeedback_Test", parent);
        object->AddComponent<engine::ui::RectTransform>();
        object->AddComponent<game::ui::screens::UIHitFeedback>()->m_closeAfter = 1.0f;
        return object;
      });
  // At a quarter of the speed, a timer on game time would need 4 s of real time; the checks at 0.9
  // s and 1.1 s expect closing after 1 s.
  engine::time::Time::SetTimeScale(0.25f);  // a combo slows the game down
  game::ui::UIElement* element =
      ui->AddUIElement(marker, game::ui::UILifeTime::Permanent, false, game::ui::UILayer::ComboHitFeedback);
  ASSERT_NE(element, nullptr);
  // A Ref turns false once its object is destroyed, so it can be tested afterwards where a plain
  // pointer could not.
  engine::scene::Ref<GameObject> object(&element->gameObject());
  RunFor(0.9);
  EXPECT_TRUE(object);
  EXPECT_NE(ui->GetUIElement("ComboFeedback_Test"), nullptr);
  RunFor(0.2);
  EXPECT_FALSE(object) << "removed and destroyed through the UI manager";
  EXPECT_EQ(ui->GetUIElement("ComboFeedback_Test"), nullptr);
}

TEST_F(GameWindowTest, TheGameManagerHandsEachCurrencyToItsOwnCounter) {
  save.AddKeys(2, 0.0f);
  save.AddCoins(40, 0.0f);
  RunFor(0.2);
  EXPECT_EQ(keys->TargetValue(), 2);
  // An empty list together with the target of 2 shows that the addition was taken up, not left
  // waiting for a place to fly to.
  EXPECT_EQ(keys->pendingEvents().size(), 0u) << "keys count without flyers";
  EXPECT_GT(coins->m_flyerSpawner->flyersSpawned(), 0) << "coins fly";
  // Leaves time for the coins' flight and count, which the keys do not wait for.
  RunFor(3.0);
  EXPECT_EQ(coins->CurrentValue(), 40);
  EXPECT_EQ(keys->CurrentValue(), 2);
  EXPECT_EQ(game::flow::GameManager::GetCoinsText(), "40");
}

}  // namespace
