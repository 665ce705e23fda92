// The cloud services' start: one starter, started on its first frame with its environment, a
// failure logged with its reason, and the game's start-up waiting while they initialise.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {

using namespace analytics_test;
using game::analytics::InitializeCloudServices;
using sdk::cloud::ServicesState;

// Initialising until the test settles it.
class ScriptedCloud final : public sdk::cloud::ICloudServices {
 public:
  // Keeps each environment it is given, so a test can check both the value passed and the number
  // of starts. Nothing here leaves Initializing by itself: a test moves on by writing `current`.
  void Initialize(const std::string& environment) override {
    environments.push_back(environment);
    current = ServicesState::Initializing;
  }
  ServicesState state() const override { return current; }
  // The reason is visible only in the Failed state. A test can therefore fill in `reason` first
  // and then switch `current`, and the starter finds both together.
  std::string failureText() const override { return current == ServicesState::Failed ? reason : ""; }

  std::vector<std::string> environments;
  ServicesState current = ServicesState::Uninitialized;
  std::string reason;
};

class CloudServicesTest : public AnalyticsFixture {
 protected:
  // The holder is switched off before the component is added and on again after the services are
  // set, so the starter already has its services when its object becomes active.
  InitializeCloudServices* AddStarter(engine::scene::GameObject* parent, const char* name) {
    engine::scene::GameObject* holder = driver.world().CreateGameObject(name, parent);
    holder->SetActive(false);
    auto* starter = holder->AddComponent<InitializeCloudServices>();
    starter->SetCloudServices(&cloud);
    holder->SetActive(true);
    return starter;
  }
  // Copies the stage names in the order the manager lists them, so `back()` is the latest stage
  // reached.
  std::vector<std::string> Stages() const {
    std::vector<std::string> names;
    for (const auto& s : manager->startupStages()) names.push_back(s.name);
    return names;
  }
  ScriptedCloud cloud;
};

TEST_F(CloudServicesTest, StartsOnItsFirstFrameWithItsEnvironment) {
  InitializeCloudServices* starter = AddStarter(nullptr, "CloudServices");
  EXPECT_TRUE(cloud.environments.empty()) << "not on creation";
  EXPECT_EQ(starter->State(), ServicesState::Uninitialized);
  driver.Frame();
  EXPECT_EQ(cloud.environments, (std::vector<std::string>{"production"}));
  EXPECT_EQ(starter->State(), ServicesState::Initializing);
  EXPECT_EQ(InitializeCloudServices::Instance(), starter);
}

TEST_F(CloudServicesTest, ASecondStarterLogsAndRemovesItsObject) {
  engine::core::LogCapture log;
  InitializeCloudServices* first = AddStarter(nullptr, "CloudServices");
  // A Ref is held because the object is expected to be destroyed. It tests false after that, where
  // a plain pointer would dangle.
  engine::scene::Ref<engine::scene::GameObject> second(&AddStarter(nullptr, "MoreCloud")->gameObject());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "second instance of MoreCloud"));
  driver.Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(InitializeCloudServices::Instance(), first);
  EXPECT_EQ(cloud.environments.size(), 1u) << "started once";
}

TEST_F(CloudServicesTest, AFailureIsLoggedOnceWithItsReason) {
  engine::core::LogCapture log;
  AddStarter(nullptr, "CloudServices");
  driver.Frame();
  cloud.reason = "no project id";
  cloud.current = ServicesState::Failed;
  // Three frames pass in the Failed state, so a starter that logged on each frame would give a
  // count of 3 instead of 1.
  driver.Frames(3);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "InitializeCloudServices: Initialize: no project id"));
  EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 1);
}

TEST_F(CloudServicesTest, TheStartUpWaitsWhileTheyInitialiseAndGoesOnAfterAFailure) {
  AddStarter(nullptr, "CloudServices");
  Start();
  RunFor(2.0);
  // After two seconds the start-up still stands at the consent stage, because the services stay
  // Initializing. The wait has no time limit within that span.
  EXPECT_EQ(Stages().back(), game::flow::stages::kConsentSettled);
  EXPECT_EQ(activation->inits, 0) << "the ads stage has not come";
  // Failed ends the wait as well: 0.2 seconds later the ads stage is reached, so a cloud failure
  // does not hold the game back.
  cloud.current = ServicesState::Failed;
  RunFor(0.2);
  EXPECT_EQ(Stages().back(), game::flow::stages::kAdsStarted);
}

TEST_F(CloudServicesTest, TheGameEventsAnalyticsStartOnCreation) {
  auto* starter = driver.world().CreateGameObject("GameAnalytics");
  starter->SetActive(false);
  starter->AddComponent<game::analytics::GameAnalyticsManager>()->SetGameAnalytics(analytics);
  EXPECT_EQ(analytics->activations, 0);
  // No frame is run in this test, so the activation has to come from the switch to active itself.
  starter->SetActive(true);
  EXPECT_EQ(analytics->activations, 1);
}

}  // namespace
