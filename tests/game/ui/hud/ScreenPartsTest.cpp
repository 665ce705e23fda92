// The small parts of the lobby and the HUD: the lobby's thresholds, the location strip, the level
// label, the timed hint, the no-internet notice and the spinner.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/AnimationTutorialOnTimer.h"
#include "game/ui/screens/CurrentLevelLabel.h"
#include "game/ui/screens/GameWindowConfig.h"
#include "game/ui/screens/LoadingPanel.h"
#include "game/ui/screens/LobbyWindowConfig.h"
#include "game/ui/screens/LocationLevelsBar.h"
#include "game/ui/screens/NoInternetLabel.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using namespace game::ui::screens;
using game::data::LevelData;
using game::data::LevelIcon;
using hud_test::GameObject;

// Sets up single widgets on bare objects, calls their public methods and reads the outcome back
// from the object's active flag, text, image or transform. The threshold test needs no world; the
// others use the fixture, where Element makes the object, the test adds the component, and RunFor
// lets time pass for the timed ones. Expectations build on earlier steps of the same test, because
// the strip, the hint and the notice keep their state from call to call, so steps cannot be
// reordered freely.
class ScreenPartsTest : public hud_test::HudFixture {
 protected:
  // A UI object under the canvas' safe area.
  GameObject* Element(const std::string& name, GameObject* parent = nullptr) {
    // Without a parent the object goes under the HUD's element root. With one it nests, which is
    // how the slots get into the strip and the marks into their slots.
    GameObject* object = driver.world().CreateGameObject(name, parent ? parent : &ui->ParentOfElements()->gameObject());
    object->AddComponent<engine::ui::RectTransform>();
    return object;
  }
};

TEST(LobbyWindowConfigTest, EachPartShowsFromItsOwnLevelCountOn) {
  LobbyWindowConfig config;
  config.levelShowCoinDisplay = 1;
  config.levelShowSettingsButton = 2;
  config.levelShowShopButton = 3;
  struct Case {
    int levelCount;
    bool coins, settings, shop;
  };
  // Thresholds are inclusive: with 2 completed levels the coins (from 1) and the settings (from 2)
  // show, but not the shop (from 3). Zero and -1 lie below all three, and 50 shows that nothing
  // goes away again later.
  const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
                        {3, true, true, true},    {50, true, true, true},  {-1, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("completed levels " + std::to_string(c.levelCount));
    EXPECT_EQ(config.IsCoinDisplayActive(c.levelCount), c.coins);
    EXPECT_EQ(config.IsSettingsButtonActive(c.levelCount), c.settings);
    EXPECT_EQ(config.IsShopButtonActive(c.levelCount), c.shop);
  }
  // The HUD's config has a coin threshold of its own; the two values next to each other, 1 and 2,
  // pin its edge.
  GameWindowConfig hud;
  hud.levelShowCoinDisplay = 2;
  EXPECT_FALSE(hud.IsCoinDisplayActive(1));
  EXPECT_TRUE(hud.IsCoinDisplayActive(2));
}

TEST_F(ScreenPartsTest, TheLocationStripShowsTheCurrentGroupUpToTheCurrentLevel) {
  GameObject* strip = Element("Strip");
  // The strip stays inactive while its lists are filled, so it is activated with all five slots
  // and marks in place.
  strip->SetActive(false);
  auto* bar = strip->AddComponent<LocationLevelsBar>();
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = Element("Slot" + std::to_string(i), strip);
    slot->AddComponent<engine::ui::Image>();
    // Slot i and mark i belong together by index alone, so both lists must be filled in the same
    // order.
    bar->levelIcons.emplace_back(slot);
    GameObject* mark = Element("Mark", slot);
    bar->locationIcons.emplace_back(mark->AddComponent<engine::ui::Image>());
  }
  strip->SetActive(true);
  const glm::vec4 current{1, 0.8f, 0.2f, 1}, previous{0.4f, 0.8f, 0.4f, 1};
  bar->currentLevelColor = current;
  bar->previousLevelColor = previous;
  // Twelve levels have the indices 0 to 11, so groups of five leave the last one short: only 10
  // and 11 exist in it. Level 8 keeps its default icon and stands for a normal level.
  std::vector<LevelData> levels(12);
  levels[5].Icon = LevelIcon::Bonus;
  levels[6].Icon = LevelIcon::Boss;
  levels[7].Icon = LevelIcon::WeaponAbility;
  levels[9].Icon = LevelIcon::Boss;
  const std::vector<std::string> sprites{"icon_level_bonus", "icon_level_boss", "icon_level_weapon"};

  auto slot = [&](int i) { return bar->levelIcons[static_cast<size_t>(i)].Get(); };
  auto mark = [&](int i) { return bar->locationIcons[static_cast<size_t>(i)].Get(); };

  // Level 7 of groups of 5: slots 0..2 hold levels 5, 6, 7; 7 is current; 8 and 9 are still hidden.
  ASSERT_TRUE(bar->TryUpdateLevels(7, levels, sprites));
  // Level 7 is at place 7 % 5 = 2 in a group that starts at level 5, so slots 0 to 2 show and
  // slots 3 and 4 do not.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(slot(i)->activeSelf(), i <= 2) << "slot " << i;
  EXPECT_EQ(slot(2)->GetComponent<engine::ui::Image>()->color, current);
  EXPECT_EQ(slot(0)->GetComponent<engine::ui::Image>()->color, previous);
  EXPECT_EQ(slot(1)->GetComponent<engine::ui::Image>()->color, previous);
  EXPECT_EQ(mark(0)->sprite, "icon_level_bonus");
  EXPECT_EQ(mark(1)->sprite, "icon_level_boss");
  EXPECT_EQ(mark(2)->sprite, "icon_level_weapon");
  // activeSelf is the object's own flag and ignores its parents. That is why mark 4 can be on
  // while its slot is off.
  EXPECT_TRUE(mark(0)->gameObject().activeSelf());
  EXPECT_TRUE(mark(4)->gameObject().activeSelf()) << "level 9's boss mark waits in its hidden slot";
  EXPECT_FALSE(mark(3)->gameObject().activeSelf()) << "level 8 is a normal level";

  // The first group; its normal levels carry no mark.
  ASSERT_TRUE(bar->TryUpdateLevels(1, levels, sprites));
  EXPECT_TRUE(slot(0)->activeSelf());
  EXPECT_TRUE(slot(1)->activeSelf());
  // The call for level 7 had switched this slot on, so an update must also hide slots and not only
  // show them.
  EXPECT_FALSE(slot(2)->activeSelf());
  EXPECT_EQ(slot(1)->GetComponent<engine::ui::Image>()->color, current);
  EXPECT_FALSE(mark(0)->gameObject().activeSelf());

  // The last group reaches past the list's end: those slots keep what they showed.
  ASSERT_TRUE(bar->TryUpdateLevels(10, levels, sprites));
  EXPECT_TRUE(slot(0)->activeSelf());
  // Slot 1 stands for level 11, which exists but comes after the current level 10, so it is
  // switched off. Slot 2 would be level 12, past the end, and is not touched.
  EXPECT_FALSE(slot(1)->activeSelf());
  EXPECT_FALSE(slot(2)->activeSelf()) << "level 12 does not exist: slot 2 stays as level 1 left it";

  // Without a sprite for a level's kind its mark stays hidden.
  ASSERT_TRUE(bar->TryUpdateLevels(7, levels, {"icon_level_bonus"}));
  // Levels 5, 6 and 7 are back in slots 0 to 2, but only the bonus sprite is supplied, so the boss
  // and weapon marks have nothing to show.
  EXPECT_TRUE(mark(0)->gameObject().activeSelf());
  EXPECT_FALSE(mark(1)->gameObject().activeSelf());
  EXPECT_FALSE(mark(2)->gameObject().activeSelf());

  // Two inputs are refused with false: a negative level, and a bar that has no slots to hold a
  // group.
  EXPECT_FALSE(bar->TryUpdateLevels(-1, levels, sprites));
  LocationLevelsBar* empty = Element("Empty")->AddComponent<LocationLevelsBar>();
  EXPECT_FALSE(empty->TryUpdateLevels(3, levels, sprites));
}

TEST_F(ScreenPartsTest, TheLevelLabelCountsCompletedLevelsPlusOne) {
  GameObject* object = Element("Label");
  object->AddComponent<engine::ui::Text>();
  auto* label = object->AddComponent<CurrentLevelLabel>();
  label->format = "LEVEL {0}";
  struct Case {
    int levelCount;
    const char* text;
  };
  // The count is of finished levels while the label names the next one, so 11 completed gives
  // "LEVEL 12". The number keeps growing with the count: 250 gives 251.
  for (const Case& c : {Case{0, "LEVEL 1"}, Case{11, "LEVEL 12"}, Case{12, "LEVEL 13"}, Case{250, "LEVEL 251"}}) {
    EXPECT_EQ(label->TextFor(c.levelCount), c.text);
  }
  // TextFor only returns the string; this call also writes it to the Text on the same object.
  label->UpdateLabelInfo();
  EXPECT_EQ(object->GetComponent<engine::ui::Text>()->text, "LEVEL 1") << "no save data: nothing completed";
}

TEST_F(ScreenPartsTest, AHintOnATimerHidesAfterItsGameTimeAndTellsItsListeners) {
  GameObject* object = Element("Finger");
  auto* hint = object->AddComponent<AnimationTutorialOnTimer>();
  int hides = 0;
  // The listener refers to the local counter, so the id is kept to remove it before the test ends.
  const int id = hint->OnHide.Add([&] { ++hides; });
  hint->ForceHideTutorial();
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(hides, 0) << "a forced hide tells nobody";

  // At half speed a one-second timer needs two seconds of running. After 1.8 seconds 0.9 of game
  // time has passed and the hint is up; after 2.2 it is 1.1 and the hint is gone.
  engine::time::Time::SetTimeScale(0.5f);
  hint->ShowTutorialWithTimer(1.0f);
  EXPECT_TRUE(hint->IsVisible());
  EXPECT_TRUE(object->activeSelf());
  RunFor(1.8);
  EXPECT_TRUE(hint->IsVisible()) << "game time: at half speed one second takes two";
  RunFor(0.4);
  EXPECT_FALSE(hint->IsVisible());
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(hides, 1);

  hint->ShowTutorialWithoutTimer();
  // Still at half speed, this is 2.5 seconds of game time, well beyond the earlier one-second
  // timer, so a leftover countdown would show up here.
  RunFor(5.0);
  EXPECT_TRUE(hint->IsVisible());
  // With the listener removed first, the count has to stay at 1 through the hide that follows.
  hint->OnHide.Remove(id);
  hint->HideTutorial();
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(hint->IsVisible());
}

TEST_F(ScreenPartsTest, TheNoInternetNoticeRisesFadesAndIsNotRestartedWhileUp) {
  GameObject* object = Element("NoInternet");
  object->AddComponent<engine::ui::Text>()->text = "No internet connection";
  auto* notice = object->AddComponent<NoInternetLabel>();
  notice->Config = {-40.0f, 40.0f, 80.0f, 0.4f, 1.2f};
  auto* rect = object->GetComponent<engine::ui::RectTransform>();
  // Reads the text's colour anew at each call, so every check sees the alpha of that moment.
  auto alpha = [&] { return object->GetComponent<engine::ui::Text>()->color.a; };

  notice->Show();
  EXPECT_TRUE(notice->IsVisible());
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -40.0f);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  RunFor(0.2);
  EXPECT_GT(rect->anchoredPosition.y, -40.0f);
  EXPECT_GT(alpha(), 0.2f);
  RunFor(0.3);
  const float risen = rect->anchoredPosition.y;
  EXPECT_GT(risen, 40.0f - 0.1f) << "past the top of the first half";
  EXPECT_GT(alpha(), 0.5f);

  notice->Show();  // already up: the animation goes on
  // A restarted animation would have put the label back at -40, far below the height it had
  // reached.
  EXPECT_GE(rect->anchoredPosition.y, risen);
  RunFor(1.3);
  EXPECT_FALSE(notice->IsVisible());
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_NEAR(rect->anchoredPosition.y, 80.0f, 0.5f);

  notice->Show();
  notice->Hide();
  // No frame runs between Hide and this check, so hiding must clear the alpha at once and not fade
  // it out.
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_FALSE(notice->IsVisible());
  // Frames go on after the object is destroyed, so an animation still writing to its text or
  // position would do so here.
  driver.world().Destroy(object);
  RunFor(2.0);  // its animation went with it
}

TEST_F(ScreenPartsTest, TheSpinnerTurnsOnGameTime) {
  GameObject* panel = Element("Loading");
  // Inactive until rotationRoot is set, so the panel is activated with something to turn.
  panel->SetActive(false);
  GameObject* spinner = Element("Spinner", panel);
  auto* loading = panel->AddComponent<LoadingPanel>();
  loading->rotationRoot = spinner;
  panel->SetActive(true);
  RunFor(0.25);
  // A quarter of a second for about 90 degrees is one full turn per second. The tolerance leaves
  // room for time that advances in whole frames.
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 90.0f, 3.0f);
  // Frames still run at scale zero, but game time stands still, so the angle must not change.
  engine::time::Time::SetTimeScale(0.0f);
  RunFor(0.25);
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 90.0f, 3.0f) << "paused with the game";
}

}  // namespace
