// The per-level records of the run summary: one per level that ended, named from the level list,
// timed from the load to the end event, with the share of the path ridden and the tallies of what
// happened on the way.
#include <gtest/gtest.h>

#include "app/LevelRecorder.h"
#include "game/combat/Slicable.h"
#include "engine/scene/Layers.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/ProgressEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/SplineMovement.h"
#include "support/FrameDriver.h"

namespace {

using namespace game::core;
using app::LevelRecorder;
using engine::scene::GameObject;

// At 6 units a second the path of 24 takes 4 seconds, and the expected times and shares of
// progress below follow from that.
constexpr float kPathLength = 24.0f;
constexpr float kSpeed = 6.0f;

// Holds a level list with two names, a recorder connected to it, and helpers that raise the events
// a real level would raise. Nothing is loaded until a test calls Load.
class LevelRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These classes keep static state that outlives a test, so it is cleared before this test's
    // objects are made.
    EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    // The layer names are global too. They are saved before being replaced so that TearDown can
    // put them back for other tests.
    savedLayers_ = engine::scene::Layers::Names();
    engine::scene::Layers::SetNames({"Default", "Player", "Sword", "Enemy", "SlicedPart", "Level"});
    GameObject* root = driver.world().CreateGameObject("GameManager");
    auto* loader = root->AddComponent<game::flow::LevelPrefabLoader>();
    // The position in this list is the scene index of the load event: 0 is Level_A_ and 1 is
    // Level_B_.
    loader->SetScenePrefabsArray({{"Level_A_", game::data::LevelIcon::Normal, game::data::LevelDifficulty::Easy},
                                  {"Level_B_", game::data::LevelIcon::Normal, game::data::LevelDifficulty::Easy}});
    GameObject* recorderObject = driver.world().CreateGameObject("LevelRecorder", root);
    // Kept inactive until the loader is set, so the recorder already has its list of names when it
    // first becomes active.
    recorderObject->SetActive(false);
    recorder = recorderObject->AddComponent<LevelRecorder>();
    recorder->SetLevelLoader(loader);
    recorderObject->SetActive(true);
  }
  void TearDown() override {
    engine::scene::Layers::SetNames(savedLayers_);
    game::flow::LevelManager::ResetForTests();
    EventManager::ResetForTests();
  }

  // A level with a straight path, announced as loaded with its index in the list, and a rider on it.
  game::flow::LevelManager* Load(int index, const std::string& objectName = "Level") {
    // A second call replaces the running level in the order of a real change: the unloading is
    // announced while the old level still exists, then it is destroyed, and a frame passes before
    // the new one is made.
    if (level) {
      auto unloading = std::make_shared<LoadingLevelEvent>();
      unloading->newSceneIndex = index;
      EventManager::ProcessEventNow(unloading);
      driver.world().Destroy(&level->gameObject());
      driver.Frame();
    }
    GameObject* object = driver.world().CreateGameObject(objectName);
    // The path is filled in while the object is inactive, so the LevelManager has its nodes by the
    // time it is activated.
    object->SetActive(false);
    level = object->AddComponent<game::flow::LevelManager>();
    level->m_path.nodes = {{.position = {0, 0, 0}}, {.position = {0, 0, kPathLength}}};
    object->SetActive(true);
    auto loaded = std::make_shared<LoadingLevelEvent>();
    loaded->newSceneIndex = index;
    loaded->newSceneLoaded = true;
    EventManager::ProcessEventNow(loaded);

    // The rider appears only after the load event, so the recorder cannot count on finding it at
    // the moment the level is announced.
    GameObject* rider = driver.world().CreateGameObject("Player");
    movement = rider->AddComponent<game::player::SplineMovement>();
    game::player::SplineMovementConfig config;
    config.defaultSpeed = kSpeed;
    // Lets the ride come to rest at the end of the path, which the test of a won level relies on
    // when it runs half a second longer than the ride takes.
    config.shouldStopAtEnd = true;
    movement->Init(level->Spline(), config, &level->transform());
    movement->SetSpeed(kSpeed);
    return level;
  }
  // The layer is looked up by name, so it must be one of those set in SetUp.
  GameObject* Under(GameObject* parent, const char* name, const char* layer) {
    GameObject* object = driver.world().CreateGameObject(name, parent);
    object->SetLayer(engine::scene::Layers::NameToLayer(layer));
    return object;
  }
  // Raises the event for whichever currency is passed, keys included, and the amount may be
  // negative.
  void Coins(int currency, int64_t amount) {
    auto event = std::make_shared<AddCurrencyEvent>();
    event->currencyType = currency;
    event->data.amountAdded = amount;
    EventManager::ProcessEventNow(event);
  }

  // Owns the world in which the objects behind the pointers below live. It is destroyed after
  // TearDown has run.
  testing_support::FrameDriver driver;
  LevelRecorder* recorder = nullptr;
  // Null until the first Load, which is how Load knows whether there is a level to replace.
  game::flow::LevelManager* level = nullptr;
  game::player::SplineMovement* movement = nullptr;

 private:
  std::vector<std::string> savedLayers_;
};

// Ends one level halfway and the next after its full ride, which also shows that the clock and the
// progress start again with each load.
TEST_F(LevelRecorderTest, RecordsEachEndedLevelWithItsNameTimeAndRide) {
  Load(1);
  driver.RunFor(2.0);
  EventManager::ProcessEventNow(std::make_shared<LevelFailedEvent>());
  ASSERT_EQ(recorder->finishedLevels(), 1);
  const LevelRecorder::Record& lost = recorder->records()[0];
  EXPECT_EQ(lost.name, "Level_B_") << "named after the level list";
  EXPECT_EQ(lost.result, "lost");
  // The tolerance is one and a half frames at 60 frames a second, since a time measured in frames
  // can be off by about one.
  EXPECT_NEAR(lost.seconds, 2.0, 1.5 / 60.0);
  // Two seconds at speed 6 cover 12 of 24 units, so the expected share is 0.5.
  EXPECT_NEAR(lost.progress, 2.0 * kSpeed / kPathLength, 0.02);
  EXPECT_FALSE(lost.startSeconds.has_value()) << "the ride was never started by the level";

  Load(0);
  // The ride takes 4 seconds and the extra half second makes sure the end has been reached.
  driver.RunFor(kPathLength / kSpeed + 0.5);
  ASSERT_TRUE(movement->HasReachedEnd());
  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  ASSERT_EQ(recorder->finishedLevels(), 2);
  const LevelRecorder::Record& won = recorder->records()[1];
  EXPECT_EQ(won.name, "Level_A_");
  EXPECT_EQ(won.result, "won");
  // Compared exactly and not within a tolerance: a rider at the end must give precisely 1, not a
  // value just below it.
  EXPECT_EQ(won.progress, 1.0) << "the end of the path is the whole path";
  EXPECT_NEAR(won.seconds, kPathLength / kSpeed + 0.5, 1.5 / 60.0);
  EXPECT_GE(won.endedAtSeconds, won.seconds) << "the end is counted from the start of the run";

  nlohmann::ordered_json json = won.ToJson();
  std::vector<std::string> keys;
  // The ordered JSON type keeps fields in the order they were added, so this checks the order of
  // the keys as well as their names.
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "result", "seconds", "endedAtSeconds", "startSeconds", "progress", "slices", "kills",
                                            "coins", "keys", "projectilesDeflected", "projectilesReturned",
                                            "projectilesCut", "damageTaken", "combos"}));
}

TEST_F(LevelRecorderTest, CountsCoinsKeysAndSlicesOfItsOwnLevel) {
  Load(0);
  GameObject* root = &level->gameObject();
  Coins(static_cast<int>(CurrencyType::Coin), 5);
  Coins(static_cast<int>(CurrencyType::Coin), 2);
  // The expected total is 5 + 2 = 7. If the negative amount were counted, it would be 4.
  Coins(static_cast<int>(CurrencyType::Coin), -3);  // coins taken back are no pick-up
  Coins(static_cast<int>(CurrencyType::Key), 1);    // keys come from the level's own tally
  // Deliberately different from the single key event above: the record must show 2, which proves
  // that the level's tally is used and the event is not.
  level->CollectedKeys = 2;

  // Every cut counts, a half cut again as well; a halves' layer alone is no cut.
  auto* crate = Under(root, "Crate", "Default")->AddComponent<game::combat::Slicable>();
  // The crate and HalfB are each cut once, which makes the expected two slices. HalfA only sits on
  // the layer of cut parts and must add nothing.
  crate->Slice();
  Under(root, "HalfA", "SlicedPart");
  auto* half = Under(root, "HalfB", "SlicedPart")->AddComponent<game::combat::Slicable>();
  half->SetIsSlicedPart(true);
  half->Slice();
  driver.Frames(2);

  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  ASSERT_EQ(recorder->finishedLevels(), 1);
  const LevelRecorder::Record& record = recorder->records()[0];
  EXPECT_EQ(record.coins, 7);
  EXPECT_EQ(record.keys, 2);
  EXPECT_EQ(record.slices, 2);
  EXPECT_EQ(record.projectilesCut, 0) << "no projectile was cut";

  // Nothing of that leaks into the next level.
  Load(1);
  // Nothing is collected or cut in this level, so any number other than zero in its record would
  // have been carried over from the first.
  driver.Frames(2);
  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  ASSERT_EQ(recorder->finishedLevels(), 2);
  const LevelRecorder::Record& next = recorder->records()[1];
  EXPECT_EQ(next.coins, 0);
  EXPECT_EQ(next.slices, 0);
  EXPECT_EQ(next.keys, 0);
}

TEST_F(LevelRecorderTest, OnlyALevelThatEndsLeavesARecord) {
  // An end with no level loaded, a level replaced before its end, a second end of one level.
  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  // An end event without a loaded level must be ignored and must not leave an empty record.
  EXPECT_EQ(recorder->finishedLevels(), 0);
  Load(0);
  driver.RunFor(1.0);
  Load(0);  // a restart
  driver.RunFor(1.0);
  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  // The level is already closed by the first end event, so this one may neither add a record nor
  // turn the result into a loss.
  EventManager::ProcessEventNow(std::make_shared<LevelFailedEvent>());
  ASSERT_EQ(recorder->finishedLevels(), 1);
  EXPECT_EQ(recorder->records()[0].result, "won");
  // The level ran for one second before the restart and one after it. A clock that kept running
  // across the reload would give 2.
  EXPECT_NEAR(recorder->records()[0].seconds, 1.0, 1.5 / 60.0) << "timed from the reload";
}

TEST_F(LevelRecorderTest, WithoutTheListTheLevelObjectNamesTheRecord) {
  // Index 7 lies outside the two-entry list, so the recorder has no listed name to use and must
  // fall back to the name of the level object.
  Load(7, "Level_9_Ability_");
  driver.Frame();
  EventManager::ProcessEventNow(std::make_shared<LevelCompletedEvent>());
  ASSERT_EQ(recorder->finishedLevels(), 1);
  EXPECT_EQ(recorder->records()[0].name, "Level_9_Ability_");
}

}  // namespace
