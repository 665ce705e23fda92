// Coroutine tasks: the waits, nesting, and stopping with the owning component.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/task/Task.h"
#include "support/FrameDriver.h"

namespace {

using namespace engine::task;
using engine::time::Time;

// Stamps its log entries with the frame count, so the tests can check in which frame a task
// resumed as well as the order.
struct Runner : engine::scene::Component {
  std::vector<std::string> log;
  bool flag = false;

  // Waits a frame of its own before returning, which shows that awaiting a nested task carries its
  // waits to the caller.
  Task<int> Double(int value) {
    co_await NextFrame();
    co_return value * 2;
  }
  Task<void> Sequence() {
    log.push_back("start@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(Time::frameCount()));
    int doubled = co_await Double(21);
    log.push_back("double=" + std::to_string(doubled) + "@" + std::to_string(Time::frameCount()));
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag@" + std::to_string(Time::frameCount()));
  }
  Task<void> Scaled(float seconds) {
    co_await WaitForSeconds(seconds);
    log.push_back("scaled@" + std::to_string(Time::frameCount()));
  }
  Task<void> Real(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
};

class TaskTest : public ::testing::Test {
 protected:
  testing_support::FrameDriver driver{0.1};
  // This initialiser uses driver, so driver must stay declared above it.
  Runner* runner = driver.world().CreateGameObject("runner")->AddComponent<Runner>();
};

TEST_F(TaskTest, RunsToTheFirstWaitAtOnceAndResumesFrameByFrame) {
  runner->StartCoroutine(runner->Sequence());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"start@0"}));
  driver.Frames(3);
  // Frame 1 ends the first wait and enters Double, whose own wait ends in frame 2. The result
  // reaches the caller in that same frame, and frame 3 finds the flag still false.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"start@0", "next@1", "double=42@2"}));
  driver.Frames(2);
  EXPECT_EQ(runner->log.size(), 3u);
  runner->flag = true;
  driver.Frame();
  EXPECT_EQ(runner->log.back(), "flag@6");
  EXPECT_EQ(driver.world().tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, ScaledWaitsStandStillWhileTimeIsStoppedAndRealWaitsDoNot) {
  Time::SetTimeScale(0.0f);
  runner->StartCoroutine(runner->Scaled(0.25f));
  runner->StartCoroutine(runner->Real(0.25f));
  driver.Frames(10);
  // At 0.1 s per frame, 0.25 s has passed by the third frame. The scaled wait gains nothing in
  // these ten frames and needs three more once time runs again, hence frame 13 below.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"real@3"}));
  Time::SetTimeScale(1.0f);
  driver.Frames(3);
  EXPECT_EQ(runner->log.back(), "scaled@13");
}

TEST_F(TaskTest, DisablingOrDestroyingTheOwnerStopsItsTasks) {
  runner->StartCoroutine(runner->Sequence());
  runner->SetEnabled(false);
  driver.Frames(3);
  // Only the entry written before the first wait is there, so the task never resumed after its
  // owner was disabled.
  EXPECT_EQ(runner->log.size(), 1u);
  EXPECT_EQ(driver.world().tasks().RunningCount(), 0u);

  runner->SetEnabled(true);
  runner->StartCoroutine(runner->Sequence());
  driver.world().Destroy(&runner->gameObject());
  driver.Frames(3);  // the frame of the owner is gone; nothing resumes into it
  // The runner is destroyed by now and must not be read, so only the scheduler's count is checked.
  EXPECT_EQ(driver.world().tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, ATaskThatDeactivatesItsOwnObjectEndsSafely) {
  struct SelfStopper : engine::scene::Component {
    int resumed = 0;
    Task<void> Run() {
      co_await NextFrame();
      ++resumed;
      gameObject().SetActive(false);  // stops this very task while it runs
      co_await NextFrame();
      ++resumed;
    }
  };
  auto* stopper = driver.world().CreateGameObject("stopper")->AddComponent<SelfStopper>();
  stopper->StartCoroutine(stopper->Run());
  driver.Frames(4);
  // The second increment is never reached. The object was only deactivated, not destroyed, so
  // stopper can still be read here.
  EXPECT_EQ(stopper->resumed, 1);
  EXPECT_EQ(driver.world().tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, AnInactiveOwnerCannotStartTasks) {
  runner->gameObject().SetActive(false);
  runner->StartCoroutine(runner->Sequence());
  // Not even the entry before the first wait appears, so calling Sequence() runs none of its body;
  // that is left to StartCoroutine.
  EXPECT_TRUE(runner->log.empty());
}

}  // namespace
