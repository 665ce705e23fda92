// The message box from the shipped template: its buttons by response mask, the answers reported to
// the callback and the bus, closing, and the opening and closing events.
#include <gtest/gtest.h>

#include <any>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using game::core::MessageBoxEvent;
using game::core::MessageBoxResponse;
using game::core::UIMessageBoxClickedEvent;
using game::ui::MessageBoxWindow;

// Opens boxes on the UI manager from the shipped template and records each answer that reaches the
// callback.
class MessageBoxTest : public ui_test::UiFixture {
 public:
  MessageBoxTest() : store(std::string(HEWN_SOURCE_DIR) + "/content") {
    // The component types are registered and the store made current before the template is loaded
    // and built.
    app::RegisterComponentTypes();
    engine::content::ContentStore::SetCurrent(&store);
    std::string error;
    game::ui::UIPrefabs prefabs;
    prefabs.MessageBoxWindow = game::ui::UIPrefab::FromTemplate(store.LoadTemplate("MessageBoxWindow", error));
    EXPECT_TRUE(prefabs.MessageBoxWindow.valid()) << error;
    manager->SetPrefabs(prefabs);
  }
  // The store is a member and dies right after this body, so the static pointer to it must be
  // cleared first.
  ~MessageBoxTest() override { engine::content::ContentStore::SetCurrent(nullptr); }

  // One call of the callback. The box pointer is there to be compared; it does not keep the box
  // alive.
  struct Answer {
    MessageBoxResponse response;
    MessageBoxWindow* box;
    int userData;
  };
  // Without a callback an empty function is passed, which is how the box knows to close by itself.
  // The user data is always the int 7, and the callback casts it back to int, which would throw
  // for another type.
  MessageBoxWindow* Open(int mask, MessageBoxResponse back, bool withCallback = true, bool closeOnAnswer = false) {
    MessageBoxWindow::OnMessageBoxCallback callback;
    if (withCallback) {
      callback = [this, closeOnAnswer](MessageBoxResponse r, MessageBoxWindow& box, const std::any& data) {
        answers.push_back({r, &box, std::any_cast<int>(data)});
        if (closeOnAnswer) manager->CloseMessageBox(&box);
      };
    }
    return manager->OpenMessageBox("Title", "A message", mask, back, callback, std::any(7), false);
  }
  // Bus events wait in a queue until it is processed, so a test must call this before it looks at
  // what was recorded.
  void Drain() { game::core::EventManager::Process(1.0f); }
  // Walks the answers bit by bit (1 OK, 2 Cancel, 4 Yes, 8 No), so the names come in bit order
  // whatever the layout. An answer without a button is skipped.
  std::vector<std::string> Shown(MessageBoxWindow& box) {
    std::vector<std::string> names;
    for (int i = 0; i < MessageBoxWindow::kButtonCount; ++i) {
      auto* b = box.ButtonFor(static_cast<MessageBoxResponse>(1 << i));
      if (b && b->gameObject().activeSelf()) names.push_back(b->gameObject().name());
    }
    return names;
  }

  engine::content::ContentStore store;
  std::vector<Answer> answers;
};

TEST_F(MessageBoxTest, TheMaskShowsItsButtonsSideBySideInTheMiddle) {
  struct Case {
    int mask;
    std::vector<std::string> shown;
  };
  // The masks are sums of the answer bits: 3 = 1 + 2 is OK and Cancel, 12 = 4 + 8 is Yes and No,
  // and 15 is all four.
  const Case cases[] = {{1, {"OK"}}, {3, {"OK", "Cancel"}}, {12, {"Yes", "No"}}, {15, {"OK", "Cancel", "Yes", "No"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    MessageBoxWindow* box = Open(c.mask, MessageBoxResponse::No);
    ASSERT_NE(box, nullptr);
    // Lets the opening animation and the layout settle before positions are measured.
    Frames(20);
    EXPECT_EQ(Shown(*box), c.shown);
    EXPECT_EQ(box->ResponseMask(), c.mask);
    // Left to right without overlapping, around the card's middle.
    const float middle = CentreOf(box->gameObject()).x;
    // The start value lies far to the left of the screen, so the first button always passes the
    // overlap check.
    float lastRight = -1e9f, sum = 0.0f;
    for (const std::string& name : c.shown) {
      auto corners = box->gameObject()
                         .transform()
                         .Find("Card/Buttons/" + name)
                         ->gameObject()
                         .GetComponent<engine::ui::RectTransform>()
                         ->GetWorldCorners();
      // Corners 0 and 2 are opposite ones, so their x values are the left and right edges. Each
      // button must start to the right of where the one before ended.
      EXPECT_GT(corners[0].x, lastRight);
      lastRight = corners[2].x;
      sum += (corners[0].x + corners[2].x) / 2;
    }
    // The mean of the button centres must meet the card's middle, so hidden buttons may not leave
    // a gap in the row.
    EXPECT_NEAR(sum / static_cast<float>(c.shown.size()), middle, 0.5f);
    manager->CloseMessageBox(box);
    // Lets the closing animation finish, so the next mask opens with no old box around.
    Frames(30);
  }
}

TEST_F(MessageBoxTest, AnAnswerGoesToTheCallbackAndThenToTheBus) {
  // Yes is 4 and No is 8, so this is the mask 12 that both events report below.
  MessageBoxWindow* box = Open(MessageBoxWindow::kYesNoMask, MessageBoxResponse::No);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Title(), "Title");
  EXPECT_EQ(box->Message(), "A message");
  Drain();
  auto opened = events->Of<MessageBoxEvent>();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isOpening);
  EXPECT_EQ(opened[0].responseMask, 12);
  EXPECT_FALSE(opened[0].isError);
  // The box's own sound comes from that event; the window sounds are off.
  auto states = events->Of<game::core::UIWindowStateEvent>();
  ASSERT_FALSE(states.empty());
  EXPECT_FALSE(states.back().soundsEnabled);

  // The box gets time to open before it is tapped.
  Frames(20);
  Tap(CentreOf(box->ButtonFor(MessageBoxResponse::Yes)->gameObject()));
  // The callback has already run although the queue has not been processed; the bus event turns up
  // only after the Drain below.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].response, MessageBoxResponse::Yes);
  EXPECT_EQ(answers[0].box, box);
  EXPECT_EQ(answers[0].userData, 7);
  Drain();
  auto clicks = events->Of<UIMessageBoxClickedEvent>();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].response, 4);
  EXPECT_FALSE(box->IsClosing) << "with a callback, the callback decides when it closes";

  // The back key presses the button it names, shown or not.
  box->BackButtonResponse = MessageBoxResponse::Cancel;
  // Cancel is not in the mask 12, so its button is hidden, yet the back key still gives that
  // answer.
  PressBack();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].response, MessageBoxResponse::Cancel);

  engine::scene::Ref<MessageBoxWindow> ref(box);
  manager->CloseMessageBox(box);
  // The box still exists here, in its closing animation, so the second call reaches a live box and
  // must change nothing.
  manager->CloseMessageBox(box);
  Drain();
  auto all = events->Of<MessageBoxEvent>();
  // One opening and one closing event.
  ASSERT_EQ(all.size(), 2u) << "closed twice, reported once";
  EXPECT_FALSE(all[1].isOpening);
  EXPECT_EQ(all[1].responseMask, 12);
  // Time for the closing animation; box must not be used after this, only ref.
  driver.RunFor(0.5);
  EXPECT_EQ(ref.Get(), nullptr) << "gone after its close animation";
}

TEST_F(MessageBoxTest, ABoxWithoutACallbackClosesAfterAnyAnswer) {
  struct Case {
    const char* name;
    bool byBack;
  };
  for (const Case c : {Case{"a click", false}, Case{"the back key", true}}) {
    SCOPED_TRACE(c.name);
    MessageBoxWindow* box = Open(1, MessageBoxResponse::OK, /*withCallback=*/false);
    ASSERT_NE(box, nullptr);
    engine::scene::Ref<MessageBoxWindow> ref(box);
    Frames(20);
    if (c.byBack) {
      PressBack();
    } else {
      Tap(CentreOf(box->ButtonFor(MessageBoxResponse::OK)->gameObject()));
    }
    // The box counts as removed, and is off the popup count, as soon as it is answered. Its object
    // goes later, after the animation.
    EXPECT_TRUE(box->Removed);
    EXPECT_EQ(manager->PopupWindowCount(), 0);
    driver.RunFor(0.5);
    EXPECT_EQ(ref.Get(), nullptr);
    Drain();
  }
  // The record is not cleared between the cases: one click event from each of the two.
  EXPECT_EQ(events->Of<UIMessageBoxClickedEvent>().size(), 2u);
}

TEST_F(MessageBoxTest, ButtonLabelsCanBeRenamedByAnswer) {
  MessageBoxWindow* box = Open(15, MessageBoxResponse::No);
  box->SetButtonText(MessageBoxResponse::Yes, "Sure");
  box->SetButtonText(MessageBoxResponse::Cancel, "Later");
  // Looks among inactive children too, so a label is found whether or not its object is on.
  auto label = [&](MessageBoxResponse r) {
    return box->ButtonFor(r)->gameObject().GetComponentInChildren<engine::ui::Text>(true)->text;
  };
  EXPECT_EQ(label(MessageBoxResponse::Yes), "Sure");
  EXPECT_EQ(label(MessageBoxResponse::Cancel), "Later");
  // Renaming two buttons must leave the others alone.
  EXPECT_EQ(label(MessageBoxResponse::OK), "OK");
  engine::core::LogCapture log;
  // 6 is 2 + 4, Cancel and Yes together. It names no single button, so the call must only log a
  // warning.
  box->SetButtonText(static_cast<MessageBoxResponse>(6), "Both");
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "MessageBoxWindow: SetButtonText"));
}

TEST_F(MessageBoxTest, ABoxBlocksTapsOnWhatLiesBelow) {
  int clicks = 0;
  auto* below = manager->ActivateUniqueUIElement(ui_test::Prefab<ui_test::StandInWindow>("Lobby"),
                                                 game::ui::UILifeTime::Permanent, false, game::ui::UILayer::Default);
  below->gameObject().GetComponentInChildren<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
  // The lobby's button lies beside the box's card, under its dim.
  below->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition = {0, -700};
  // Shows first that a tap at this point does reach the lobby's button. Without that, the
  // unchanged count under the box would prove nothing.
  Tap(kCentre + glm::vec2(0, -700));
  EXPECT_EQ(clicks, 1);
  MessageBoxWindow* box = Open(1, MessageBoxResponse::OK);
  Frames(20);
  // The same point again, beside the card: the box must take taps over the whole screen, not just
  // on its card.
  Tap(kCentre + glm::vec2(0, -700));
  EXPECT_EQ(clicks, 0 + 1);
  manager->CloseMessageBox(box);
  // The tap below must wait until the box is gone, or it could still be blocked.
  Frames(30);
  Tap(kCentre + glm::vec2(0, -700));
  EXPECT_EQ(clicks, 2);
}

// The shipped window templates build without a problem, and the configuration finds the box.
TEST_F(MessageBoxTest, ShippedWindowTemplatesBuildCleanly) {
  for (const char* address : {"MessageBoxWindow", "UIReviewPrompt"}) {
    SCOPED_TRACE(address);
    // A fresh capture for each template, made before it is loaded, so messages from loading and
    // building both count, and only for this address.
    engine::core::LogCapture log;
    std::string error;
    engine::content::TemplatePtr source = store.LoadTemplate(address, error);
    ASSERT_NE(source, nullptr) << error;
    engine::content::ContentErrors problems;
    // Built directly, without the UI manager, so that the list of problems can be inspected.
    engine::scene::GameObject* made = engine::content::TemplateInstantiator::Instantiate(
        *source, driver.world(), &manager->safeArea->gameObject(), problems, &store);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(problems.empty()) << engine::content::JoinErrors(problems);
    EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 0);
    EXPECT_FALSE(log.Contains(engine::core::LogLevel::Warning, "Animator")) << "its controller is sound";
    EXPECT_NE(made->GetComponent<game::ui::UIWindow>(), nullptr);
  }
  game::ui::UIPrefabsConfig config;
  engine::content::ContentErrors problems;
  // The window is found by way of the shipped configuration here, where the fixture names its
  // template directly.
  EXPECT_TRUE(store.LoadRecord("config/UIPrefabsConfig.json", config, problems))
      << engine::content::JoinErrors(problems);
  game::ui::UIPrefabs prefabs = game::ui::UIPrefabs::Load(config, store);
  EXPECT_TRUE(prefabs.MessageBoxWindow.valid());
  EXPECT_EQ(prefabs.MessageBoxWindow.name(), "MessageBoxWindow");
}

}  // namespace
