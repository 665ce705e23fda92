// The UI manager's elements: the name map, unique and added elements, the order of layers, modal
// blocking and the popup count.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using game::ui::UIElement;
using game::ui::UILayer;
using game::ui::UILifeTime;
using game::ui::UIPrefab;
using ui_test::Prefab;
using ui_test::StandInElement;
using ui_test::StandInWindow;

class UIManagerTest : public ui_test::UiFixture {
 public:
  UIManagerTest() {
    for (const char* name : {"Lobby", "Hud", "Settings", "Shop", "Reward", "Box", "Feedback", "Weapons", "Prompt"}) {
      prefabs[name] = Prefab<StandInWindow>(name);
    }
  }
  // Opens the one instance of a template, or brings the existing one back. A name that is not in
  // the map makes at() throw, so a typing error ends the test at once.
  UIElement* Unique(const std::string& name, UILayer layer, bool block = false) {
    return manager->ActivateUniqueUIElement(prefabs.at(name), UILifeTime::Permanent, block, layer);
  }
  // Makes a new instance on each call, even when one with the same name is open.
  UIElement* Add(const std::string& name, UILayer layer, bool block = false) {
    return manager->AddUIElement(prefabs.at(name), UILifeTime::Permanent, block, layer);
  }
  std::map<std::string, UIPrefab> prefabs;
};

TEST_F(UIManagerTest, ElementsAreOrderedByLayerAndANewOneGoesOnTopOfItsLayer) {
  using Step = std::pair<std::string, int>;  // name, layer (added; unique for the lobby and the HUD)
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The expected names from the bottom of the container to the top, so a later entry is drawn
    // over an earlier one.
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"settings under an open reward window", {{"Reward", 5}, {"Settings", 3}}, {"Settings", "Reward"}},
      {"a message box over everything below it",
       {{"Box", 6}, {"Lobby", 0}, {"Settings", 3}},
       {"Lobby", "Settings", "Box"}},
      {"within a layer, the newest on top", {{"Lobby", 0}, {"Weapons", 2}, {"Hud", 0}}, {"Lobby", "Hud", "Weapons"}},
      {"re-opened, the lobby goes back on top of its layer",
       {{"Lobby", 0}, {"Hud", 0}, {"Feedback", 1}, {"Lobby", 0}},
       {"Hud", "Lobby", "Feedback"}},
      {"a layer beyond the named ones", {{"Prompt", 10000}, {"Box", 6}}, {"Box", "Prompt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, layer] : c.steps) {
      // The lobby and the HUD are unique, so the second lobby step in the fourth case moves the
      // existing window and the name appears once in the expected order.
      const bool unique = name == "Lobby" || name == "Hud";
      UIElement* e = unique ? Unique(name, static_cast<UILayer>(layer)) : Add(name, static_cast<UILayer>(layer));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->gameObject().name(), name) << "named after the template";
    }
    EXPECT_EQ(Order(), c.order);
    for (const std::string& name : c.order) {
      UIElement* e = manager->GetUIElement(name);
      ASSERT_NE(e, nullptr);
      e->IsUnique = false;  // cleared for the next case
      manager->RemoveUIElement(e);
    }
    // Removed objects are gone from the container after the next frame. Without it the following
    // case would start with leftovers.
    Frame();
    EXPECT_TRUE(Order().empty());
  }
}

TEST_F(UIManagerTest, ChildrenBeforeTheFirstElementAreNeverTouched) {
  // A container that already holds a child when its manager starts keeps that child at the bottom.
  game::ui::UIManager* second = game::ui::UIManager::CreateCanvas(driver.world(), nullptr);
  auto* keep = driver.world().CreateGameObject("Keep");
  keep->AddComponent<engine::ui::RectTransform>();
  // The child is attached before Init, because Init takes the number of children it finds as the
  // index where the manager's own elements start.
  keep->transform().SetParent(&second->safeArea->transform(), false);
  second->Init(6, 3, 9);
  EXPECT_EQ(second->StartChildIndex(), 1);
  // The box is added first and the lobby second, so the lobby has to go beneath the box. It must
  // still land at index 1, after the kept child, and not at 0.
  second->AddUIElement(prefabs.at("Box"), UILifeTime::Permanent, false, UILayer::MessageBox);
  second->AddUIElement(prefabs.at("Lobby"), UILifeTime::Permanent, false, UILayer::Default);
  engine::scene::Transform& container = second->safeArea->transform();
  ASSERT_EQ(container.childCount(), 3u);
  EXPECT_EQ(container.GetChild(0)->gameObject().name(), "Keep");
  EXPECT_EQ(container.GetChild(1)->gameObject().name(), "Lobby");
  EXPECT_EQ(container.GetChild(2)->gameObject().name(), "Box");
}

// The entries are steps of one sequence, not separate cases: each acts on the windows left by
// those before it, so their order cannot be changed. The count runs 1, 1, 2, 2, 1, 1, 0, 0.
TEST_F(UIManagerTest, PopupCountFollowsOpenPopupsAndNeverGoesNegative) {
  struct Case {
    const char* name;
    std::function<void(UIManagerTest&)> act;
    int count;
  };
  // Filled by the first step and used by later ones. The lambdas capture it by reference, since it
  // is still null when the table is built.
  UIElement* settings = nullptr;
  const Case cases[] = {
      {"a unique popup opened twice counts once",
       [&](UIManagerTest& t) {
         settings = t.Unique("Settings", UILayer::PopupWindow);
         t.Unique("Settings", UILayer::PopupWindow);
       },
       1},
      {"a non-popup layer does not count", [](UIManagerTest& t) { t.Unique("Lobby", UILayer::Default); }, 1},
      {"an added popup counts", [](UIManagerTest& t) { t.Add("Reward", UILayer::RewardReceived); }, 2},
      {"the debug layer is outside the range", [](UIManagerTest& t) { t.Add("Feedback", UILayer::Debug); }, 2},
      {"closing the unique one once", [&](UIManagerTest& t) { t.manager->DeactivateUIElement(settings); }, 1},
      {"closing it again while it is closed", [&](UIManagerTest& t) { t.manager->DeactivateUIElement(settings); }, 1},
      {"removing the added one",
       [](UIManagerTest& t) { t.manager->RemoveUIElement(t.manager->GetUIElement("Reward")); }, 0},
      {"an extra close of a popup",
       [&](UIManagerTest& t) {
         // Switching the object on directly goes past the manager, so the window is active while
         // the count is 0. Closing it now would bring the count to -1 if it were not held at zero.
         settings->gameObject().SetActive(true);
         t.manager->DeactivateUIElement(settings);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act(*this);
    EXPECT_EQ(manager->PopupWindowCount(), c.count);
  }
}

TEST_F(UIManagerTest, ModalsBlockWhatLiesBelowUntilTheLastBlockerAboveCloses) {
  UIElement* lobby = Unique("Lobby", UILayer::Default);
  UIElement* settings = Unique("Settings", UILayer::PopupWindow);
  // The key differs but the template name is the same, so two boxes called Box are open together
  // and blocking has to follow the instance, not the name.
  prefabs["Box2"] = Prefab<StandInWindow>("Box");
  // The last argument makes the box a blocker: what lies below it stops being interactable, the
  // box itself does not.
  UIElement* first = Add("Box", UILayer::MessageBox, true);
  EXPECT_FALSE(lobby->Interactable);
  EXPECT_FALSE(settings->Interactable);
  EXPECT_TRUE(first->Interactable);
  UIElement* second = Add("Box2", UILayer::MessageBox, true);
  EXPECT_FALSE(first->Interactable) << "the second box blocks the first";
  EXPECT_TRUE(second->Interactable);
  auto* firstButton = first->gameObject().GetComponentInChildren<engine::ui::Button>(true);
  EXPECT_FALSE(firstButton->interactable) << "blocking reaches the element's buttons";

  // Closing the lower box first leaves the upper one's blocking in place.
  manager->RemoveUIElement(first);
  EXPECT_FALSE(lobby->Interactable) << "still under the second box";
  EXPECT_FALSE(settings->Interactable);
  manager->RemoveUIElement(second);
  EXPECT_TRUE(lobby->Interactable);
  EXPECT_TRUE(settings->Interactable);
  // Lets both removals finish, so the second half starts with just the lobby and the settings.
  Frame();

  // The other way round: closing the upper box frees only the lower one.
  first = Add("Box", UILayer::MessageBox, true);
  second = Add("Box2", UILayer::MessageBox, true);
  // The first box was blocked by the second alone and becomes free. The windows below are still
  // under the first box and stay blocked.
  manager->RemoveUIElement(second);
  EXPECT_TRUE(first->Interactable);
  EXPECT_FALSE(lobby->Interactable);
  EXPECT_FALSE(settings->Interactable);
  manager->RemoveUIElement(first);
  EXPECT_TRUE(lobby->Interactable);
  EXPECT_TRUE(settings->Interactable);
}

TEST_F(UIManagerTest, TheNameMapKeepsTheFirstInstanceAndForgetsOnlyTheOneRemoved) {
  UIElement* first = Add("Box", UILayer::MessageBox);
  UIElement* second = Add("Box", UILayer::MessageBox);
  ASSERT_NE(first, second);
  EXPECT_EQ(manager->GetUIElement("Box"), first);
  // The entry for this name points to the first instance, so removing the second may not erase it.
  // A removal by name alone would lose the window that is still open.
  manager->RemoveUIElement(second);
  EXPECT_EQ(manager->GetUIElement("Box"), first) << "another instance's entry stays";
  // Read before the next frame, while the removed object still exists.
  EXPECT_TRUE(second->Removed);
  manager->RemoveUIElement(first);
  EXPECT_EQ(manager->GetUIElement("Box"), nullptr);
  Frame();
  // Free again: the next one is kept.
  UIElement* third = Add("Box", UILayer::MessageBox);
  EXPECT_EQ(manager->GetUIElement("Box"), third);
  // A unique element stays in the map while deactivated and comes back as the same object.
  UIElement* lobby = Unique("Lobby", UILayer::Default);
  // Deactivating keeps both the object and its map entry. That is why the next Unique call can
  // return the same pointer instead of building a second lobby.
  manager->DeactivateUIElement(lobby);
  EXPECT_EQ(manager->GetUIElement("Lobby"), lobby);
  EXPECT_EQ(Unique("Lobby", UILayer::Default), lobby);
  EXPECT_TRUE(lobby->gameObject().activeSelf());
}

TEST_F(UIManagerTest, RequestsOnMissingOrFinishedElementsAreIgnored) {
  manager->DeactivateUIElement(nullptr);
  manager->RemoveUIElement(nullptr);
  manager->CloseUIElement(nullptr);
  UIElement* reward = Add("Reward", UILayer::RewardReceived);
  manager->RemoveUIElement(reward);
  // The second removal comes before the frame, while the pointer is still valid. The popup was
  // counted once, so the count must go from 1 to 0 and stay there.
  manager->RemoveUIElement(reward);
  EXPECT_EQ(manager->PopupWindowCount(), 0);
  // A window without a template is skipped, once logged.
  engine::core::LogCapture log;
  // A missing template gives a null result and no element, so callers have to expect null from
  // both ways of opening.
  EXPECT_EQ(manager->ActivateUniqueUIElement(UIPrefab::Missing("ChestRoomWindow"), UILifeTime::Permanent, false,
                                             UILayer::Default),
            nullptr);
  EXPECT_EQ(manager->AddUIElement(UIPrefab::Missing("ChestRoomWindow"), UILifeTime::Permanent, false, UILayer::Default),
            nullptr);
  // Two requests for the same missing window, one message: later requests stay silent.
  EXPECT_EQ(log.Count(engine::core::LogLevel::Info), 1);
  // CloseUIElement picks the way by the element's kind.
  UIElement* lobby = Unique("Lobby", UILayer::Default);
  UIElement* feedback = Add("Feedback", UILayer::ComboHitFeedback);
  // The added element is destroyed during the next frame, so it is watched through a Ref and its
  // pointer is not used after that.
  engine::scene::Ref<UIElement> feedbackRef(feedback);
  manager->CloseUIElement(lobby);
  manager->CloseUIElement(feedback);
  Frame();
  EXPECT_FALSE(lobby->gameObject().activeSelf());
  // Closing a unique element just hides it: it is inactive but not marked for destruction. The
  // added one is destroyed, as the empty Ref shows.
  EXPECT_FALSE(lobby->gameObject().destroyMarked());
  EXPECT_EQ(feedbackRef.Get(), nullptr);
}

TEST_F(UIManagerTest, SceneBoundElementsGoWithTheScene) {
  // Both elements share a layer and differ in their lifetime, so the lifetime alone decides which
  // one survives the unload.
  UIElement* lasting = manager->AddUIElement(prefabs.at("Reward"), UILifeTime::Permanent, false, UILayer::Default);
  engine::scene::Ref<UIElement> sceneBound =
      manager->AddUIElement(prefabs.at("Feedback"), UILifeTime::CurrentScene, false, UILayer::Default);
  // The canvas belongs to a persistent root in the game; here it is one itself.
  manager->gameObject().SetPersistent(true);
  driver.world().UnloadScene();
  Frame();
  EXPECT_EQ(sceneBound.Get(), nullptr);
  EXPECT_EQ(manager->GetUIElement("Feedback"), nullptr);
  EXPECT_EQ(manager->GetUIElement("Reward"), lasting);
}

}  // namespace
