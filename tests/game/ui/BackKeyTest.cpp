// The back key: each press goes to the topmost interactable element that takes it, and the level's
// answer (restart during play, "Quit?" before the start) comes only when no element took it and no
// popup is open.
#include <gtest/gtest.h>

#include <any>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "game/ui/AndroidBackButtonInputHandler.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using game::core::MessageBoxResponse;
using game::flow::LevelState;
using game::ui::AndroidBackButtonInputHandler;
using game::ui::MessageBoxWindow;
using game::ui::UILayer;
using game::ui::UILifeTime;

// A window that takes (or declines) the back key and counts the presses it was offered.
class BackWindow : public ui_test::StandInWindow {
 public:
  bool takes = true;
  int offered = 0;
  // Counts the offer even when the window declines, and a false return lets the press go on to the
  // next candidate.
  bool HandleBack() override {
    ++offered;
    return takes;
  }
};

class BackKeyTest : public ui_test::UiFixture {
 public:
  // The component types are registered before the message box template is loaded, and the prefabs
  // are set before any test can open a box. The handler's three hooks capture this fixture, so a
  // test steers the level by assigning state and reads the outcome from the counters.
  BackKeyTest() : store(std::string(HEWN_SOURCE_DIR) + "/content") {
    app::RegisterComponentTypes();
    engine::content::ContentStore::SetCurrent(&store);
    std::string error;
    game::ui::UIPrefabs prefabs;
    prefabs.MessageBoxWindow = game::ui::UIPrefab::FromTemplate(store.LoadTemplate("MessageBoxWindow", error));
    manager->SetPrefabs(prefabs);
    handler = driver.world()
                  .CreateGameObject("BackButton", &manager->gameObject())
                  ->AddComponent<AndroidBackButtonInputHandler>();
    handler->SetLevelStateLookup([this] { return state; });
    handler->SetRestartLevel([this] { ++restarts; });
    handler->SetLevelLeaveReporter([this](int) { ++leaves; });
  }
  // The members outlive the destructor's body, so the shared pointer is cleared while the store
  // still exists.
  ~BackKeyTest() override { engine::content::ContentStore::SetCurrent(nullptr); }

  // Returns the live element made from the prefab, not the prefab itself, so a test can change how
  // it answers after it has been added.
  BackWindow* Window(const std::string& name, UILayer layer) {
    return dynamic_cast<BackWindow*>(
        manager->AddUIElement(ui_test::Prefab<BackWindow>(name), UILifeTime::Permanent, false, layer));
  }
  // Opens a Yes/No box whose back key response is No. Its callback notes which box answered and
  // closes that box itself. The answers vector is kept by pointer and must outlive the box.
  MessageBoxWindow* Box(std::vector<std::string>* answers, const std::string& name) {
    return manager->OpenMessageBox(
        name, "", MessageBoxWindow::kYesNoMask, MessageBoxResponse::No,
        [this, answers, name](MessageBoxResponse r, MessageBoxWindow& box, const std::any&) {
          answers->push_back(name + (r == MessageBoxResponse::No ? ":No" : ":other"));
          manager->CloseMessageBox(&box);
        },
        std::any(), false);
  }
  // A closed box can still hang under the parent for a while, so boxes marked Removed are left out
  // of the count.
  int OpenBoxes() const {
    int n = 0;
    engine::scene::Transform* parent = manager->ParentOfElements();
    for (size_t i = 0; i < parent->childCount(); ++i) {
      auto* box = parent->GetChild(i)->gameObject().GetComponent<MessageBoxWindow>();
      if (box && !box->Removed) ++n;
    }
    return n;
  }

  engine::content::ContentStore store;
  AndroidBackButtonInputHandler* handler = nullptr;
  LevelState state = LevelState::WaitingToStart;
  int restarts = 0;
  int leaves = 0;
};

TEST_F(BackKeyTest, TheLevelAnswersOnlyWhenNothingElseDid) {
  struct Case {
    const char* name;
    LevelState state;
    std::function<void(BackKeyTest&)> setup;
    int restarts;
    int boxes;   // open message boxes after the press
    bool taken;  // by something in the game (else the window leaves the game)
  };
  // A null setup means no element is added. In the popup row the window declines the press, yet
  // the level must not restart, and the press still counts as taken. The same declining window on
  // the default layer lets the restart through.
  const Case cases[] = {
      {"during play the level starts again", LevelState::UserInput, nullptr, 1, 0, true},
      {"before the start it asks", LevelState::WaitingToStart, nullptr, 0, 1, true},
      {"a lost level does nothing", LevelState::Lost, nullptr, 0, 0, false},
      {"a won level does nothing", LevelState::Win, nullptr, 0, 0, false},
      {"an open popup keeps it", LevelState::UserInput,
       [](BackKeyTest& t) { t.Window("Settings", UILayer::PopupWindow)->takes = false; }, 0, 0, true},
      {"an element that takes it keeps it", LevelState::UserInput,
       [](BackKeyTest& t) { t.Window("Panel", UILayer::Default); }, 0, 0, true},
      {"an element that declines passes it on", LevelState::UserInput,
       [](BackKeyTest& t) { t.Window("Panel", UILayer::Default)->takes = false; }, 1, 0, true},
      {"a blocked element is passed over", LevelState::UserInput,
       [](BackKeyTest& t) { t.Window("Panel", UILayer::Default)->SetInteractable(false); }, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the state and counters are set afresh here and the elements
    // are cleared at the end of each round.
    state = c.state;
    restarts = leaves = 0;
    if (c.setup) c.setup(*this);
    Frame();
    PressBack();
    EXPECT_EQ(restarts, c.restarts);
    EXPECT_EQ(leaves, c.restarts) << "each restart by the back key is reported as left";
    EXPECT_EQ(OpenBoxes(), c.boxes);
    EXPECT_EQ(backTaken, c.taken);
    if (c.boxes > 0) {
      MessageBoxWindow* box = handler->QuitBox();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->Title(), "Quit?");
      EXPECT_EQ(box->Message(), "Do you want to quit the game?");
      EXPECT_EQ(box->ResponseMask(), 12);
      EXPECT_EQ(box->BackButtonResponse, MessageBoxResponse::No);
      // Left open, this box would take the back key in the next case.
      manager->CloseMessageBox(box);
    }
    // Both names are removed whatever the case has opened, and the frames after that let the
    // closing elements go before the next press.
    for (const char* name : {"Settings", "Panel"}) manager->RemoveUIElement(manager->GetUIElement(name));
    Frames(30);
  }
}

TEST_F(BackKeyTest, TheQuitQuestionIsAnsweredByItsButtonsAndTheBackKey) {
  state = LevelState::WaitingToStart;
  PressBack();
  MessageBoxWindow* box = handler->QuitBox();
  ASSERT_NE(box, nullptr);
  // The box gets some frames to open before it is asked to react to a key or a tap.
  Frames(20);
  // A second press answers No: the box closes, and the same press does not ask again.
  PressBack();
  EXPECT_TRUE(box->Removed);
  // If the press that closed the box had also reached the level, a new question would be open here
  // and the count would be 1.
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_FALSE(engine::platform::Application::quitRequested());
  Frames(30);
  // Asked again, No by its button closes it too; Yes quits.
  PressBack();
  // The earlier box has been closed, so the handler is asked for the new one each time the
  // question comes up.
  box = handler->QuitBox();
  Frames(20);
  Tap(CentreOf(box->ButtonFor(MessageBoxResponse::No)->gameObject()));
  EXPECT_TRUE(box->Removed);
  EXPECT_FALSE(engine::platform::Application::quitRequested());
  Frames(30);
  PressBack();
  box = handler->QuitBox();
  Frames(20);
  Tap(CentreOf(box->ButtonFor(MessageBoxResponse::Yes)->gameObject()));
  // Only the Yes button sets the quit request; the checks after both No answers show that it was
  // still unset until now.
  EXPECT_TRUE(engine::platform::Application::quitRequested());
}

TEST_F(BackKeyTest, OnlyTheTopmostOfTwoBoxesAnswersAPress) {
  // During play a press that slipped through to the level would raise restarts, which the last
  // check expects to be 0.
  state = LevelState::UserInput;  // and the level, under them, hears nothing
  std::vector<std::string> answers;
  // The box opened last lies on top, so the order of these two calls decides which one answers
  // first.
  Box(&answers, "lower");
  Box(&answers, "upper");
  Frames(20);
  PressBack();
  EXPECT_EQ(answers, std::vector<std::string>{"upper:No"});
  EXPECT_EQ(OpenBoxes(), 1);
  // With the upper box closed, the lower one becomes the topmost and takes the second press.
  PressBack();
  EXPECT_EQ(answers, (std::vector<std::string>{"upper:No", "lower:No"}));
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_EQ(restarts, 0);
}

}  // namespace
