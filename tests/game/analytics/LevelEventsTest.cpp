// The level events as the analytics receive them: a level start, its win, its loss when the user
// retries, a restart, and a level left by closing the app, reported at the next start.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/events/LevelEvents.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {

using namespace analytics_test;
using game::analytics::LevelFinishResultType;
using game::core::EventManager;

// Rounds up to whole percent, as the expected reports do: 0.421 becomes 42.1 and then 43.
// Multiplying in float keeps the arithmetic the same as the type of the stored progress.
long long Percent(float progress) { return static_cast<long long>(std::ceil(progress * 100.0f)); }

// The part of a finish report that differs by outcome. The tests append the level's own parameters
// with Concat, and `continue` is 0 in each of them.
Parameters Finish(const char* result, long long time, long long progress) {
  return {{"result", Str(result)}, {"time", time}, {"progress", progress}, {"continue", Int(0)}};
}

using LevelEventsTest = AnalyticsFixture;

TEST_F(LevelEventsTest, TheFirstStartOfAFreshInstallIsLevelOneAndItsFirstGameplay) {
  Start();
  Level().StartGameplay();
  driver.Frame();
  auto starts = analytics->Named("level_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]->parameters, LevelInfos(1, "Level_1_", 1, "easy", 1, "normal"));
  EXPECT_EQ(save->Data().m_gameplayStartCount, 1);
  EXPECT_EQ(save->Data().m_lastStartedLevelIndex, 0);
  EXPECT_EQ(save->Data().levelStartCounter, 1);
  // A second manager loads the data from storage, so the counter of 1 proves that the start was
  // written out and not just changed in memory.
  game::data::SaveDataManager reloaded;
  reloaded.Create();
  reloaded.Load();
  EXPECT_EQ(reloaded.Data().levelStartCounter, 1) << "saved";
}

TEST_F(LevelEventsTest, AWinReportsTheLevelBeforeItIsCounted) {
  Start();
  Level().StartGameplay();
  RunFor(2.5);
  // Progress is read before the win is delivered, because the later frame could move the player
  // and change the expected percentage.
  const float progress = PlayerProgress();
  ASSERT_GT(progress, 0.2f) << "the player rode part of the path";
  auto won = std::make_shared<game::core::LevelCompletedEvent>();
  won->levelIndex = 0;
  EventManager::ProcessEventNow(won);
  driver.Frame();
  auto finishes = analytics->Named("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  // The time is cut to whole seconds, 2.5 giving 2, while progress is rounded up. The report still
  // names level 1 although the level count is 1 afterwards; building it after the count had moved
  // would name the next level.
  EXPECT_EQ(finishes[0]->parameters,
            Concat(Finish("win", 2, Percent(progress)), LevelInfos(1, "Level_1_", 1, "easy", 1, "normal")));
  EXPECT_EQ(save->Data().m_levelCount, 1);
  EXPECT_EQ(save->Data().levelFinishCounter, 1);
}

TEST_F(LevelEventsTest, ALossIsReportedOnlyWhenTheUserRetries) {
  Start();
  Level().StartGameplay();
  RunFor(1.2);
  Level().Lose();
  // The level clock goes on after the loss: 1.2 plus 3.0 seconds make 4.2, reported as 4 when the
  // retry comes.
  RunFor(3.0);
  EXPECT_TRUE(analytics->Named("level_finish").empty()) << "the loss alone reports nothing";
  const float progress = PlayerProgress();
  EventManager::ProcessEventNow(std::make_shared<game::core::LoseScreenRetryEvent>());
  driver.Frame();
  auto finishes = analytics->Named("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0]->parameters,
            Concat(Finish("lose", 4, Percent(progress)), LevelInfos(1, "Level_1_", 1, "easy", 1, "normal")));
}

TEST_F(LevelEventsTest, ARestartReportsTheLevelAsLeft) {
  // The save is written before Start(), which then loads it. With two levels in a loop, a count of
  // 3 is one full loop plus one level, hence level number 4, the level named Level_2_Boss and loop
  // 2 in the expected report.
  game::data::SaveDataManager seeded;
  seeded.Create();
  seeded.Data().m_levelCount = 3;  // second loop, second level
  seeded.Save();
  game::analytics::FacebookManager* reporter = Start();
  Level().StartGameplay();
  RunFor(1.5);
  const float progress = PlayerProgress();
  // Both ways of ending a level by restart are called without a frame between them, so they see
  // the same time and progress and must give the same `leave` report. The 1.5 seconds played are
  // reported as 1.
  reporter->OnLevelRestart(1);
  reporter->SendLevelFinish(1, LevelFinishResultType::Restart);
  driver.Frame();
  auto finishes = analytics->Named("level_finish");
  ASSERT_EQ(finishes.size(), 2u);
  const Parameters expected =
      Concat(Finish("leave", 1, Percent(progress)), LevelInfos(4, "Level_2_Boss", 1, "hard", 2, "boss"));
  EXPECT_EQ(finishes[0]->parameters, expected);
  EXPECT_EQ(finishes[1]->parameters, expected);
}

TEST_F(LevelEventsTest, ClosingTheAppDuringALevelIsReportedAtTheNextStart) {
  Start();
  Level().StartGameplay();
  RunFor(3.3);
  // Losing focus is the moment the time and progress are stored, since a killed app gets no later
  // chance. The values are copied here because the save is read again after the restart.
  driver.world().NotifyApplicationFocus(false);
  const float savedTime = save->Data().timeSpentToLevelFinishOnGameClose;
  const float savedProgress = save->Data().progressToLevelFinishOnGameClose;
  EXPECT_NEAR(savedTime, 3.3f, 0.05f);
  EXPECT_FLOAT_EQ(savedProgress, PlayerProgress());
  ASSERT_GT(savedProgress, 0.3f);
  Quit();  // the app is killed in the background

  // Marks where the first session's events end, so that only what the new start reports is
  // examined.
  const size_t before = analytics->events.size();
  Start();
  std::vector<RecordingAnalytics::Event> later(analytics->events.begin() + static_cast<long>(before),
                                               analytics->events.end());
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].name, "level_finish");
  EXPECT_EQ(later[0].parameters, Concat(Finish("game_closed", 3, Percent(savedProgress)),
                                        LevelInfos(1, "Level_1_", 1, "easy", 1, "normal")));
  // Equal counters mark the level as settled. If the finish counter stayed behind, the next start
  // would report the same level again, which the second restart below checks.
  EXPECT_EQ(save->Data().levelFinishCounter, save->Data().levelStartCounter);

  Quit();  // a start after a run that settled its level reports nothing
  const size_t settled = analytics->events.size();
  Start();
  EXPECT_EQ(analytics->events.size(), settled);
}

// Whatever the file holds, the report carries a time of at least 0 and a progress of 0..100.
struct StoredClose {
  float time;
  float progress;
  long long reportedTime;
  long long reportedProgress;
};

// Each stored pair runs as its own test with a fresh fixture, so one bad value cannot affect the
// next.
class GameCloseValuesTest : public AnalyticsFixture, public ::testing::WithParamInterface<StoredClose> {};

TEST_P(GameCloseValuesTest, AreKeptInRange) {
  const StoredClose& c = GetParam();
  game::data::SaveDataManager seeded;
  seeded.Create();
  // Four starts against three finishes mean one level was left open, which makes Start() report a
  // game close. The gameplay start count of 4 returns as the third value in LevelInfos.
  seeded.Data().levelStartCounter = 4;
  seeded.Data().levelFinishCounter = 3;
  seeded.Data().m_gameplayStartCount = 4;
  seeded.Data().timeSpentToLevelFinishOnGameClose = c.time;
  seeded.Data().progressToLevelFinishOnGameClose = c.progress;
  seeded.Save();
  Start();
  auto finishes = analytics->Named("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0]->parameters, Concat(Finish("game_closed", c.reportedTime, c.reportedProgress),
                                            LevelInfos(1, "Level_1_", 4, "easy", 1, "normal")));
}

// NaN compares false with every number, so a range check made of `<` and `>` alone would let it
// through. It needs its own case.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Traced by row: 12.9 is cut to 12 and 0.421 rounds up to 43; negative values become 0; NaN
// becomes 0; an infinite time becomes 0, while a progress of 7.0 would be 700 and is held at 100;
// 1e20 is finite but too large, so it is held at the largest 32-bit integer. Converting such a
// float without a limit is undefined in C++.
INSTANTIATE_TEST_SUITE_P(Stored, GameCloseValuesTest,
                         ::testing::Values(StoredClose{12.9f, 0.421f, 12, 43}, StoredClose{-5.0f, -0.5f, 0, 0},
                                           StoredClose{kNaN, kNaN, 0, 0}, StoredClose{kInf, 7.0f, 0, 100},
                                           StoredClose{1e20f, 1.0f, std::numeric_limits<int32_t>::max(), 100}));

}  // namespace
