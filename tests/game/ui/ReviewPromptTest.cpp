// The review prompt from the shipped template: rating, confirming with the thank-you and the store
// page, closing without a rating, the preference that remembers a review across runs, and the game
// standing still while it is open.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::platform::Preferences;
using game::core::Event_ReviewPrompt;
using game::ui::UIReviewPrompt;

// Stands in for the store service. It answers true, so the prompt sees a page that opened, and it
// keeps each address in call order, so a test can check both whether a page was asked for and
// which one.
struct RecordingStore : sdk::review::IStoreReview {
  bool OpenStorePage(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// Fixture that puts the shipped prompt template into a test world. The content store, the
// preferences folder and the fake store page belong to the fixture, while the content store
// pointer and the shared preferences are global and are therefore reset when it goes.
class ReviewPromptTest : public ui_test::UiFixture {
 public:
  // A value outside the named layers needs the cast. An element placed here must leave the
  // manager's popup count at zero.
  static constexpr game::ui::UILayer kPromptLayer = static_cast<game::ui::UILayer>(10000);

  ReviewPromptTest() : store(std::string(HEWN_SOURCE_DIR) + "/content") {
    // The process id keeps test processes that run side by side apart. Removing the folder first
    // clears what an earlier process with the same id may have left, so each test starts without a
    // stored review.
    dataDir = std::filesystem::temp_directory_path() / ("hewn-review-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    // The path is set before the shared preferences are dropped, so that their next use starts
    // from this test's folder and not from values held in memory.
    engine::platform::Application::SetPersistentDataPath(dataDir);
    Preferences::ResetShared();
    app::RegisterComponentTypes();
    engine::content::ContentStore::SetCurrent(&store);
    std::string error;
    source = store.LoadTemplate("UIReviewPrompt", error);
    // An EXPECT and not an ASSERT, because the fatal gtest macros return from the function and so
    // cannot be used in a constructor.
    EXPECT_NE(source, nullptr) << error;
    manager->SetStoreReview(&storePage);
    timeScale = driver.world().CreateGameObject("TimeScaleManager")->AddComponent<game::flow::TimeScaleManager>();
    Frame();
  }
  ~ReviewPromptTest() override {
    // The global pointer refers to a member of this fixture, so it has to be cleared before that
    // member is destroyed.
    engine::content::ContentStore::SetCurrent(nullptr);
    Preferences::ResetShared();
    std::filesystem::remove_all(dataDir);
  }

  // Opens the prompt with the given store address. The address is written into a fresh Template
  // built from the loaded one, so a later call in the same test starts from the shipped values
  // again.
  UIReviewPrompt* Open(const std::string& url = "https://play.google.com/store/apps/details?id=com.hewn.game") {
    auto copy = std::make_shared<engine::content::Template>(*source);
    for (auto& component : copy->root["components"]) {
      if (component["type"] == "UIReviewPrompt") component["m_ratingURL_android"] = url;
    }
    auto* prompt = dynamic_cast<UIReviewPrompt*>(manager->AddUIElement(
        game::ui::UIPrefab::FromTemplate(copy), game::ui::UILifeTime::Permanent, false, kPromptLayer));
    EXPECT_NE(prompt, nullptr);
    Frames(20);  // popped in
    return prompt;
  }
  void TapButton(engine::ui::Button* button) {
    // A failed ASSERT leaves just this helper, not the calling test. The tap then goes to the
    // button's centre as screen input, so a button that cannot be pressed is tested as a player
    // would meet it.
    ASSERT_NE(button, nullptr);
    Tap(CentreOf(button->gameObject()));
  }
  // Gives the reported ratings since the events were last cleared. Queued events are delivered
  // first, as a report may still be waiting. The list is not emptied by reading, so a second call
  // shows the same entries plus later ones, which is how a double report is found.
  std::vector<int> Ratings() {
    game::core::EventManager::Process(1.0f);
    std::vector<int> ratings;
    for (const auto& e : events->Of<Event_ReviewPrompt>()) ratings.push_back(e.rating);
    return ratings;
  }
  // True when the manager's flag and the engine's time scale agree. A false result can mean that
  // just one of them ended, so the test of a confirmed rating checks the scale itself as well.
  bool Paused() const { return timeScale->IsGamePaused() && engine::time::Time::timeScale() == 0.0f; }

  std::filesystem::path dataDir;
  engine::content::ContentStore store;
  engine::content::TemplatePtr source;
  RecordingStore storePage;
  game::flow::TimeScaleManager* timeScale = nullptr;
};

TEST_F(ReviewPromptTest, AConfirmedRatingThanksClosesByItselfAndSendsGoodRatersToTheStore) {
  struct Case {
    int rating;
    bool toStore;
  };
  // The two sides of the limit: 3 thanks the player without opening the page, 4 and 5 open it.
  for (const Case c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.rating);
    // All cases share one fixture, so both recordings are emptied, or the counts below would
    // include the case before.
    storePage.opened.clear();
    events->heard.clear();
    UIReviewPrompt* prompt = Open();
    // The prompt destroys itself later in the test. The Ref then reads as null, where the plain
    // pointer would dangle.
    engine::scene::Ref<UIReviewPrompt> ref(prompt);
    EXPECT_TRUE(Paused()) << "the game stands still under the prompt";
    EXPECT_EQ(manager->PopupWindowCount(), 0) << "the prompt is not a popup";
    // Star buttons count from zero and ratings from one, so a rating of 4 is a tap on button 3.
    TapButton(prompt->StarButton(c.rating - 1));
    TapButton(prompt->ConfirmButton());
    EXPECT_TRUE(prompt->IsThankYouShowing());
    EXPECT_TRUE(driver.world().Find("ThankYou") != nullptr);
    EXPECT_FALSE(prompt->gameObject().transform().Find("Card")->gameObject().activeSelf());
    EXPECT_EQ(Ratings(), std::vector<int>{c.rating});
    EXPECT_EQ(storePage.opened.size(), c.toStore ? 1u : 0u);
    if (c.toStore) {
      EXPECT_EQ(storePage.opened[0], "https://play.google.com/store/apps/details?id=com.hewn.game");
    }
    // The stored review stays for the following cases, so the second and third pass also show that
    // the prompt opens after a review is done.
    EXPECT_TRUE(UIReviewPrompt::HasDoneReview());
    // It closes itself after its thank-you time in real seconds, while the game stands still.
    const double confirmed = driver.clock().Now();
    while (ref && driver.clock().Now() - confirmed < 5.0) Frame();
    // The loop also ends after five seconds, so a prompt that never closes fails here instead of
    // hanging the test.
    EXPECT_EQ(ref.Get(), nullptr);
    // The time scale is zero during the wait, so a timer in game time would never run out. The
    // expected 1.5 seconds are measured on the driver's real clock.
    EXPECT_NEAR(driver.clock().Now() - confirmed, 1.5, 0.05);
    // The pause is checked one frame after the prompt has gone, which gives the time scale manager
    // an update in which to let the game run.
    Frame();
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(engine::time::Time::timeScale(), 1.0f);
    EXPECT_EQ(Ratings(), std::vector<int>{c.rating}) << "no second report";
  }
}

TEST_F(ReviewPromptTest, AReviewIsRememberedInLaterRuns) {
  EXPECT_FALSE(UIReviewPrompt::HasDoneReview());
  EXPECT_FALSE(UIReviewPrompt::HasSeenReview());
  UIReviewPrompt* prompt = Open();
  EXPECT_TRUE(UIReviewPrompt::HasSeenReview()) << "seen in this run";
  EXPECT_FALSE(UIReviewPrompt::HasDoneReview());
  TapButton(prompt->StarButton(4));
  TapButton(prompt->ConfirmButton());
  // A later run: the statics start over and the preferences are read from the disk.
  UIReviewPrompt::ResetStaticsForTests();
  // Both resets are needed: the first drops what the prompt class remembers, the second drops the
  // loaded preferences. What is still true afterwards must come from the file.
  Preferences::ResetShared();
  EXPECT_EQ(Preferences::Shared().GetInt(UIReviewPrompt::m_playerPrefKeyReviewPrompt), 1);
  EXPECT_TRUE(UIReviewPrompt::HasDoneReview());
  // Seen is true although the session flag below is false, so a stored review alone is enough for
  // it.
  EXPECT_TRUE(UIReviewPrompt::HasSeenReview());
  EXPECT_FALSE(UIReviewPrompt::HasSeenReviewThisPlaySession());
}

TEST_F(ReviewPromptTest, StarsLightUpToTheChosenOneAndConfirmWaitsForOne) {
  UIReviewPrompt* prompt = Open();
  EXPECT_FALSE(prompt->ConfirmButton()->interactable);
  // The tap lands on a disabled button, so there must be neither a thank-you nor an event.
  TapButton(prompt->ConfirmButton());
  EXPECT_FALSE(prompt->IsThankYouShowing());
  EXPECT_TRUE(Ratings().empty());
  TapButton(prompt->StarButton(1));
  EXPECT_EQ(prompt->CurrentRating(), 2);
  EXPECT_TRUE(prompt->ConfirmButton()->interactable);
  // The colour is 255, 235 and 4 out of 255: 235 / 255 = 0.92156863 and 4 / 255 = 0.015686275. The
  // comparison is exact, so the digits matter.
  const glm::vec4 lit{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prompt->StarButton(i)->targetGraphic()->color, i < 2 ? lit : prompt->StarDefaultColor());
  }
  // Choosing fewer stars must also put out those above the new choice: going from 2 to 1 returns
  // the second star to its default colour.
  TapButton(prompt->StarButton(0));
  EXPECT_EQ(prompt->StarButton(1)->targetGraphic()->color, prompt->StarDefaultColor());
}

TEST_F(ReviewPromptTest, ClosingWithoutARatingReportsNoneAndLetsTheGameRun) {
  struct Case {
    const char* name;
    bool byBack;
  };
  for (const Case c : {Case{"the close button", false}, Case{"the back key", true}}) {
    SCOPED_TRACE(c.name);
    events->heard.clear();
    UIReviewPrompt* prompt = Open();
    engine::scene::Ref<UIReviewPrompt> ref(prompt);
    if (c.byBack) {
      PressBack();
    } else {
      TapButton(prompt->CloseButton());
    }
    // A close without a choice still sends one event, with rating 0, so listeners can tell it from
    // a real rating of 1 to 5.
    EXPECT_EQ(Ratings(), std::vector<int>{0});
    Frame();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(UIReviewPrompt::HasDoneReview());
  }
}

TEST_F(ReviewPromptTest, DuringTheThankYouCloseAndBackDoNothing) {
  UIReviewPrompt* prompt = Open();
  engine::scene::Ref<UIReviewPrompt> ref(prompt);
  TapButton(prompt->StarButton(2));
  TapButton(prompt->ConfirmButton());
  PressBack();
  // The handler is called directly, so this tests its own check during the thank-you and does not
  // depend on the button being reachable.
  prompt->OnClickedClose();
  EXPECT_TRUE(ref);
  EXPECT_TRUE(prompt->gameObject().activeSelf());
  // One entry of 3 and no extra 0: neither the back key nor the close handler may report a second
  // time.
  EXPECT_EQ(Ratings(), std::vector<int>{3});
  // Two seconds are more than the thank-you time of 1.5, so the prompt has to be gone by then.
  driver.RunFor(2.0);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ReviewPromptTest, ATapBesideThePromptHidesItWithoutAReport) {
  UIReviewPrompt* prompt = Open();
  Tap(kCentre + glm::vec2(0, -800));
  EXPECT_FALSE(prompt->gameObject().activeSelf());
  EXPECT_TRUE(Ratings().empty());
  Frame();
  EXPECT_FALSE(Paused());
  // Hiding differs from closing: the object is inactive and the pause ends, but the manager keeps
  // it under its name, where a closed prompt is destroyed.
  EXPECT_EQ(manager->GetUIElement("UIReviewPrompt"), prompt) << "hidden, still known";
}

TEST_F(ReviewPromptTest, TheGameRunsAgainOnlyWhenEveryPauseIsOver) {
  // Just the address of this variable is used, as the key of the hold. Its value is never read.
  int rewardWindow = 0;  // another window that holds the game still
  UIReviewPrompt* prompt = Open();
  game::ui::GamePause::Hold(&rewardWindow);
  TapButton(prompt->CloseButton());
  Frame();
  EXPECT_TRUE(Paused()) << "the reward window still holds the game";
  game::ui::GamePause::Release(&rewardWindow);
  game::ui::GamePause::Release(&rewardWindow);  // a second release changes nothing
  Frame();
  EXPECT_FALSE(Paused());
  // The other way round: the prompt's pause outlives the reward window's.
  prompt = Open();
  game::ui::GamePause::Hold(&rewardWindow);
  game::ui::GamePause::Release(&rewardWindow);
  Frame();
  EXPECT_TRUE(Paused());
  TapButton(prompt->CloseButton());
  Frame();
  EXPECT_FALSE(Paused());
}

TEST_F(ReviewPromptTest, OnlyAnHttpsStoreAddressIsOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  // The fourth entry has the right scheme but nothing after it, so a check of the scheme alone
  // would not pass this table.
  const Case cases[] = {{"", false},
                        {"http://play.google.com/store/apps/details?id=com.hewn.game", false},
                        {"market://details?id=com.hewn.game", false},
                        {"https://", false},
                        {"https://play.google.com/store/apps/details?id=com.hewn.game", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    storePage.opened.clear();
    // The capture has to exist before the prompt opens, because the complaint about an unassigned
    // address is expected during opening.
    engine::core::LogCapture log;
    UIReviewPrompt* prompt = Open(c.url);
    // The error is expected exactly when the address has no characters. The other refused
    // addresses must open without this message.
    EXPECT_EQ(log.Contains(engine::core::LogLevel::Error, "No Rating URL on android assigned!"), *c.url == '\0');
    engine::scene::Ref<UIReviewPrompt> ref(prompt);
    // Five stars would send the player to the store, so the address alone decides whether a page
    // opens.
    TapButton(prompt->StarButton(4));
    TapButton(prompt->ConfirmButton());
    EXPECT_EQ(storePage.opened.size(), c.opened ? 1u : 0u);
    EXPECT_TRUE(prompt->IsThankYouShowing()) << "the thank-you shows either way";
    driver.RunFor(2.0);
    EXPECT_EQ(ref.Get(), nullptr);
  }
}

}  // namespace
