// The screens the UI manager shows around a level, with stand-in windows: the lobby when a level has
// loaded, the HUD during play, and after the level the keep-skin offer, the chest room and the win
// (or bonus-win) window in that order, or the lose window; the delays are real seconds, also in slow
// motion.
#include <gtest/gtest.h>

#include "game/core/events/LevelEvents.h"
#include "game/ui/UIScreenSeams.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using game::ui::UIElement;
using game::ui::UILayer;
using game::ui::UILifeTime;
using ui_test::Prefab;
using ui_test::StandInWindow;

// What the stand-ins saw: each opening with its real time, and the calls of their roles.
struct Timeline {
  // One entry for each time a window is enabled, in order, with the real time of that moment. A
  // window that is opened again is entered again.
  std::vector<std::pair<std::string, double>> openings;
  std::vector<game::data::Reward> keepSkinOffers;
  std::vector<int> winSkins;
  std::vector<std::string> lobbyCalls;
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, at] : openings) names.push_back(name);
    return names;
  }
  // The time of the first opening under this name, or -1 if there was none. To time a later
  // opening, the list has to be cleared first.
  double At(const std::string& name) const {
    for (const auto& [n, at] : openings) {
      if (n == name) return at;
    }
    return -1.0;
  }
};
// The windows are made by their templates and cannot be handed the timeline, so they reach it
// through this pointer. It is set for the lifetime of one fixture.
Timeline* g_timeline = nullptr;

// Records in OnEnable and not in the constructor, so a unique window that is shown again after
// being hidden is noticed too.
class RecordingWindow : public StandInWindow {
 public:
  void OnEnable() override {
    StandInWindow::OnEnable();
    if (g_timeline) g_timeline->openings.emplace_back(gameObject().name(), engine::time::Time::realtimeSinceStartup());
  }
};
class StandInKeepSkin : public RecordingWindow, public game::ui::IKeepSkinWindow {
 public:
  void Enable(const game::data::Reward& reward) override { g_timeline->keepSkinOffers.push_back(reward); }
};
class StandInWin : public RecordingWindow, public game::ui::IWinWindow {
 public:
  void Create(int skinIndex, float, float) override { g_timeline->winSkins.push_back(skinIndex); }
};
// Writes the calls into one shared list, so a test can check their order as well as their number.
class StandInLobby : public RecordingWindow, public game::ui::ILobbyWindow {
 public:
  void ShowButtons() override { g_timeline->lobbyCalls.push_back("show"); }
  void HideButtons() override { g_timeline->lobbyCalls.push_back("hide"); }
  void UpdateToWeaponSelection() override { g_timeline->lobbyCalls.push_back("weapon"); }
};

class UIScreenSequenceTest : public ui_test::UiFixture {
 public:
  UIScreenSequenceTest() {
    // Set before any template is made, so that no window can be enabled without a place to record
    // it.
    g_timeline = &timeline;
    // The two delays differ, so a test would notice if the win screen used the delay of the lose
    // screen or the other way round.
    config.m_winScreenDelay = 1.5f;
    config.m_loseScreenDelay = 1.0f;
    config.m_numKeysForChestRoom = 3;
    game::ui::UIPrefabs p;
    p.LobbyWindow = Prefab<StandInLobby>("LobbyWindow");
    p.GameWindow = Prefab<RecordingWindow>("GameWindow");
    p.WinWindow = Prefab<StandInWin>("WinWindow");
    p.BonusWinWindow = Prefab<RecordingWindow>("BonusWinWindow");
    p.LoseWindow = Prefab<RecordingWindow>("LoseWindow");
    p.ChestRoomWindow = Prefab<RecordingWindow>("ChestRoomWindow");
    p.KeepSkinWindow = Prefab<StandInKeepSkin>("KeepSkinWindow");
    p.WeaponSelectionWindow = Prefab<RecordingWindow>("WeaponSelectionWindow");
    manager->SetPrefabs(p);
  }
  // This body runs before the members and the base fixture are destroyed, so a window enabled
  // during that clean-up does not write to a timeline that is gone.
  ~UIScreenSequenceTest() override { g_timeline = nullptr; }

  // The name is part of the test: levels called Level_Bonus_ lead to the bonus-win window, the
  // others to the plain one.
  game::flow::LevelManager* MakeLevel(const std::string& name) {
    auto* object = driver.world().CreateGameObject(name);
    return object->AddComponent<game::flow::LevelManager>();
  }
  void Loaded() {
    auto event = std::make_shared<game::core::LoadingLevelEvent>();
    event->newSceneLoaded = true;
    // Now delivers the event before it returns, so its results can be checked on the next line
    // without running the queue.
    game::core::EventManager::Now(event);
  }
  // Runs frames until `name` has opened (or `limit` real seconds passed); its opening time.
  double RunUntilOpened(const std::string& name, double limit = 10.0) {
    // The limit is measured on the real clock, so a changed time scale does not alter how long the
    // wait lasts. If nothing opens, the result is -1.
    const double end = driver.clock().Now() + limit;
    while (timeline.At(name) < 0 && driver.clock().Now() < end) Frame();
    return timeline.At(name);
  }
  void Remove(UIElement* element) {
    ASSERT_NE(element, nullptr);
    manager->RemoveUIElement(element);
  }

  Timeline timeline;
};

TEST_F(UIScreenSequenceTest, AfterAWinTheOfferAndTheChestRoomComeBeforeTheWinWindow) {
  struct Case {
    const char* name;
    const char* level;
    int trySkin;
    bool skinOwned;
    int keys;
    std::vector<std::string> order;  // after the HUD
  };
  // The chest room needs 3 keys, so 2 keys skip it and 3 or 4 open it. The offer needs a try-skin
  // index of 0 or more and a skin that is not owned.
  const Case cases[] = {
      {"a plain level", "Level_4_", -1, false, 0, {"WinWindow"}},
      {"a bonus level", "Level_Bonus_2_", -1, false, 2, {"BonusWinWindow"}},
      {"enough keys, some left after the chest room", "Level_4_", -1, false, 3, {"ChestRoomWindow", "WinWindow"}},
      {"a try-skin level, skin not owned", "Level_4_", 5, false, 0, {"KeepSkinWindow", "WinWindow"}},
      {"a try-skin level, skin owned, enough keys", "Level_4_", 5, true, 4, {"ChestRoomWindow", "WinWindow"}},
      {"not owned and enough keys",
       "Level_Bonus_4_",
       5,
       false,
       3,
       {"KeepSkinWindow", "ChestRoomWindow", "BonusWinWindow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::flow::LevelManager* level = MakeLevel(c.level);
    level->TrySkinIndex = c.trySkin;
    save.Data().m_keys = c.keys;
    save.Data().m_unlockedGenericSkins = c.skinOwned ? std::vector<int32_t>{0, 5} : std::vector<int32_t>{0};
    Frame();
    manager->OpenGameWindow();
    // Cleared after the HUD has opened, so the timeline holds just the windows that follow the
    // win.
    timeline.openings.clear();
    // If the delay of 1.5 seconds ran in game time, a scale of 0.2 would stretch it to 7.5 real
    // seconds and fail the check below.
    engine::time::Time::SetTimeScale(0.2f);  // a slow motion does not stretch the delay

    const double won = driver.clock().Now();
    game::core::EventManager::Now(std::make_shared<game::core::LevelCompletedEvent>());
    EXPECT_FALSE(manager->GameWindow()->gameObject().activeSelf()) << "the HUD goes at once";
    const double first = RunUntilOpened(c.order.front());
    // The window opens on a frame, not at an exact time. One and a half frames at 60 per second,
    // 0.025 seconds, are allowed for that.
    EXPECT_NEAR(first - won, 1.5, 1.5 / 60 + 1e-6);
    // Each offer waits until the one before it is gone.
    for (size_t i = 1; i < c.order.size(); ++i) {
      // Thirty frames give a following window the chance to open too early. While entry i - 1 is
      // open, exactly i windows may have been recorded.
      Frames(30);
      EXPECT_EQ(timeline.Names().size(), i) << "nothing else while " << c.order[i - 1] << " is open";
      Remove(manager->GetUIElement(c.order[i - 1]));
      // A window that did not open within a second gives -1 and fails here.
      EXPECT_GE(RunUntilOpened(c.order[i], 1.0), 0.0);
    }
    EXPECT_EQ(timeline.Names(), c.order);
    EXPECT_FALSE(manager->PendingWinScreen());
    if (c.trySkin >= 0 && !c.skinOwned) {
      ASSERT_EQ(timeline.keepSkinOffers.size(), 1u);
      EXPECT_EQ(timeline.keepSkinOffers[0].type, game::data::RewardType::Skin);
      EXPECT_EQ(timeline.keepSkinOffers[0].skinIndex, c.trySkin);
      EXPECT_EQ(timeline.keepSkinOffers[0].currencyAmount, 0);
    }
    // Clean up for the next case.
    engine::time::Time::SetTimeScale(1.0f);
    // Each case opens one of these two, so the lookup of the other can return null, which
    // DeactivateUIElement accepts.
    for (const char* name : {"WinWindow", "BonusWinWindow"}) manager->DeactivateUIElement(manager->GetUIElement(name));
    if (UIElement* chest = manager->GetUIElement("ChestRoomWindow")) Remove(chest);
    if (UIElement* keep = manager->GetUIElement("KeepSkinWindow")) Remove(keep);
    // The old level has to go, so that the next case is played with its own level name and
    // try-skin index.
    driver.world().Destroy(&level->gameObject());
    // The check above expects exactly one offer, so an offer from this case may not remain for the
    // next.
    timeline.keepSkinOffers.clear();
    Frame();
  }
}

TEST_F(UIScreenSequenceTest, ALossShowsTheLoseWindowAfterItsDelayInRealTime) {
  MakeLevel("Level_2_");
  Frame();
  manager->OpenGameWindow();
  timeline.openings.clear();
  // At this scale a delay in game time would last 1.0 / 0.2 = 5 real seconds instead of one.
  engine::time::Time::SetTimeScale(0.2f);
  const double lost = driver.clock().Now();
  game::core::EventManager::Now(std::make_shared<game::core::LevelFailedEvent>());
  EXPECT_FALSE(manager->GameWindow()->gameObject().activeSelf());
  EXPECT_NEAR(RunUntilOpened("LoseWindow") - lost, 1.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(timeline.Names(), std::vector<std::string>{"LoseWindow"});

  // The hidden-UI switch holds the end screens back five more seconds.
  game::ui::UIManager::UIHidden = true;
  const double again = driver.clock().Now();
  game::core::EventManager::Now(std::make_shared<game::core::LevelFailedEvent>());
  // At returns the first match, so without clearing the list the earlier opening would be read
  // again. The expected time is 1 + 5 = 6 seconds.
  timeline.openings.clear();
  EXPECT_NEAR(RunUntilOpened("LoseWindow") - again, 6.0, 1.0 / 60 + 1e-6);
}

TEST_F(UIScreenSequenceTest, ALoadedLevelOpensTheLobbyWithAFreshWeaponSelection) {
  game::flow::LevelManager* level = MakeLevel("Level_1_");
  // The number of options decides whether a weapon selection opens with the lobby: two here, none
  // at the end of the test.
  level->m_weaponOptions.resize(2);
  Frame();
  manager->OpenGameWindow();
  Loaded();
  EXPECT_FALSE(manager->GameWindow()->gameObject().activeSelf()) << "the HUD gives way to the lobby";
  ASSERT_NE(manager->LobbyWindow(), nullptr);
  EXPECT_TRUE(manager->LobbyWindow()->gameObject().activeSelf());
  UIElement* first = manager->WeaponSelectionWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(manager->IsInWeaponSelection());
  EXPECT_EQ(first->Layer, UILayer::WeaponSelection);
  // The HUD is hidden but still listed, as a deactivated unique window keeps its place in the
  // container.
  EXPECT_EQ(Order(), (std::vector<std::string>{"GameWindow", "LobbyWindow", "WeaponSelectionWindow"}));

  // The same level loaded again gets a new one in place of the old.
  engine::scene::Ref<UIElement> old(first);
  Loaded();
  Frame();
  EXPECT_EQ(old.Get(), nullptr);
  ASSERT_NE(manager->WeaponSelectionWindow(), nullptr);
  EXPECT_TRUE(manager->IsInWeaponSelection());

  // Starting to play removes it and swaps the lobby for the HUD.
  manager->CloseLobbyWindow();
  // Checked before a frame has run: the state must change with the close itself, even if the
  // object is destroyed later.
  EXPECT_FALSE(manager->IsInWeaponSelection()) << "closing counts as gone";
  manager->OpenGameWindow();
  Frame();
  EXPECT_EQ(manager->WeaponSelectionWindow(), nullptr);
  EXPECT_FALSE(manager->LobbyWindow()->gameObject().activeSelf());
  EXPECT_TRUE(manager->GameWindow()->gameObject().activeSelf());

  // A level without weapon options leaves the selection alone.
  level->m_weaponOptions.clear();
  Loaded();
  EXPECT_EQ(manager->WeaponSelectionWindow(), nullptr);
  EXPECT_FALSE(manager->IsInWeaponSelection());
  // The lobby hears the weapon selection through its role.
  manager->DrawSwordWindowOpen();
  manager->DrawSwordWindowClose();
  manager->UpdateToWeaponSelection();
  // The whole list is compared, so it also shows that loading and closing above sent no such calls
  // to the lobby.
  EXPECT_EQ(timeline.lobbyCalls, (std::vector<std::string>{"hide", "show", "weapon"}));
}

}  // namespace
