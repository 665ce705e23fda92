// The weapon selection window from its shipped template: the idle highlight, the roll over the tiles
// (never ending on a sword), the rolled weapon saved, and declining, refused ads and repeated close
// requests each acting once.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/game/ui/OfferWindowsSupport.h"

namespace {

using game::data::WeaponType;
using game::ui::screens::WeaponSelectionWindow;

// Adds nothing to the shared fixture and gives these tests their own suite name. Levels, windows,
// the recorded sounds and the save all come from OfferWindowsFixture.
class WeaponSelectionWindowTest : public offer_test::OfferWindowsFixture {};

TEST_F(WeaponSelectionWindowTest, TheIdleHighlightStepsOverTheTilesEveryCooldownAndWraps) {
  MakeLevel({WeaponType::Sword, WeaponType::ThrowingKnife, WeaponType::Laser});
  WeaponSelectionWindow* window = OpenWeaponSelection();
  ASSERT_EQ(window->Elements().size(), 3u);
  // The tiles keep the order of the level's options, so tile 1 is the knife and tile 2 the laser.
  // The landing checks in the other tests count on that order.
  EXPECT_EQ(window->Elements()[1]->m_textName->text, "Throwing Knife");
  EXPECT_EQ(window->Elements()[2]->m_icon->sprite, config.GetWeaponData(WeaponType::Laser).icon);
  EXPECT_EQ(window->HighlightedIndex(), 0);
  // From tile 0 the highlight goes to 1 and 2, wraps to 0 at the end of three tiles, then starts
  // over.
  const int expected[] = {1, 2, 0, 1};
  for (int next : expected) {
    // The extra 0.02 s puts each check just past a step. Over the four rounds it adds up to 0.08
    // s, which must stay below one cooldown or an additional step would slip in.
    driver.RunFor(window->cooldown + 0.02);
    EXPECT_EQ(window->HighlightedIndex(), next);
  }
}

// Each case fixes the number of steps, so the landing tile can be worked out as (steps - 1) modulo
// the number of tiles. For 21 steps over three tiles that is 20 % 3 = 2, the laser.
TEST_F(WeaponSelectionWindowTest, TheRollLandsWhereItsStepsEndButStepsOffASwordAndSavesTheWeapon) {
  struct Case {
    std::vector<WeaponType> options;
    int steps;
    WeaponType equipped;
    // Ticks expected in all, counting the extra step that leaves a sword. It is therefore equal to
    // the steps or one more.
    int ticks;
  };
  const Case cases[] = {
      // Steps land on 0, 1, 2, 0, ...: the 19th on tile 0, a sword, so one more step to tile 1.
      {{WeaponType::Sword, WeaponType::ThrowingKnife, WeaponType::Laser}, 19, WeaponType::ThrowingKnife, 20},
      {{WeaponType::Sword, WeaponType::ThrowingKnife, WeaponType::Laser}, 21, WeaponType::Laser, 21},
      // A lone sword: the extra step wraps to the same tile.
      {{WeaponType::Sword}, 18, WeaponType::Sword, 19},
      {{WeaponType::ThrowingKnife, WeaponType::Laser}, 18, WeaponType::Laser, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("steps " + std::to_string(c.steps) + ", options " + std::to_string(c.options.size()));
    // Puts the sword back both in memory and in the file, so a weapon rolled by the case before
    // cannot pass for this one's result.
    save.Data().m_equippedWeaponType = WeaponType::Sword;
    save.Save();
    audio->played.clear();
    game::flow::LevelManager* level = MakeLevel(c.options);
    WeaponSelectionWindow* window = OpenWeaponSelection(c.steps);
    // Reports a watched ad, which is what starts the roll. From here on the window must refuse to
    // be closed by the player.
    window->OnRVClosed(true);
    Frame();
    EXPECT_TRUE(window->Rolling());
    EXPECT_FALSE(window->PreviewHighlight());
    window->OnClickedClose();
    EXPECT_FALSE(window->IsClosing) << "declining is ignored once the ad was watched";
    PressBack();
    EXPECT_TRUE(window->Rolling()) << "the back key does nothing during the roll";
    ASSERT_TRUE(RunUntilGone(window, 6.0));
    EXPECT_EQ(audio->Count(WeaponSelectionWindow::kTickSound), c.ticks);
    EXPECT_EQ(audio->Count(WeaponSelectionWindow::kEndSound), 1);
    EXPECT_EQ(save.Data().m_equippedWeaponType, c.equipped);
    // Reads the save back from the file, which catches a weapon that was changed in memory but
    // never written.
    EXPECT_EQ(Reloaded().m_equippedWeaponType, c.equipped) << "the rolled weapon is in the save file";
    // The next case makes a level with other options, so this one is removed before that.
    driver.world().Destroy(&level->gameObject());
    Frame();
  }
}

// Here the number of steps comes from the random generator. The landing tile is worked back from
// the number of ticks, which works for whatever count a seed produces.
TEST_F(WeaponSelectionWindowTest, ASeededRollTakesEighteenToTwentyTwoStepsAndEndsBlinkingItsTile) {
  MakeLevel({WeaponType::ThrowingKnife, WeaponType::Laser, WeaponType::Sword});
  for (uint64_t seed : {1u, 7u, 42u, 2024u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    audio->played.clear();
    // Seeded before the window exists, so a draw at any point of its life is repeatable for that
    // seed.
    engine::core::Random::InitState(seed);
    auto* window = dynamic_cast<WeaponSelectionWindow*>(manager->AddUIElement(
        manager->prefabs().WeaponSelectionWindow, game::ui::UILifeTime::Permanent, false,
        game::ui::UILayer::WeaponSelection));
    ASSERT_NE(window, nullptr);
    // The window was activated before it had its data. Switching it off and on again makes it
    // enable once more, now with the config and the save at hand.
    window->SetGameData(&config, &save);
    window->gameObject().SetActive(false);
    window->gameObject().SetActive(true);
    Frame();
    window->OnRVClosed(true);
    int lastHighlight = -1;
    // The window is destroyed at the end of the roll. This reference turns false then, and the
    // loop tests it before each use of the raw pointer.
    engine::scene::Ref<engine::scene::Component> alive(window);
    for (int i = 0; i < 6 * 60 && alive; ++i) {
      // A negative index means no tile is lit, as happens between blinks. Skipping those values
      // keeps the last tile that was really shown.
      if (window->HighlightedIndex() >= 0) lastHighlight = window->HighlightedIndex();
      Frame();
    }
    ASSERT_FALSE(alive);
    const int ticks = audio->Count(WeaponSelectionWindow::kTickSound);
    EXPECT_GE(ticks, WeaponSelectionWindow::kMinRollSteps);
    // One above the maximum, because a roll that ends on the sword takes an additional step.
    EXPECT_LE(ticks, WeaponSelectionWindow::kMaxRollSteps + 1);
    // The first tick lights tile 0, so tick n lights (n - 1) % 3. Eighteen steps would end on 17 %
    // 3 = 2, the sword, so a nineteenth follows and lands on tile 0.
    const int landed = (ticks - 1) % 3;
    EXPECT_EQ(lastHighlight, landed);
    EXPECT_NE(landed, 2) << "never the sword";
    EXPECT_EQ(save.Data().m_equippedWeaponType, landed == 0 ? WeaponType::ThrowingKnife : WeaponType::Laser);
  }
}

TEST_F(WeaponSelectionWindowTest, DecliningOrARefusedAdKeepsTheSwordAndEveryCloseActsOnce) {
  MakeLevel({WeaponType::Sword, WeaponType::Laser});
  WeaponSelectionWindow* window = OpenWeaponSelection(19);
  ASSERT_TRUE(window->m_buttonClose && window->m_rvUnlockRandom);

  // An ad that was not watched gives the buttons back and nothing else.
  window->m_buttonClose->interactable = false;
  window->OnRVClosed(false);
  EXPECT_TRUE(window->m_buttonClose->interactable);
  EXPECT_FALSE(window->ReceivedReward());

  // Two taps on the close button in one frame, then the back key and the ad's late close.
  ASSERT_TRUE(window->m_buttonClose->Click());
  EXPECT_FALSE(window->m_buttonClose->Click()) << "the first tap switched the button off";
  // Calls the handler directly, past the button's own interactable check, so it is the window that
  // has to ignore the repeat.
  window->OnClickedClose();
  window->OnRVClosed(true);
  EXPECT_FALSE(window->ReceivedReward()) << "an ad closing after the window went starts no roll";
  EXPECT_TRUE(window->Removed);
  ASSERT_TRUE(RunUntilGone(window, 1.0));
  EXPECT_EQ(audio->Count(WeaponSelectionWindow::kTickSound), 0);
  EXPECT_EQ(save.Data().m_equippedWeaponType, WeaponType::Sword);
  EXPECT_FALSE(manager->IsInWeaponSelection());
}

TEST_F(WeaponSelectionWindowTest, AWatchedAdRollsOnceEvenWhenItsCloseArrivesTwice) {
  MakeLevel({WeaponType::Sword, WeaponType::ThrowingKnife});
  WeaponSelectionWindow* window = OpenWeaponSelection(18);
  window->OnRVClosed(true);
  // The second report arrives before a single frame has run. A second roll would show up as more
  // than 18 ticks or another end sound.
  window->OnRVClosed(true);
  Frame();
  Frame();
  ASSERT_TRUE(RunUntilGone(window, 6.0));
  // 18 steps end on tile 1, the knife: no extra step, and one roll only.
  EXPECT_EQ(audio->Count(WeaponSelectionWindow::kTickSound), 18);
  EXPECT_EQ(audio->Count(WeaponSelectionWindow::kEndSound), 1);
  EXPECT_EQ(save.Data().m_equippedWeaponType, WeaponType::ThrowingKnife);
}

TEST_F(WeaponSelectionWindowTest, OptionsWithoutTilesAreNeverIndexedAndTheWeaponStays) {
  MakeLevel({WeaponType::ThrowingKnife, WeaponType::Laser});
  std::string error;
  auto source = store.LoadTemplate("WeaponSelectionWindow", error);
  ASSERT_TRUE(source) << error;
  // The template is copied before it is changed, since the store's own one is shared and has to
  // stay as shipped.
  auto broken = std::make_shared<engine::content::Template>(*source);
  // A tile prefab that cannot be found leaves the window with two options and no tiles. The path
  // relies on the window's component being the second in the template.
  broken->root["components"][1]["m_elementPrefab"] = "NoSuchTile";
  const game::ui::UIPrefab prefab = game::ui::UIPrefab::FromTemplate(broken);
  WeaponSelectionWindow* window = OpenWeaponSelection(19, &prefab);
  EXPECT_TRUE(window->Elements().empty());
  EXPECT_EQ(window->WeaponOptions().size(), 2u);
  driver.RunFor(2.0);  // the idle preview has nothing to step over
  window->OnRVClosed(true);
  // With nothing to roll over, the window must still close by itself instead of staying open for
  // good.
  ASSERT_TRUE(RunUntilGone(window, 2.0));
  EXPECT_EQ(save.Data().m_equippedWeaponType, WeaponType::Sword);
}

}  // namespace
