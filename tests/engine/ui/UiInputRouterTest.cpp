// Pointer routing to buttons and toggles, and the back key's dispatch.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInputRouter.h"

namespace {

using engine::input::Input;
using engine::input::KeyCode;
using engine::ui::Button;
using engine::ui::UiInputRouter;

// Drives a UiInputRouter with simulated pointer and key frames and checks which button, toggle or
// back handler reacts. A test builds its scene in the fixture's world; each simulated frame then
// opens an input frame, sets the pointer or key and calls Process, after which the test reads
// click counters and router flags. Input and screen size are static state, so the fixture resets
// them on both sides of a test.
class UiRouting : public ::testing::Test {
 protected:
  UiRouting() : router(world) {
    engine::ui::Canvas::SetScreenSize({1000, 1000});
    Input::ResetForTests();
    root = world.CreateGameObject("Canvas");
    root->AddComponent<engine::ui::Canvas>();
  }
  ~UiRouting() override {
    engine::ui::Canvas::SetScreenSize({540, 960});
    Input::ResetForTests();
  }
  // A 100 x 100 element centred at `centre` (screen pixels), with an image.
  engine::scene::GameObject* Element(const char* name, engine::scene::GameObject* parent, glm::vec2 centre,
                                     glm::vec2 size = {100, 100}) {
    auto* o = world.CreateGameObject(name, parent);
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    // Both anchors sit on the parent's lower-left corner, so anchoredPosition is measured from
    // there.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = size;
    glm::vec2 parentOrigin{0, 0};
    if (parent != root) {
      // A parent other than root, another canvas included, must have a RectTransform, because the
      // result is used unchecked.
      auto c = parent->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
      parentOrigin = {c[0].x, c[0].y};
    }
    // Turns a screen position into one relative to the parent. The viewport centred at {200, 800}
    // has its corner at {150, 750}, so a button at {250, 800} gets {100, 50}.
    rt->anchoredPosition = centre - parentOrigin;
    o->AddComponent<engine::ui::Image>();
    return o;
  }
  Button* AddButton(const char* name, glm::vec2 centre, int* clicks, engine::scene::GameObject* parent = nullptr) {
    auto* b = Element(name, parent ? parent : root, centre)->AddComponent<Button>();
    // The listener keeps the raw pointer, so the counter must live as long as the button can be
    // clicked.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // One frame: the pointer at `p`, the button as given.
  void Frame(glm::vec2 p, bool down) {
    // The order matters: the new frame is opened first, then the pointer is set, and the router
    // runs last because it reads the state it finds.
    Input::State().BeginFrame();
    Input::State().SetPointerPosition(p);
    Input::State().SetPointerButton(0, down);
    router.Process();
  }
  void Tap(glm::vec2 from, glm::vec2 to) {
    // A tap takes two frames and ends with the button up, so the next tap starts with a fresh
    // press.
    Frame(from, true);
    Frame(to, false);
  }
  engine::scene::World world;
  UiInputRouter router;
  engine::scene::GameObject* root;
};

TEST_F(UiRouting, ClickNeedsPressAndReleaseOnTheSameElement) {
  int a = 0, b = 0;
  Button* first = AddButton("A", {200, 200}, &a);
  AddButton("B", {500, 200}, &b);
  struct Case {
    const char* name;
    glm::vec2 from, to;
    int clicksA, clicksB;
  };
  const Case cases[] = {{"tap inside", {200, 200}, {210, 190}, 1, 0},
                        {"press inside, release outside", {200, 200}, {700, 700}, 0, 0},
                        {"press outside, release inside", {700, 700}, {200, 200}, 0, 0},
                        {"press on one, release on the other", {200, 200}, {500, 200}, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The buttons live through all cases, so their counters start again at zero for each.
    a = b = 0;
    Tap(c.from, c.to);
    EXPECT_EQ(a, c.clicksA);
    EXPECT_EQ(b, c.clicksB);
  }
  // The press position is kept on the element; while held it shows pressed.
  Frame({230, 170}, true);
  EXPECT_EQ(first->pressPosition(), glm::vec2(230, 170));
  EXPECT_EQ(first->currentState(), engine::ui::SelectionState::Pressed);
  EXPECT_TRUE(router.pressBeganOverUi());
  // The release has to come first; without it the next frame would continue the old hold instead
  // of beginning a press over empty space.
  Frame({230, 170}, false);
  Frame({900, 900}, true);
  EXPECT_FALSE(router.pressBeganOverUi());
  EXPECT_FALSE(UiInputRouter::IsPointerOverUi());
}

TEST_F(UiRouting, TopmostElementWins) {
  int below = 0, above = 0;
  AddButton("Below", {300, 300}, &below);
  // The squares span 250 to 350 and 270 to 370 on both axes, so a tap at {320, 320} hits both and
  // only the order decides.
  Button* top = AddButton("Above", {320, 320}, &above);
  Tap({320, 320}, {320, 320});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // Moved to the front, the other one is on top.
  world.Find("Below")->transform().SetAsLastSibling();
  Tap({320, 320}, {320, 320});
  EXPECT_EQ(below, 1);
  // A canvas with a higher sorting order lies over both.
  auto* overlay = world.CreateGameObject("Overlay");
  overlay->AddComponent<engine::ui::Canvas>()->sortingOrder = 1;
  int over = 0;
  AddButton("Over", {320, 320}, &over, overlay);
  Tap({320, 320}, {320, 320});
  EXPECT_EQ(over, 1);
  // Still the two clicks from the earlier taps, so the third tap reached neither lower button.
  EXPECT_EQ(above + below, 2);
  (void)top;
}

TEST_F(UiRouting, BlockingPassingThroughAndMasks) {
  int back = 0, front = 0;
  AddButton("Back", {500, 500}, &back);
  struct Case {
    const char* name;
    // A plain function pointer, so the case lambdas cannot capture; whatever they change must be
    // reached through the cover.
    void (*setup)(engine::scene::GameObject& cover);
    int backClicks;
    bool overUi;
  };
  const Case cases[] = {
      {"a plain image covers the button", [](engine::scene::GameObject&) {}, 0, true},
      {"a non-raycast image does not",
       [](engine::scene::GameObject& c) { c.GetComponent<engine::ui::Image>()->raycastTarget = false; }, 1, true},
      {"a group that does not block lets the pointer through",
       [](engine::scene::GameObject& c) { c.AddComponent<engine::ui::CanvasGroup>()->blocksRaycasts = false; }, 1, true},
      {"a non-interactable button still blocks",
       [](engine::scene::GameObject& c) { c.AddComponent<Button>()->interactable = false; }, 0, true},
      {"an inactive cover is not there", [](engine::scene::GameObject& c) { c.SetActive(false); }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    back = 0;
    // Created after the back button, the cover is the later sibling and lies on top, and its 300 x
    // 300 hides the whole 100 x 100 button.
    auto* cover = Element("Cover", root, {500, 500}, {300, 300});
    c.setup(*cover);
    Tap({500, 500}, {500, 500});
    EXPECT_EQ(back, c.backClicks);
    // Stays true even where the cover lets the pointer through, because the back button below is
    // UI as well.
    EXPECT_EQ(router.pointerOverUi(), c.overUi);
    // Removed at once, or it would also cover the button in the next case.
    world.Destroy(cover);
    world.FlushDestroyed();
  }
  // A button inside a mask is reachable only inside the mask's rectangle.
  auto* viewport = Element("Viewport", root, {200, 800}, {100, 100});
  viewport->AddComponent<engine::ui::Mask>();
  viewport->GetComponent<engine::ui::Image>()->raycastTarget = false;
  AddButton("Scrolled", {250, 800}, &front, viewport);  // half of it sticks out to the right
  // The mask spans x 150 to 250 and the button 200 to 300: 280 is on the button but cut off, while
  // 240 lies in both.
  Tap({280, 800}, {280, 800});
  EXPECT_EQ(front, 0);
  EXPECT_FALSE(router.pointerOverUi());
  Tap({240, 800}, {240, 800});
  EXPECT_EQ(front, 1);
}

TEST_F(UiRouting, CanvasGroupAndInteractableTurnButtonsOff) {
  int clicks = 0;
  auto* panel = Element("Panel", root, {500, 500}, {400, 400});
  panel->GetComponent<engine::ui::Image>()->raycastTarget = false;
  Button* button = AddButton("Button", {500, 500}, &clicks, panel);
  auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
  // Set on the parent panel, not the button, yet it must reach the button and show as its Disabled
  // state.
  group->interactable = false;
  Tap({500, 500}, {500, 500});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentState(), engine::ui::SelectionState::Disabled);
  group->interactable = true;
  Tap({500, 500}, {500, 500});
  EXPECT_EQ(clicks, 1);
  // Turned off between press and release: no click.
  Frame({500, 500}, true);
  // The press was accepted, so this shows that the button must also be interactable at the
  // release.
  button->interactable = false;
  Frame({500, 500}, false);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiRouting, TogglesFlipAndGroupsKeepOneOn) {
  auto* groupObject = Element("Group", root, {500, 500}, {600, 200});
  groupObject->GetComponent<engine::ui::Image>()->raycastTarget = false;
  auto* group = groupObject->AddComponent<engine::ui::ToggleGroup>();
  auto* a = Element("A", groupObject, {300, 500})->AddComponent<engine::ui::Toggle>();
  auto* b = Element("B", groupObject, {700, 500})->AddComponent<engine::ui::Toggle>();
  auto* check = world.CreateGameObject("Check", &a->gameObject());
  // The checkmark is given by object name; the child called "Check" is then switched on and off
  // with the toggle.
  a->checkmark = "Check";
  std::vector<bool> heard;
  a->AddListener([&](bool on) { heard.push_back(on); });
  Tap({300, 500}, {300, 500});
  EXPECT_TRUE(a->isOn());
  EXPECT_TRUE(check->activeSelf());
  Tap({300, 500}, {300, 500});
  EXPECT_FALSE(a->isOn());
  // Listeners get the new value, once for each flip.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_FALSE(check->activeSelf());

  a->SetGroup(group);
  b->SetGroup(group);
  Tap({300, 500}, {300, 500});
  Tap({700, 500}, {700, 500});
  // Both toggles were off when they joined. Tapping A turned it on, and tapping B then turned A
  // off.
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  Tap({700, 500}, {700, 500});  // the group keeps one on
  EXPECT_TRUE(b->isOn());
  group->allowSwitchOff = true;
  Tap({700, 500}, {700, 500});
  EXPECT_FALSE(b->isOn());
}

class BackKey : public UiRouting {
 protected:
  // Leaves the key down, so a second call without Release simulates holding it.
  void Press(KeyCode key) {
    Input::State().BeginFrame();
    Input::State().SetKey(key, true);
    router.Process();
  }
  void Release(KeyCode key) {
    Input::State().BeginFrame();
    Input::State().SetKey(key, false);
    router.Process();
  }
};

TEST_F(BackKey, GoesOncePerPressToTheTopmostHandler) {
  auto* lower = Element("Lower", root, {500, 500});
  auto* upper = Element("Upper", root, {500, 500});
  std::vector<std::string> calls;
  // Captured by reference, so the test can change the upper handler's answer between presses.
  bool upperTakes = true;
  // A handler belongs to a component, whose place in the scene ranks it. Returning true ends the
  // dispatch, false passes the press on.
  router.RegisterBackHandler(*lower->GetComponent<engine::ui::Image>(), [&] {
    calls.push_back("lower");
    return true;
  });
  router.RegisterBackHandler(*upper->GetComponent<engine::ui::Image>(), [&] {
    calls.push_back("upper");
    return upperTakes;
  });
  Press(KeyCode::Escape);
  EXPECT_TRUE(router.backHandledThisFrame());
  Press(KeyCode::Escape);  // still held: no second press
  EXPECT_FALSE(router.backPressedThisFrame());
  EXPECT_FALSE(router.backHandledThisFrame());
  Release(KeyCode::Escape);
  EXPECT_EQ(calls, (std::vector<std::string>{"upper"}));

  // Declined by the top one: the next one down takes it.
  calls.clear();
  upperTakes = false;
  // Backspace works as a back key just as Escape does.
  Press(KeyCode::Backspace);
  EXPECT_EQ(calls, (std::vector<std::string>{"upper", "lower"}));
  EXPECT_TRUE(router.backHandledThisFrame());
  Release(KeyCode::Backspace);

  // Inactive owners are skipped; with nobody left the press is not handled.
  calls.clear();
  lower->SetActive(false);
  upper->SetActive(false);
  Press(KeyCode::Escape);
  EXPECT_TRUE(calls.empty());
  // Pressed and handled are separate flags, so a press that nobody took can still be noticed.
  EXPECT_TRUE(router.backPressedThisFrame());
  EXPECT_FALSE(router.backHandledThisFrame());
}

TEST_F(BackKey, AHandlerMayUnregisterTheNextOne) {
  auto* lower = Element("Lower", root, {500, 500});
  auto* upper = Element("Upper", root, {500, 500});
  int lowerCalls = 0;
  UiInputRouter::HandlerId lowerId =
      router.RegisterBackHandler(*lower->GetComponent<engine::ui::Image>(), [&] { return ++lowerCalls > 0; });
  router.RegisterBackHandler(*upper->GetComponent<engine::ui::Image>(), [&] {
    // Removes an entry while the router is still dispatching; the router must not go on to call
    // it.
    router.UnregisterBackHandler(lowerId);
    return false;
  });
  Press(KeyCode::Escape);
  EXPECT_EQ(lowerCalls, 0);
  EXPECT_FALSE(router.backHandledThisFrame());
}

}  // namespace
