// The game's other events as the analytics receive them: skin unlocks, review answers, slice tutorial
// starts and taps on tracked buttons.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/analytics/ButtonClickTracker.h"
#include "game/core/events/ProgressEvents.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"
#include "tests/game/skins/SkinTestSupport.h"

namespace {

using namespace analytics_test;
using game::core::EventManager;

class GameEventsTest : public AnalyticsFixture {
 protected:
  // The skin system is created from the catalogue before Start(), so skin lookups work once the
  // events arrive. The position in the list is the skin index: Fire is 0 and Katana is 1.
  void SetUp() override {
    AnalyticsFixture::SetUp();
    catalogue.androidSkinsData = {skin_test::Skin(game::skins::skin_category_trail, "Fire"),
                                  skin_test::Skin(game::skins::skin_category_sword, "Katana")};
    skins = driver.world().CreateGameObject("Skins")->AddComponent<game::skins::SkinSystem>();
    skins->Create(nullptr, nullptr, &catalogue, nullptr, nullptr);
    Start();
  }
  // The events that reached the analytics after the next frame.
  std::vector<RecordingAnalytics::Event> After(const std::function<void()>& act) {
    // Only events added after this point are returned, so whatever the start-up or an earlier call
    // reported is left out. With 5 events before and 6 after, the result holds just the sixth. It
    // is a copy, so it stays valid when the recording grows later.
    const size_t before = analytics->events.size();
    act();
    driver.Frame();
    return {analytics->events.begin() + static_cast<long>(before), analytics->events.end()};
  }

  game::skins::SkinsDataConfig catalogue;
  game::skins::SkinSystem* skins = nullptr;
};

TEST_F(GameEventsTest, ASkinUnlockNamesItsCategorySkinAndSource) {
  struct Case {
    int skinIndex;
    const char* source;
    const char* type;
    const char* name;
  };
  // Index 1 is tried before index 0, so the names have to come from the index and cannot match by
  // the order of the events. The source text passes through unchanged as `unlock_type`.
  for (const Case& c : {Case{1, "skin_selection_buy", "sword", "Katana"}, Case{0, "chest_room", "trail", "Fire"}}) {
    auto events = After([&] {
      auto unlocked = std::make_shared<game::core::SkinUnlockedEvent>();
      unlocked->skinIndex = c.skinIndex;
      unlocked->unlockSource = c.source;
      EventManager::ProcessEventNow(unlocked);
    });
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].name, "skin_unlock");
    EXPECT_EQ(events[0].parameters,
              (Parameters{{"skin_type", Str(c.type)}, {"skin_name", Str(c.name)}, {"unlock_type", Str(c.source)}}));
  }
}

TEST_F(GameEventsTest, AnUnknownSkinIsNotReported) {
  engine::core::LogCapture log;
  auto events = After([] {
    auto unlocked = std::make_shared<game::core::SkinUnlockedEvent>();
    // The catalogue holds two skins, so the valid indices are 0 and 1. Index 7 has no category or
    // name to report, and the event is dropped with a warning instead of being sent half filled.
    unlocked->skinIndex = 7;
    EventManager::ProcessEventNow(unlocked);
  });
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "FacebookManager: OnEvent: unlocked skin 7"));
}

TEST_F(GameEventsTest, AReviewAnswerIsReportedWithItsRating) {
  auto events = After([] {
    auto answered = std::make_shared<game::core::Event_ReviewPrompt>();
    // The rating arrives as a whole number in `rate_result`. The test sets no reason on the event,
    // so `new_player` is supplied on the game's side.
    answered->rating = 4;
    EventManager::ProcessEventNow(answered);
  });
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "rate_us");
  EXPECT_EQ(events[0].parameters, (Parameters{{"show_reason", Str("new_player")}, {"rate_result", Int(4)}}));
}

TEST_F(GameEventsTest, ASliceTutorialStartIsReportedWithItsName) {
  auto events = After([] {
    auto started = std::make_shared<game::core::SliceTutorialStartEvent>();
    started->sliceTutorialName = "FirstCut";
    // This event is queued, unlike the others, which are processed at once. The single frame in
    // After() must therefore both deliver it to the reporter and pass the report on to the
    // analytics.
    EventManager::QueueEvent(started);
  });
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "sliceTutorialStart");
  EXPECT_EQ(events[0].parameters, (Parameters{{"sliceTutorialName", Str("FirstCut")}}));
}

TEST_F(GameEventsTest, ATrackedButtonReportsEveryTapUnderItsName) {
  engine::scene::GameObject* shop = driver.world().CreateGameObject("ShopButton");
  auto* button = shop->AddComponent<engine::ui::Button>();
  shop->AddComponent<game::analytics::ButtonClickTracker>()->m_eventName = "click_shop";
  engine::scene::GameObject* plain = driver.world().CreateGameObject("PlainButton");
  auto* plainButton = plain->AddComponent<engine::ui::Button>();
  // This tracker keeps its default event name, which is the case that ends up as `click_unknown`
  // below.
  plain->AddComponent<game::analytics::ButtonClickTracker>();
  driver.Frame();  // the trackers find their buttons
  auto events = After([&] {
    button->Click();
    button->Click();
    plainButton->Click();
  });
  // Two taps on the same button within one frame give two events, so taps are neither merged nor
  // rate limited.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "click_shop");
  EXPECT_EQ(events[1].name, "click_shop");
  EXPECT_EQ(events[2].name, "click_unknown");
  for (const auto& e : events) EXPECT_TRUE(e.parameters.empty());
  // Only the tracker is removed. The button stays on its object and can still be clicked, so the
  // empty result shows that the tracker took its click handler away with it.
  driver.world().Destroy(shop->GetComponent<game::analytics::ButtonClickTracker>());
  driver.Frame();
  EXPECT_TRUE(After([&] { button->Click(); }).empty()) << "a tracker that went no longer reports";
}

}  // namespace
