/*
 * Checks how remote tuning values reach the ad pacing component, with fake remote config and a
 * real preferences file. StartRun wires a fresh component to both, and the frame driver then lets
 * it apply values from the server or, after a timeout, from the cache written by an earlier run.
 * The applied event goes through the static event bus and is counted once the queue is drained.
 * Later tests skip the frames and call the mapping methods directly to pin down key checks, number
 * parsing and text values, and the last one drives the ad SDK variant by its event.
 */
#include "game/services/GameABTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/ads/GameAdTimeManager.h"
#include "game/core/events/ProgressEvents.h"
#include "game/services/AppLovinMaxABTestBase.h"
#include "tests/support/AdsFakes.h"
#include "tests/support/FrameDriver.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::core::EventManager;

// Registered on the bus for exactly its own lifetime, so the bus holds no pointer to a dead
// counter.
class AppliedCounter final : public game::core::IEventListener {
 public:
  AppliedCounter() { EventManager::AddListener(this, game::core::Event_ABTestVariablesApplied::ID); }
  ~AppliedCounter() override { EventManager::RemoveListener(this, game::core::Event_ABTestVariablesApplied::ID); }
  void OnEvent(const game::core::EventPtr&) override { ++count; }
  int count = 0;
};

class GameABTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ResetForTests();
    // The process id keeps test processes that run side by side off each other's file. The remove
    // clears a leftover from an earlier process that had the same id, which would otherwise look
    // like a cache.
    prefsFile = std::filesystem::temp_directory_path() / ("hewn-abtest-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefsFile);
    counter = std::make_unique<AppliedCounter>();
  }
  void TearDown() override {
    // The counter unregisters in its destructor, so it goes before the bus is reset.
    counter.reset();
    EventManager::ResetForTests();
    std::filesystem::remove(prefsFile);
  }
  // One run of the app: fresh pacing defaults, the preferences read from the file.
  struct Run {
    // The component is given the address of this member, so a Run must stay in place and outlive
    // the component's use of it. That is why StartRun builds it on the heap.
    engine::platform::Preferences prefs;
    game::ads::GameAdTimeManager* pacing = nullptr;
    game::services::GameABTest* test = nullptr;
    explicit Run(const std::filesystem::path& file) : prefs(file) {}
  };
  // Runs no frame itself: a test can still set up the remote values afterwards, before anything is
  // applied. Calling it twice in one test stands for two app starts that share only the file and
  // the fake server.
  std::unique_ptr<Run> StartRun() {
    auto run = std::make_unique<Run>(prefsFile);
    auto* object = driver.world().CreateGameObject("GameManager");
    run->pacing = object->AddComponent<game::ads::GameAdTimeManager>();
    run->test = driver.world().CreateGameObject("RemoteVariables", object)->AddComponent<game::services::GameABTest>();
    run->test->SetRemoteConfig(&remote);
    run->test->SetPreferences(&run->prefs);
    run->test->SetAdTimeManager(run->pacing);
    return run;
  }
  // Frames with the bus drained, as the game manager drains it.
  void Frame() {
    driver.Frame();
    EventManager::Process(1.0f);
  }

  testing_support::FrameDriver driver;
  testing_support::FakeRemoteConfig remote;
  std::filesystem::path prefsFile;
  std::unique_ptr<AppliedCounter> counter;
};

TEST_F(GameABTestTest, ValuesReadyOnTheFirstFrameAreAppliedThenAndAnnouncedOnce) {
  remote.ready = true;
  // The padded " 60 " must come out as 60, and -2 shows that negative numbers pass through
  // unclamped.
  remote.values = {{"intertimer", "30"}, {"ad_inter", "0"}, {"reviewfreq", " 60 "}, {"minlvlinter", "-2"}};
  auto run = StartRun();
  // Uses the driver directly and not Frame(), which would drain the bus and hide that the event is
  // only queued at this point.
  driver.Frame();
  EXPECT_TRUE(run->test->VariablesApplied());
  EXPECT_EQ(run->pacing->interstitial_timer, 30);
  EXPECT_EQ(run->pacing->ad_inter, 0);
  EXPECT_EQ(run->pacing->review_prompt_frequency, 60);
  EXPECT_EQ(run->pacing->min_level_interstitial, -2);
  EXPECT_EQ(run->pacing->ad_reward, 1);  // not sent: the default stays
  // The cache key is "max" plus the remote key. A key the server did not send gets no cache entry,
  // so a later offline run won't mistake a default for a server value.
  EXPECT_EQ(run->prefs.GetInt("maxintertimer", -1), 30);
  EXPECT_FALSE(run->prefs.HasKey("maxad_reward"));
  EXPECT_EQ(counter->count, 0);  // queued, heard at the next drain
  EventManager::Process(1.0f);
  EXPECT_EQ(counter->count, 1);
  // Once applied, the values are frozen for the run: a changed answer neither moves the timer from
  // 30 to 45 nor announces again.
  remote.values["intertimer"] = "45";
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(run->pacing->interstitial_timer, 30);
  EXPECT_EQ(counter->count, 1);
  EXPECT_NE(run->test->DebugLogString.find("\nfromServer :  intertimer : 30"), std::string::npos);
}

TEST_F(GameABTestTest, AnOfflineStartUsesTheCacheAfterTheTimeoutAndIgnoresLateAnswers) {
  remote.ready = true;
  remote.values = {{"intertimer", "30"}, {"reviewon", "yes"}};
  {
    auto first = StartRun();
    Frame();
    EXPECT_EQ(first->pacing->review_prompt_enabled, 0);  // malformed: 0, the off switch
    EXPECT_EQ(first->prefs.GetInt("maxreviewon", -1), 0);
    // The component holds a pointer to first->prefs, so its object is destroyed and a frame is run
    // before the scope ends and frees them.
    driver.world().Destroy(&first->pacing->gameObject());
    Frame();
  }
  remote.ready = false;
  // With the server's values gone, the 30 expected below can only come from the file.
  remote.values.clear();
  auto second = StartRun();
  // 9.9 s is just short of the timeout and the further 0.2 s passes it, which places it between
  // 9.9 and 10.1 s. The count of 1 up to then is left from the first run, as the counter spans
  // both.
  driver.RunFor(9.9);
  EventManager::Process(1.0f);
  EXPECT_FALSE(second->test->VariablesApplied());
  EXPECT_EQ(counter->count, 1);
  driver.RunFor(0.2);
  EventManager::Process(1.0f);
  ASSERT_TRUE(second->test->VariablesApplied());
  EXPECT_EQ(counter->count, 2);
  EXPECT_EQ(second->pacing->interstitial_timer, 30);
  EXPECT_EQ(second->pacing->review_prompt_enabled, 0);
  EXPECT_EQ(second->pacing->ad_reward_frequency, 0);  // nothing cached: the default
  EXPECT_NE(second->test->DebugLogString.find("fromCache :  intertimer : 30"), std::string::npos);
  remote.ready = true;
  remote.values = {{"intertimer", "5"}};
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(second->pacing->interstitial_timer, 30);
}

// "rvinterdelay" is exactly 12 characters and is accepted; one more letter is refused. Three
// blanks pass the length limit but count as empty. A refused key leaves its target at the 1 it
// started with, even though the server has a value for the longer one.
TEST_F(GameABTestTest, KeysAreCheckedForEmptinessAndLength) {
  auto run = StartRun();
  remote.ready = true;
  remote.values = {{"rvinterdelay", "7"}, {"rvinterdelayx", "9"}};
  LogCapture log;
  int twelve = 1, thirteen = 1, blank = 1;
  run->test->MapValue("rvinterdelay", twelve);
  run->test->MapValue("rvinterdelayx", thirteen);
  run->test->MapValue("   ", blank);
  EXPECT_EQ(twelve, 7);
  EXPECT_EQ(thirteen, 1);
  EXPECT_EQ(blank, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "game analytics key limit is 12 characters. 'rvinterdelayx' is 13 characters long."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "invalid string"));
}

TEST_F(GameABTestTest, NumbersParseInTheInvariantFormat) {
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
  };
  // The whole text has to parse: "12abc" gives 0, not 12, and the comma in "1,5" is neither a
  // decimal nor a grouping mark. 99999999999 does not fit an int and gives 0, yet is fine as a
  // float.
  const Case cases[] = {{"30", 30, 30.0f},     {"+4", 4, 4.0f},   {"-12", -12, -12.0f}, {"0.5", 0, 0.5f},
                        {"1,5", 0, 0.0f},      {"yes", 0, 0.0f},  {"12abc", 0, 0.0f},   {"99999999999", 0, 99999999999.0f}};
  auto run = StartRun();
  remote.ready = true;
  for (const Case& c : cases) {
    remote.values = {{"k", c.text}};
    // 77 is no case's result, so a 0 shows that the failed parse was written and the target not
    // merely left alone.
    int i = 77;
    float f = 77.0f;
    run->test->MapValue("k", i);
    EXPECT_EQ(i, c.asInt) << c.text;
    EXPECT_EQ(run->prefs.GetInt("maxk", -1), c.asInt) << c.text;
    run->test->MapValue("k", f);
    EXPECT_FLOAT_EQ(f, c.asFloat) << c.text;
    EXPECT_FLOAT_EQ(run->prefs.GetFloat("maxk", -1.0f), c.asFloat) << c.text;
  }
}

// A missing text overwrites the target with an empty string, unlike a missing number, which keeps
// its default.
TEST_F(GameABTestTest, TextValuesComeFromTheServerOnly) {
  auto run = StartRun();
  remote.ready = true;
  remote.values = {{"skin", "red"}};
  std::string target = "blue";
  run->test->MapStringValue("skin", target);
  EXPECT_EQ(target, "red");
  run->test->MapStringValue("none", target);
  EXPECT_EQ(target, "");
  EXPECT_NE(run->test->DebugLogString.find("fromServer :  none : <empty string>"), std::string::npos);
}

TEST_F(GameABTestTest, TheAdSdkVariantAppliesOnceOnItsInitialisation) {
  struct Variant : game::services::AppLovinMaxABTestBase {
    int applied = 0;
    std::string country;
    void ApplyValues(const sdk::ads::SdkConfiguration& config) override {
      ++applied;
      country = config.countryCode;
      DebugLogString = "country " + country;
    }
  };
  auto* variant = driver.world().CreateGameObject("Max")->AddComponent<Variant>();
  auto event = std::make_shared<game::core::AppLovinInitEvent>();
  event->config.countryCode = "FR";
  // Now delivers at once, with no drain or frame, so the variant must already be listening when
  // AddComponent returns. The second, identical event must not apply the values again.
  EventManager::Now(event);
  EventManager::Now(event);
  EXPECT_EQ(variant->applied, 1);
  EXPECT_EQ(variant->country, "FR");
  EXPECT_TRUE(variant->VariablesApplied());
}

}  // namespace
