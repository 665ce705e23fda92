// How queued events reach the analytics (in order, sent at once, whatever the app activation does,
// and when the reporter goes) and how the app activation is started and renewed.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {

using namespace analytics_test;

class EventDeliveryTest : public AnalyticsFixture {
 protected:
  // A reporter alone on an object, without a game manager.
  game::analytics::FacebookManager* Alone() {
    auto* reporter = driver.world().CreateGameObject("Reporter")->AddComponent<game::analytics::FacebookManager>();
    // The object is already active when the services are set, so this has to come before the first
    // frame, which is when queued events are handed over.
    reporter->SetServices(&services);
    return reporter;
  }
};

TEST_F(EventDeliveryTest, QueuedEventsAreReportedInOrderThenSent) {
  game::analytics::FacebookManager* reporter = Alone();
  reporter->LogAppEvent("first", {{"n", Int(1)}});
  reporter->LogAppEvent("second");
  EXPECT_TRUE(analytics->calls.empty()) << "logging only queues";
  driver.Frame();
  // Both reports share a single flush that follows them, so sending happens once per batch and not
  // once per event.
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"report first", "report second", "flush"}));
  EXPECT_EQ(analytics->events[0].parameters, (Parameters{{"n", Int(1)}}));
  driver.Frames(3);
  EXPECT_EQ(analytics->calls.size(), 3u) << "nothing queued: nothing sent";
  EXPECT_TRUE(reporter->PendingEvents().empty());
}

TEST_F(EventDeliveryTest, EventsDoNotWaitForAnActivationThatNeverAnswers) {
  Start();
  RunFor(2.0);  // past the ads stage: the activation was asked and never answered
  // These two checks fix the setting the test needs: the initialisation was requested once and is
  // still open. Without them the events below could pass for the wrong reason.
  ASSERT_EQ(activation->inits, 1);
  ASSERT_FALSE(facebook->IsInitialized());
  Level().StartGameplay();
  driver.Frame();
  EXPECT_EQ(analytics->Named("level_start").size(), 1u);
  EXPECT_TRUE(facebook->PendingEvents().empty());
}

TEST_F(EventDeliveryTest, WhatIsQueuedWhenTheReporterGoesIsStillSent) {
  {
    // The world is local so that it ends with the block. No frame is run, so the queued event can
    // reach the analytics only through the reporter's own teardown. The fixture's services outlive
    // the world and can still take the report and the flush.
    engine::scene::World world;
    auto* reporter = world.CreateGameObject("Reporter")->AddComponent<game::analytics::FacebookManager>();
    reporter->SetServices(&services);
    reporter->LogAppEvent("last_words");
  }  // the app exits before another frame
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"report last_words", "flush"}));
}

TEST_F(EventDeliveryTest, SetupInitialisesOnceThenActivatesOnEveryResume) {
  engine::core::LogCapture log;
  Start();
  RunFor(2.0);
  EXPECT_TRUE(game::flow::GameManager::IsFacebookInitialized());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Info, "[SDK] Facebook::Init()"));
  EXPECT_EQ(activation->inits, 1);
  EXPECT_EQ(activation->activations, 0);
  // Answer() completes the pending initialisation. Activation depends on it: the count is 0 before
  // and 1 after, without a frame in between.
  activation->Answer();
  EXPECT_TRUE(facebook->IsInitialized());
  EXPECT_EQ(activation->activations, 1) << "activated when the initialisation completed";

  driver.world().NotifyApplicationPause(true);
  EXPECT_EQ(activation->activations, 1) << "pausing does nothing";
  // Only the resume adds an activation, taking the count from 1 to 2, while the initialisation
  // count stays at 1.
  driver.world().NotifyApplicationPause(false);
  EXPECT_EQ(activation->activations, 2);
  EXPECT_EQ(activation->inits, 1);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Info, "[SDK] Facebook::Activate()"));
}

TEST_F(EventDeliveryTest, AResumeBeforeTheStartUpSetItUpDoesNothing) {
  game::analytics::FacebookManager* reporter = Alone();
  // Setup() has not run, so the resume must not start the initialisation on its own. The count of
  // 1 after Setup() shows that the early resume did not use up the request either.
  driver.world().NotifyApplicationPause(false);
  EXPECT_EQ(activation->inits, 0);
  reporter->Setup();
  EXPECT_EQ(activation->inits, 1);
}

TEST_F(EventDeliveryTest, OneReporterAtATime) {
  game::analytics::FacebookManager* first = Alone();
  game::analytics::FacebookManager* second = Alone();
  EXPECT_EQ(game::analytics::FacebookManager::Instance(), first);
  EXPECT_EQ(game::analytics::CurrentAdEventReporter(), first);
  // The reporter that goes is not the current one, so its removal must leave both registrations
  // pointing at the first. A teardown that cleared them without comparing would fail here. The
  // frame after it lets the destruction take effect.
  driver.world().Destroy(&second->gameObject());
  driver.Frame();
  EXPECT_EQ(game::analytics::FacebookManager::Instance(), first);
  EXPECT_EQ(game::analytics::CurrentAdEventReporter(), first);
}

}  // namespace
