// Windows: their opening and closing with the state events, each animation type (on real time, also
// while the game stands still), taps outside, and the grid of spawned elements.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/ui/UiTestSupport.h"

namespace {

using game::core::UIWindowStateEvent;
using game::ui::FinalAction;
using game::ui::UILayer;
using game::ui::UILifeTime;
using game::ui::WndAnimationType;
using game::ui::WndOutOfBoundsReaction;
using ui_test::Prefab;
using ui_test::StandInWindow;
using ui_test::WindowLook;

// Each test starts with the fresh canvas and manager of the base fixture. The helpers open a
// window through the manager and read its closings back from the recorded events.
class UIWindowTest : public ui_test::UiFixture {
 protected:
  // The prefab is kept so that a test can pass prefabs.back() to the manager again and reopen the
  // same window. The cast gives null when no StandInWindow came back, which tests catch with
  // ASSERT_NE.
  StandInWindow* OpenUnique(const std::string& name, WindowLook look = {}) {
    prefabs.push_back(Prefab<StandInWindow>(name, look));
    return dynamic_cast<StandInWindow*>(
        manager->ActivateUniqueUIElement(prefabs.back(), UILifeTime::Permanent, false, UILayer::Default));
  }
  // Counts over all windows since the fixture was built and is never reset, so a test that closes
  // several windows compares with a count taken earlier.
  int Closings() const {
    int n = 0;
    for (const auto& e : events->Of<UIWindowStateEvent>()) n += e.isOpening ? 0 : 1;
    return n;
  }
  // A later push_back may move the entries, so hold no reference into the vector across
  // OpenUnique.
  std::vector<game::ui::UIPrefab> prefabs;
};

TEST_F(UIWindowTest, OpeningAndClosingPostTheirStateEventsAtOnce) {
  StandInWindow* window = OpenUnique("Settings");
  ASSERT_NE(window, nullptr);
  auto states = events->Of<UIWindowStateEvent>();
  ASSERT_EQ(states.size(), 1u) << "posted immediately, before any drain";
  EXPECT_TRUE(states[0].isOpening);
  EXPECT_EQ(states[0].windowName, "Settings");
  EXPECT_EQ(states[0].window.Get(), window);
  EXPECT_TRUE(states[0].soundsEnabled);

  // Set before the close, because the closing event carries the value the window has at that
  // moment.
  window->SoundsEnabled = false;
  int startCloses = 0;
  window->OnStartClose.Add([&] { ++startCloses; });
  window->StartClose(FinalAction::DisableSelf);
  // Of() returns copies of what was heard so far, so the list has to be fetched again after the
  // close.
  states = events->Of<UIWindowStateEvent>();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_FALSE(states[1].isOpening);
  EXPECT_FALSE(states[1].soundsEnabled) << "a silent window's closing is silent";
  // The closing event gives listeners no window to reach, although this one is only disabled and
  // still exists.
  EXPECT_EQ(states[1].window.Get(), nullptr);
  EXPECT_EQ(startCloses, 1);
}

TEST_F(UIWindowTest, EachAnimationTypeFinishesItsCloseInItsOwnTime) {
  struct Case {
    const char* name;
    WndAnimationType type;
    float timeScale;
    // Whether the object is already off when DeactivateUIElement returns, before any frame has
    // run.
    bool inactiveInTheCall;
    double minSeconds, maxSeconds;  // real time from the request until the object is off
  };
  // The upper limit of 0.55 s leaves three frames of 1/60 s beyond the 0.5 s close clip. The
  // limits stay the same at time scales 0 and 0.2, which shows that the clip does not follow game
  // time.
  const Case cases[] = {
      {"no animation: at once", WndAnimationType::None, 1.0f, true, 0.0, 0.0},
      {"window animator: the next update", WndAnimationType::WindowAnimator, 1.0f, false, 1.0 / 60, 1.0 / 60},
      {"state animator: the close clip of 0.5 s", WndAnimationType::StateAnimator, 1.0f, false, 0.5, 0.55},
      {"state animator while the game stands still", WndAnimationType::StateAnimator, 0.0f, false, 0.5, 0.55},
      {"state animator in slow motion", WndAnimationType::StateAnimator, 0.2f, false, 0.5, 0.55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowLook look;
    look.animation = c.type;
    StandInWindow* window = OpenUnique(std::string("Window_") + c.name, look);
    ASSERT_NE(window, nullptr);
    // Set before the resting frames, so the 0.2 s open clip must also finish at this scale. Thirty
    // frames are 0.5 s, enough for it to reach the resting state.
    engine::time::Time::SetTimeScale(c.timeScale);
    Frames(30);  // opened and resting
    // Windows of the earlier cases have posted closings too: the third case starts from 2.
    const int before = Closings();
    const double start = driver.clock().Now();
    manager->DeactivateUIElement(window);
    EXPECT_EQ(Closings(), before + 1);
    EXPECT_EQ(!window->gameObject().activeSelf(), c.inactiveInTheCall);
    while (window->gameObject().activeSelf() && driver.clock().Now() - start < 2.0) Frame();
    // The loop gives up after two seconds, so a window that never closes fails the next check
    // instead of hanging the test. With no animation the loop body never runs and the time is
    // exactly 0.
    const double took = driver.clock().Now() - start;
    EXPECT_FALSE(window->gameObject().activeSelf());
    // The small margin absorbs the rounding of many added 1/60 s steps.
    EXPECT_GE(took, c.minSeconds - 1e-6);
    EXPECT_LE(took, c.maxSeconds + 1e-6);
    EXPECT_FALSE(window->IsClosing);
    EXPECT_EQ(Closings(), before + 1) << "one closing event per close";
    // The next case must open its window at normal speed. If an assertion leaves the test early,
    // the fixture's destructor restores the scale.
    engine::time::Time::SetTimeScale(1.0f);
  }
}

TEST_F(UIWindowTest, ASecondCloseWhileAnimatingChangesNothing) {
  WindowLook look;
  look.animation = WndAnimationType::StateAnimator;
  StandInWindow* window = OpenUnique("Shop", look);
  Frames(20);
  window->StartClose(FinalAction::DisableSelf);
  // Five frames are about 0.08 s, well inside the 0.5 s close clip.
  Frames(5);
  ASSERT_TRUE(window->IsClosing);
  // A different final action is asked for on purpose: if the second call were accepted, it would
  // show in the pending action and in the destroy mark.
  window->StartClose(FinalAction::DestroySelf);
  EXPECT_EQ(window->PendingFinalAction(), FinalAction::DisableSelf);
  EXPECT_EQ(Closings(), 1);
  driver.RunFor(1.0);
  EXPECT_FALSE(window->gameObject().activeSelf());
  EXPECT_FALSE(window->gameObject().destroyMarked()) << "deactivated, not destroyed";
}

TEST_F(UIWindowTest, OpeningAgainCancelsACloseInProgress) {
  WindowLook look;
  look.animation = WndAnimationType::StateAnimator;
  StandInWindow* window = OpenUnique("Lobby", look);
  Frames(20);
  manager->DeactivateUIElement(window);
  Frames(5);
  ASSERT_TRUE(window->IsClosing);
  // The same prefab leads the manager back to the existing window, so the pointer stays valid and
  // its close is dropped.
  manager->ActivateUniqueUIElement(prefabs.back(), UILifeTime::Permanent, false, UILayer::Default);
  EXPECT_FALSE(window->IsClosing);
  EXPECT_EQ(window->PendingFinalAction(), FinalAction::None);
  // One second outlasts the 0.5 s close clip, so a close that was still running would have
  // switched the window off by now.
  driver.RunFor(1.0);
  EXPECT_TRUE(window->gameObject().activeSelf());
  // OnEnable ran a second time on the same instance, although the first close never completed.
  EXPECT_EQ(window->openings, 2);
  EXPECT_TRUE(window->Interactable);
}

TEST_F(UIWindowTest, ClosingAnInactiveWindowCanOnlyDestroyIt) {
  StandInWindow* window = OpenUnique("Hidden");
  // Switched off directly, without StartClose, so the window is inactive but was never asked to
  // close.
  window->gameObject().SetActive(false);
  const int before = Closings();
  window->StartClose(FinalAction::DisableSelf);
  EXPECT_FALSE(window->IsClosing);
  EXPECT_EQ(Closings(), before);
  // The reference reads null once the object is gone, while the raw pointer must not be used after
  // the next frame.
  engine::scene::Ref<StandInWindow> ref(window);
  window->StartClose(FinalAction::DestroySelf);
  Frame();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(Closings(), before);
}

TEST_F(UIWindowTest, ATapOutsideClosesThroughTheManager) {
  // The window is 400 high around the centre and so reaches 200 from it. A point 500 away is
  // outside it but still on the screen, at y 1460 of 1920.
  const glm::vec2 inside = kCentre, outside = kCentre + glm::vec2(0, 500);
  struct Case {
    const char* name;
    WndOutOfBoundsReaction reaction;
    glm::vec2 from, to;
    bool blocked;
    bool active, exists;
  };
  // The place of the press decides, not that of the release: outside to inside closes the window,
  // inside to outside does not.
  const Case cases[] = {
      {"pressed and released outside", WndOutOfBoundsReaction::Disable, outside, outside, false, false, true},
      {"pressed outside, released inside", WndOutOfBoundsReaction::Disable, outside, inside, false, false, true},
      {"pressed inside, dragged out", WndOutOfBoundsReaction::Disable, inside, outside, false, true, true},
      {"a tap inside", WndOutOfBoundsReaction::Disable, inside, inside, false, true, true},
      {"no reaction", WndOutOfBoundsReaction::None, outside, outside, false, true, true},
      {"a blocked window ignores it", WndOutOfBoundsReaction::Disable, outside, outside, true, true, true},
      {"destroyed by the reaction", WndOutOfBoundsReaction::Destroy, outside, outside, false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowLook look;
    look.outOfBounds = c.reaction;
    const std::string name = "Popup" + std::to_string(n++);
    prefabs.push_back(Prefab<StandInWindow>(name, look));
    auto* window = manager->AddUIElement(prefabs.back(), UILifeTime::Permanent, false, UILayer::PopupWindow);
    ASSERT_NE(window, nullptr);
    if (c.blocked) window->SetInteractable(false);
    Frame();
    // The Destroy case frees the window during the tap, so from here on it is reached only through
    // this reference.
    engine::scene::Ref<game::ui::UIElement> ref(window);
    Tap(c.from, c.to);
    Frame();
    EXPECT_EQ(ref && ref->gameObject().activeSelf(), c.active);
    EXPECT_EQ(ref != nullptr, c.exists);
    // A window left open would also react to the taps of the next case.
    if (ref) manager->RemoveUIElement(ref.Get());
    Frame();
  }
}

TEST_F(UIWindowTest, AClosingWindowIgnoresTapsOutside) {
  WindowLook look;
  look.animation = WndAnimationType::StateAnimator;
  look.outOfBounds = WndOutOfBoundsReaction::Destroy;
  StandInWindow* window = OpenUnique("Closing", look);
  Frames(20);
  manager->DeactivateUIElement(window);
  // The tap takes two frames and so falls within the close clip. If it counted, the Destroy
  // reaction would replace the deactivation.
  Tap(kCentre + glm::vec2(0, 500));
  driver.RunFor(1.0);
  EXPECT_FALSE(window->gameObject().activeSelf());
  EXPECT_FALSE(window->gameObject().destroyMarked()) << "the close in progress stays a deactivation";
}

TEST_F(UIWindowTest, OnlyPressesSeenWhileOpenCount) {
  WindowLook look;
  look.outOfBounds = WndOutOfBoundsReaction::Disable;
  StandInWindow* window = OpenUnique("Prompt", look);
  Frame();
  Tap(kCentre + glm::vec2(0, 500));  // closes it, and leaves its last press outside
  ASSERT_FALSE(window->gameObject().activeSelf());

  // A press that began before the window opened is released over it: not a tap outside.
  held.position = kCentre;
  held.down = true;
  Frame();
  // The same object comes back, so an outside press remembered from its first opening would make
  // the coming release close it.
  manager->ActivateUniqueUIElement(prefabs.back(), UILifeTime::Permanent, false, UILayer::Default);
  Frame();
  held.down = false;
  // This frame delivers the release, and the next one gives a wrong close time to show.
  Frame();
  Frame();
  EXPECT_TRUE(window->gameObject().activeSelf());
  // The next real tap outside still closes it.
  Tap(kCentre + glm::vec2(0, 500));
  EXPECT_FALSE(window->gameObject().activeSelf());
}

// A window that lays out cells and can leave some out.
class GridWindow : public StandInWindow {
 public:
  // Read while SpawnUIElements runs, so it must be filled before that call.
  std::set<int> skip;
  std::vector<int> initialized;

 protected:
  bool ShouldSpawnUIElement(int index) override { return skip.count(index) == 0; }
  void InitializeUIElement(engine::scene::GameObject&, int index) override { initialized.push_back(index); }
};

// Columns step right by offset.x and rows step down by offset.y. With two per row, the fifth
// element is in column 0 of the third row: x is 10 and y is 20 - 2 * 50 = -80.
TEST_F(UIWindowTest, SpawnedElementsFillRowsThenGoDown) {
  const game::ui::UIPrefab cell =
      game::ui::UIPrefab::FromFactory("Cell", [](engine::scene::World& w, engine::scene::GameObject* p) {
        auto* o = w.CreateGameObject("Cell", p);
        // Differs from the start point {10, 20} passed below, so the positions tell which origin
        // was used.
        o->AddComponent<engine::ui::RectTransform>()->anchoredPosition = {7, 9};
        return o;
      });
  using P = glm::vec2;
  struct Case {
    const char* name;
    float windowWidth;
    glm::vec2 offset;
    // An overwrite of 0 gives no row length. Then `optimal` chooses between fitting by width and
    // one per row.
    int count, perRowOverwrite;
    bool optimal, prefabOrigin;
    std::set<int> skip;
    std::vector<P> positions;
  };
  // Width 400 with a step of 100 fits four, so the fifth element wraps to y -30. Width 50 fits no
  // whole step, and then the row does not wrap at all.
  const Case cases[] = {
      {"as many per row as fit",
       400,
       {100, 50},
       5,
       0,
       true,
       false,
       {},
       {{10, 20}, {110, 20}, {210, 20}, {310, 20}, {10, -30}}},
      {"the row length given",
       400,
       {100, 50},
       5,
       2,
       false,
       false,
       {},
       {{10, 20}, {110, 20}, {10, -30}, {110, -30}, {10, -80}}},
      {"at least one per row", 400, {100, 50}, 2, 0, false, false, {}, {{10, 20}, {10, -30}}},
      {"no step sideways: one per row", 400, {0, 50}, 2, 0, true, false, {}, {{10, 20}, {10, -30}}},
      {"narrower than one step: one row", 50, {100, 50}, 3, 0, true, false, {}, {{10, 20}, {110, 20}, {210, 20}}},
      {"left-out indices leave no gap", 400, {100, 50}, 4, 2, false, false, {1}, {{10, 20}, {110, 20}, {10, -30}}},
      {"from the template's own place", 400, {100, 50}, 2, 0, true, true, {}, {{7, 9}, {107, 9}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowLook look;
    look.size = {c.windowWidth, 300};
    look.withButton = false;
    prefabs.push_back(Prefab<GridWindow>("Grid" + std::to_string(n++), look));
    auto* window = dynamic_cast<GridWindow*>(
        manager->ActivateUniqueUIElement(prefabs.back(), UILifeTime::Permanent, false, UILayer::Default));
    ASSERT_NE(window, nullptr);
    window->skip = c.skip;
    window->SpawnUIElements(cell, {10, 20}, c.offset, c.count, c.perRowOverwrite, c.optimal, nullptr, c.prefabOrigin);
    std::vector<P> got;
    for (const auto& e : window->SpawnedElements()) {
      got.push_back(e->GetComponent<engine::ui::RectTransform>()->anchoredPosition);
      EXPECT_EQ(&e->transform().parent()->gameObject(), &window->gameObject());
    }
    EXPECT_EQ(got, c.positions);
    // The initializer runs once for each spawned element and not for a left-out index: four asked
    // for with index 1 skipped gives three calls.
    EXPECT_EQ(window->initialized.size(), c.positions.size());
    // Gone with the window's deactivation.
    auto first = window->SpawnedElements().front();
    // The window has no animation and goes off within the call. The frame after it lets the
    // destruction of the cells finish.
    manager->DeactivateUIElement(window);
    Frame();
    EXPECT_TRUE(window->SpawnedElements().empty());
    EXPECT_EQ(first.Get(), nullptr);
  }
}

}  // namespace
