// The stand-in for the end screens: after a level's end event it presses the screen's button once,
// a pause of real time later, and not at all when the level is replaced first.
#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/flow/TemporaryEndScreenHook.h"
#include "support/FrameDriver.h"

namespace {

using namespace game::core;
using game::flow::TemporaryEndScreenHook;

struct Presses : IEventListener {
  std::vector<std::pair<uint32_t, double>> heard;  // id, real time
  void OnEvent(const EventPtr& e) override { heard.emplace_back(e->id, engine::time::Time::realtimeSinceStartup()); }
};

class TemporaryEndScreenHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ResetForTests();
    EventManager::AddListener(&presses, WinScreenContinueEvent::ID);
    EventManager::AddListener(&presses, LoseScreenRetryEvent::ID);
    hook = driver.world().CreateGameObject("Hook")->AddComponent<TemporaryEndScreenHook>();
    // The game manager drains the bus every frame; this stands in for it.
    driver.world().CreateGameObject("Drain")->AddComponent<Drain>();
  }
  void TearDown() override {
    engine::time::Time::SetTimeScale(1.0f);
    EventManager::ResetForTests();
  }
  struct Drain : engine::scene::Component {
    void Update() override { EventManager::Process(1.0f); }
  };

  testing_support::FrameDriver driver;
  Presses presses;
  TemporaryEndScreenHook* hook = nullptr;
};

struct EndCase {
  const char* name;
  EventPtr end;
  uint32_t press;
};

class TemporaryEndScreenHookEndTest : public TemporaryEndScreenHookTest,
                                      public ::testing::WithParamInterface<EndCase> {};

TEST_P(TemporaryEndScreenHookEndTest, PressesOnceAfterThePauseOfRealTime) {
  // Slow motion must not stretch the pause: it is real time.
  engine::time::Time::SetTimeScale(0.2f);
  driver.Frame();
  const double endedAt = engine::time::Time::realtimeSinceStartup();
  EventManager::ProcessEventNow(GetParam().end);
  driver.RunFor(hook->pauseSeconds - 0.05);
  EXPECT_TRUE(presses.heard.empty()) << "pressed before the pause was over";
  driver.RunFor(0.2);
  ASSERT_EQ(presses.heard.size(), 1u);
  EXPECT_EQ(presses.heard[0].first, GetParam().press);
  EXPECT_NEAR(presses.heard[0].second - endedAt, hook->pauseSeconds, 2.5 / 60.0);
  driver.RunFor(3.0);
  EXPECT_EQ(presses.heard.size(), 1u) << "one end, one press";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TemporaryEndScreenHookEndTest,
    ::testing::Values(EndCase{"Won", std::make_shared<LevelCompletedEvent>(), WinScreenContinueEvent::ID},
                      EndCase{"Lost", std::make_shared<LevelFailedEvent>(), LoseScreenRetryEvent::ID}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemporaryEndScreenHookTest, ALevelLoadDuringThePauseDropsThePress) {
  driver.Frame();
  EventManager::ProcessEventNow(std::make_shared<LevelFailedEvent>());
  driver.RunFor(0.3);
  auto loading = std::make_shared<LoadingLevelEvent>();
  loading->newSceneLoaded = false;
  EventManager::ProcessEventNow(loading);
  driver.RunFor(2.0);
  EXPECT_TRUE(presses.heard.empty());
  EXPECT_EQ(hook->PendingPress(), 0u);

  // The next level's end is pressed as usual.
  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  driver.RunFor(hook->pauseSeconds + 0.1);
  ASSERT_EQ(presses.heard.size(), 1u);
  EXPECT_EQ(presses.heard[0].first, WinScreenContinueEvent::ID);
}

TEST_F(TemporaryEndScreenHookTest, GoesQuietWhenDestroyed) {
  driver.Frame();
  driver.world().Destroy(&hook->gameObject());
  driver.Frame();
  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  driver.RunFor(2.0);
  EXPECT_TRUE(presses.heard.empty());
}

}  // namespace
