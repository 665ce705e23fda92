// The game manager's creation, staged start-up on the virtual clock, and vibration cooldown.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/task/BackgroundWork.h"
#include "engine/task/MainThreadDispatcher.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/ProgressEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RegisterLevelComponents.h"
#include "game/player/RegisterPathComponents.h"
#include "game/player/PlayerSpeedTrigger.h"
#include "game/player/RegisterPlayerComponents.h"
#include "engine/content/ContentStore.h"
#include <fstream>
#include "game/services/GameABTest.h"
#include "sdk/consent/IConsentPlatform.h"
#include "sdk/firebase/ThreadedFirebase.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"

namespace {

using namespace game::flow;
using game::core::EventManager;
using sdk::haptics::HapticType;

// A consent platform whose answer the test gives when it likes.
struct LateConsent : sdk::consent::IConsentPlatform {
  // Holds the callback of the latest consent request, and stays empty until the consent flow has
  // asked.
  sdk::consent::FormCallback pending;
  sdk::consent::ConsentStatus current = sdk::consent::ConsentStatus::Unknown;
  // Keeps the callback instead of calling it, so whoever asked goes on waiting until the test
  // calls Answer. A later request replaces the stored callback.
  void RequestConsentInfoUpdate(const sdk::consent::RequestParameters&, sdk::consent::FormCallback done) override {
    pending = done;
  }
  // Both forms finish at once with no value, so the info update is the one step of this platform
  // that can hold up the flow.
  void LoadAndShowConsentFormIfRequired(sdk::consent::FormCallback done) override { done(std::nullopt); }
  void ShowPrivacyOptionsForm(sdk::consent::FormCallback done) override { done(std::nullopt); }
  sdk::consent::ConsentStatus status() const override { return current; }
  // Sets the status before running the callback, because code run by the callback may read
  // status() straight away. With no request pending, only the status changes.
  void Answer(sdk::consent::ConsentStatus status) {
    current = status;
    if (pending) pending(std::nullopt);
  }
};

// Holds what a game manager needs to start in a headless world. The manager gets plain pointers to
// the config, save and services kept here, so tests can change those fields and swap services
// before Create.
class GameManagerTest : public ::testing::Test {
 protected:
  // The event manager and the game manager keep static state, so it is cleared before each test as
  // well as after, and one test's listeners or instance can't reach the next.
  void SetUp() override {
    EventManager::ResetForTests();
    GameManager::ResetStaticsForTests();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's save files.
    dataDir = std::filesystem::temp_directory_path() / ("hewn-gm-" + std::to_string(::getpid()));
    engine::platform::Application::SetPersistentDataPath(dataDir);
    services = sdk::MakeImmediateServices();
    services.cloud->Initialize("production");
    // Work that other threads hand back to the main thread goes through this dispatcher. As a
    // system of the loop it gets its turn in the driver's frames.
    driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
  }
  void TearDown() override {
    // The order matters: workers finish first, then what they posted is drained, and only then are
    // the statics reset and the directory removed. A worker still busy could otherwise post into
    // the next test or write to a deleted directory.
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    engine::task::MainThreadDispatcher::Shared().Drain();
    EventManager::ResetForTests();
    GameManager::ResetStaticsForTests();
    std::filesystem::remove_all(dataDir);
  }

  // Builds the manager on an inactive object, so that it doesn't wake before SetReferences has
  // given it its pointers. No frame runs here; callers step the clock themselves.
  GameManager* Create(game::flow::IUIStartup* ui, bool withRemoteVariables = true) {
    engine::scene::GameObject* root = driver.world().CreateGameObject("GameManager");
    root->SetActive(false);
    auto* manager = root->AddComponent<GameManager>();
    manager->SetReferences({&config, &services, ui, &save, nullptr, nullptr});
    // The child under the still inactive root supplies the remote variables that start-up waits
    // for. Passing false leaves the manager waiting until a test queues the event itself.
    if (withRemoteVariables) {
      driver.world()
          .CreateGameObject("RemoteVariables", root)
          ->AddComponent<game::services::GameABTest>()
          ->SetRemoteConfig(services.remoteConfig.get());
    }
    // Waking happens here, once the references and the optional child are both in place.
    root->SetActive(true);
    return manager;
  }
  // Frames, waiting for worker threads as the headless runner does.
  void RunFor(double seconds) {
    // Time is the driver's virtual clock, so the wait for workers costs real time but no game
    // time. Waiting before each frame makes finished work arrive in a predictable frame. The loop
    // may run past the end by part of a frame.
    double end = driver.clock().Now() + seconds;
    while (driver.clock().Now() < end) {
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      driver.Frame();
    }
  }
  std::vector<std::string> StageNames(const GameManager& m) {
    std::vector<std::string> names;
    for (const auto& s : m.startupStages()) names.push_back(s.name);
    return names;
  }

  std::filesystem::path dataDir;
  testing_support::FrameDriver driver;
  game::data::GameConfig config;
  game::data::SaveDataManager save;
  sdk::Services services;
};

// Three seconds cover the two one-second pauses checked below and leave time for the stages around
// them.
TEST_F(GameManagerTest, StartUpRunsEveryStageInOrderWithItsPauses) {
  testing_support::ReturningUserGate consent(driver.world(), *services.consent, services.network.get());
  GameManager* manager = Create(&consent);
  RunFor(3.0);
  EXPECT_EQ(StageNames(*manager), stages::InOrder());
  EXPECT_EQ(manager->state(), GameManagerState::Init);
  EXPECT_TRUE(manager->GdprInitialized());
  EXPECT_TRUE(GameManager::IsFacebookInitialized());
  ASSERT_NE(manager->GetFirebaseApp(), nullptr);
  // Indexing by name would give 0 for a stage that never ran, but the comparison with the full
  // stage list above already reports that case.
  std::map<std::string, double> at;
  for (const auto& s : manager->startupStages()) at[s.name] = s.atSeconds;
  // Stages are reached on frames, so the one-second gaps are checked to within a thirtieth of a
  // second and not exactly.
  EXPECT_NEAR(at["AttributionStarted"] - at["AdsStarted"], 1.0, 1.0 / 30);
  EXPECT_NEAR(at["FirebaseCheckStarted"] - at["AttributionStarted"], 1.0, 1.0 / 30);
  EXPECT_TRUE(services.attribution->started());
}

// Leaves out the remote variables child, so a full second passes with nothing to release start-up,
// and then sends the event by hand.
TEST_F(GameManagerTest, NothingStartsBeforeTheRemoteVariablesArrive) {
  testing_support::ReturningUserGate consent(driver.world(), *services.consent, services.network.get());
  GameManager* manager = Create(&consent, /*withRemoteVariables=*/false);
  RunFor(1.0);
  EXPECT_EQ(manager->state(), GameManagerState::NotInit);
  // A queued event is delivered by a later frame, not by this call, hence the short run before the
  // state is checked.
  EventManager::QueueEvent(std::make_shared<game::core::Event_ABTestVariablesApplied>());
  RunFor(0.1);
  EXPECT_NE(manager->state(), GameManagerState::NotInit);
}

// The platform is declared before the gate that uses it, so it is destroyed after the gate.
TEST_F(GameManagerTest, GameplayStaysLockedUntilConsentIsSettled) {
  LateConsent platform;
  testing_support::ReturningUserGate consent(driver.world(), platform, services.network.get());
  GameManager* manager = Create(&consent);
  RunFor(5.0);
  // Five seconds are more than the later stages need when consent is settled, so stopping at this
  // stage shows a wait for the answer and not just a pause.
  EXPECT_EQ(StageNames(*manager).back(), stages::kUiStarted);
  // The state reaches Init even without consent, so Init alone doesn't mean that the consent step
  // is done; GdprInitialized tells that.
  EXPECT_EQ(manager->state(), GameManagerState::Init);
  EXPECT_FALSE(manager->GdprInitialized());
  EXPECT_FALSE(services.ads->IsInitialized());
  platform.Answer(sdk::consent::ConsentStatus::Obtained);
  // The remaining stages still keep their two one-second pauses after the answer, so they need
  // this run to reach the last one.
  RunFor(3.0);
  EXPECT_TRUE(manager->GdprInitialized());
  EXPECT_EQ(StageNames(*manager).back(), stages::kFirebaseReady);
}

// The replacement service is given the failing result it will report. It must be in place before
// Create, as must the log capture, so that nothing is missed during start-up.
TEST_F(GameManagerTest, AFailedFirebaseCheckIsLoggedAndTheGameRunsOn) {
  services.firebase = std::make_unique<sdk::firebase::ThreadedFirebase>(sdk::firebase::DependencyStatus::UnavailableMissing);
  testing_support::ReturningUserGate consent(driver.world(), *services.consent, services.network.get());
  engine::core::LogCapture log;
  GameManager* manager = Create(&consent);
  RunFor(3.0);
  EXPECT_EQ(StageNames(*manager).back(), stages::kFirebaseFailed);
  EXPECT_EQ(manager->GetFirebaseApp(), nullptr);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error,
                           "[SDK] Firebase: Could not resolve all Firebase dependencies: UnavailableMissing"));
}

// The duplicate must go without disturbing the first: the instance stays the same, and exactly one
// listener remains for completed levels. Two listeners would count a level twice, none would not
// count it at all.
TEST_F(GameManagerTest, ASecondGameManagerRemovesItself) {
  testing_support::ReturningUserGate consent(driver.world(), *services.consent, services.network.get());
  GameManager* first = Create(&consent);
  // A Ref and not a raw pointer, because the object is expected to be destroyed; the Ref then
  // tests false instead of dangling.
  engine::scene::Ref<GameManager> second(Create(&consent, false));
  driver.Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(EventManager::ListenerCount(game::core::LevelCompletedEvent::ID), 1u);
}

// With a cooldown of 0.1 s, the call at 0.20 s plays, the one at 0.25 s comes only 0.05 s later
// and is dropped, and the one at 0.35 s is 0.15 s after the first and plays.
TEST_F(GameManagerTest, VibrationsWithinTheCooldownAreDropped) {
  config.m_vibrationCooldown = 0.1f;
  testing_support::ReturningUserGate consent(driver.world(), *services.consent, services.network.get());
  Create(&consent);
  // The cast holds only while the immediate services supply a RecordingHaptics.
  auto& haptics = static_cast<sdk::haptics::RecordingHaptics&>(*services.haptics);
  driver.SetFrameSeconds(0.05);
  driver.Frames(4);  // 0.2 s in: past the cooldown since start-up
  GameManager::Vibrate(HapticType::LightImpact);
  driver.Frame();  // 0.05 s later
  GameManager::Vibrate(HapticType::HeavyImpact);
  driver.Frames(2);  // 0.15 s after the first
  GameManager::Vibrate(HapticType::MediumImpact);
  EXPECT_EQ(haptics.played(), (std::vector<HapticType>{HapticType::LightImpact, HapticType::MediumImpact}));
  // Ten frames make 0.5 s, well past the cooldown, so only the switched-off setting can explain
  // why the count stays at 2.
  save.Data().m_settings.vibration = false;
  driver.Frames(10);
  GameManager::Vibrate(HapticType::LightImpact);
  EXPECT_EQ(haptics.played().size(), 2u);
}

TEST_F(GameManagerTest, ACompletedLevelIsCountedAndSaved) {
  testing_support::ReturningUserGate consent(driver.world(), *services.consent, services.network.get());
  Create(&consent);
  EXPECT_EQ(save.Data().m_levelCount, 0);
  EventManager::QueueEvent(std::make_shared<game::core::LevelCompletedEvent>());
  driver.Frame();
  EXPECT_EQ(save.Data().m_levelCount, 1);
  // A second save manager reads from the data path set in SetUp, which shows that the new count
  // was written to storage and not just changed in memory.
  game::data::SaveDataManager reloaded;
  reloaded.Create();
  reloaded.Load();
  EXPECT_EQ(reloaded.Data().m_levelCount, 1);
}

TEST_F(GameManagerTest, SkinUnlocksVibrateAtOnceWithoutCooldown) {
  config.m_vibrationSkinUnlocked = HapticType::HeavyImpact;
  testing_support::ReturningUserGate consent(driver.world(), *services.consent, services.network.get());
  Create(&consent);
  // ProcessEventNow runs the listeners within the call and no frame passes between the two, so any
  // positive cooldown would drop the second vibration.
  for (int i = 0; i < 2; ++i) EventManager::ProcessEventNow(std::make_shared<game::core::SkinUnlockedEvent>());
  auto& haptics = static_cast<sdk::haptics::RecordingHaptics&>(*services.haptics);
  EXPECT_EQ(haptics.played(), (std::vector<HapticType>{HapticType::HeavyImpact, HapticType::HeavyImpact}));
}

}  // namespace

namespace {

// The game manager with a real level list: loads, retries and the coins of a restarted level.
class GameManagerLevelsTest : public GameManagerTest {
 protected:
  // The base set-up comes first. Component types must be registered before the store's JSON is
  // turned into objects, since the files name their components by type.
  void SetUp() override {
    GameManagerTest::SetUp();
    LevelManager::ResetForTests();
    game::flow::RegisterLevelComponents();
    game::player::RegisterPathComponents();
    game::player::RegisterPlayerComponents();
    root = std::filesystem::temp_directory_path() / ("hewn-gm-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "levels");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the store is created. The two paths are 20 and 30 units long, and a test below relies on the
    // 20.
    std::ofstream(root / "levels/Level_1_.json")
        << R"({"name": "Level_1_", "components": [{"type": "LevelManager",
              "m_path": {"nodes": [{"position": [0, 0, 0]}, {"position": [0, 0, 20]}]}}]})";
    std::ofstream(root / "levels/Level_2_.json")
        << R"({"name": "Level_2_", "components": [{"type": "LevelManager",
              "m_path": {"nodes": [{"position": [0, 0, 0]}, {"position": [0, 0, 30]}]}}]})";
    std::ofstream(root / "levels/Player.json")
        << R"({"name": "Player", "components": [{"type": "SplineMovement"}, {"type": "Player"}]})";
    store = std::make_unique<engine::content::ContentStore>(root);
    // The current store is a global raw pointer, while this fixture keeps the ownership; TearDown
    // has to clear it.
    engine::content::ContentStore::SetCurrent(store.get());
    driver.loop().AddSystem(store.get());
    levels.androidLevelFunnels = {game::data::LevelFunnel{
        "levels", "",
        {game::data::LevelData("Level_1_", game::data::LevelIcon::Normal, game::data::LevelDifficulty::Easy),
         game::data::LevelData("Level_2_", game::data::LevelIcon::Normal, game::data::LevelDifficulty::Easy)}}};
  }
  // Clears the global pointer before the store dies with the fixture. The level files go last,
  // after the base tear-down has waited for workers that might still be reading them.
  void TearDown() override {
    engine::content::ContentStore::SetCurrent(nullptr);
    LevelManager::ResetForTests();
    GameManagerTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // Like Create, but with a level loader on the same object and the store and both level configs
  // among the references. Set config values before calling it, since the first level and its
  // player load in here.
  GameManager* StartWithLevels() {
    engine::scene::GameObject* object = driver.world().CreateGameObject("GameManager");
    object->SetActive(false);
    object->AddComponent<LevelPrefabLoader>();
    auto* manager = object->AddComponent<GameManager>();
    consent = std::make_unique<testing_support::ReturningUserGate>(driver.world(), *services.consent, services.network.get());
    manager->SetReferences(
        {&config, &services, consent.get(), &save, store.get(), nullptr, nullptr, &levels, &playerToLevels});
    driver.world().CreateGameObject("RemoteVariables", object)
        ->AddComponent<game::services::GameABTest>()->SetRemoteConfig(services.remoteConfig.get());
    object->SetActive(true);
    // Half a second is enough for the level and player but shorter than one pause between the
    // service stages, so level loading doesn't wait for start-up to finish.
    RunFor(0.5);
    return manager;
  }

  std::filesystem::path root;
  std::unique_ptr<engine::content::ContentStore> store;
  // A member and not a local of StartWithLevels, because the manager keeps a pointer to it after
  // that function returns.
  std::unique_ptr<testing_support::ReturningUserGate> consent;
  game::data::LevelsOrderConfig levels;
  game::data::PlayerToLevelsConfig playerToLevels;
};

TEST_F(GameManagerLevelsTest, StartUpLoadsTheSavedLevelAndGivesItAPlayerOnItsPath) {
  config.PlayerFactoryConfig.playerPrefab = "Player";
  GameManager* manager = StartWithLevels();
  ASSERT_NE(LevelManager::Instance(), nullptr);
  EXPECT_EQ(LevelManager::Instance()->gameObject().name(), "Level_1_");
  ASSERT_NE(manager->Player(), nullptr);
  auto* movement = manager->Player()->splineMovement.Get();
  ASSERT_NE(movement, nullptr);
  EXPECT_TRUE(movement->IsInitialized());
  // The nodes of Level_1_ run from z = 0 to z = 20, hence a length of 20.
  EXPECT_NEAR(movement->Spline()->Length(), 20.0f, 1e-3f);
}

// Level 1 has no entry of its own and gets the default speed 7. Completing it raises the saved
// count to 1, so the next level is number 2, and the entry with levelCount 2 gives speed 3.
TEST_F(GameManagerLevelsTest, EachLevelGetsANewPlayerWithTheConfigurationOfItsLevelNumber) {
  config.PlayerFactoryConfig.playerPrefab = "Player";
  playerToLevels.defaultPlayerConfig.splineMovementConfig.defaultSpeed = 7.0f;
  game::data::PlayerToLevelConfig second;
  second.levelCount = 2;
  second.playerConfig.splineMovementConfig.defaultSpeed = 3.0f;
  playerToLevels.playerConfigs.push_back(second);
  GameManager* manager = StartWithLevels();
  ASSERT_NE(manager->Player(), nullptr);
  engine::scene::Ref<game::player::Player> first(manager->Player());
  EXPECT_FLOAT_EQ(first->GetDefaultSpeed(), 7.0f);
  EXPECT_EQ(LevelManager::Instance()->GetPlayer(), manager->Player());

  // The completion gets a frame of its own, so the level is counted before the continue event
  // picks the next one.
  EventManager::QueueEvent(std::make_shared<game::core::LevelCompletedEvent>());
  driver.Frame();
  EventManager::QueueEvent(std::make_shared<game::core::WinScreenContinueEvent>());
  RunFor(0.2);
  ASSERT_NE(manager->Player(), nullptr);
  EXPECT_FALSE(first);  // the old player went
  EXPECT_FLOAT_EQ(manager->Player()->GetDefaultSpeed(), 3.0f);
  EXPECT_EQ(LevelManager::Instance()->GetPlayer(), manager->Player());
  EXPECT_TRUE(manager->Player()->transform().IsChildOf(LevelManager::Instance()->transform()));
}

TEST_F(GameManagerLevelsTest, ASpeedTriggerThatGoesAwayHandsTheCurrentPlayerItsSpeed) {
  config.PlayerFactoryConfig.playerPrefab = "Player";
  playerToLevels.defaultPlayerConfig.splineMovementConfig.defaultSpeed = 7.0f;
  GameManager* manager = StartWithLevels();
  ASSERT_NE(manager->Player(), nullptr);
  // Starting from 0 makes the later 7 proof that the removed trigger set the speed.
  ASSERT_EQ(manager->Player()->PathSpeed(), 0.0f);  // waiting for the start
  // A trigger the player never touched knows the player only through the game manager.
  engine::scene::GameObject* zone =
      driver.world().CreateGameObject("SpeedZone", &LevelManager::Instance()->gameObject());
  // A speed unlike the default, so applying the trigger's own value by mistake would show.
  zone->AddComponent<game::player::PlayerSpeedTrigger>()->m_speed = -4.0f;
  driver.world().Destroy(zone);
  driver.Frame();
  EXPECT_FLOAT_EQ(manager->Player()->PathSpeed(), 7.0f);
}

// Start-up loads the first entry, a count of 1 gives the second, and a count of 2 wraps round to
// the first in the list of two.
TEST_F(GameManagerLevelsTest, ContinueLoadsTheNextLevelAndTheListRepeats) {
  config.PlayerFactoryConfig.playerPrefab = "Player";
  StartWithLevels();
  for (const char* expected : {"Level_2_", "Level_1_"}) {
    EventManager::QueueEvent(std::make_shared<game::core::LevelCompletedEvent>());
    driver.Frame();
    EventManager::QueueEvent(std::make_shared<game::core::WinScreenContinueEvent>());
    RunFor(0.2);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_EQ(LevelManager::Instance()->gameObject().name(), expected);
  }
  // The count keeps growing when the list wraps, so it is not an index into the list.
  EXPECT_EQ(save.Data().m_levelCount, 2);
}

TEST_F(GameManagerLevelsTest, ARestartTakesTheLevelsCoinsBackOnceAndReloadsIt) {
  config.PlayerFactoryConfig.playerPrefab = "Player";
  GameManager* manager = StartWithLevels();
  LevelManager::Instance()->AddCoinsDuringLevel(7, 0.0f);
  EXPECT_EQ(save.GetCoins(), 7);
  manager->RestartLevel();
  manager->RestartLevel();  // while the first restart loads: ignored, the coins go back only once
  RunFor(0.2);
  EXPECT_EQ(save.GetCoins(), 0);
  ASSERT_NE(LevelManager::Instance(), nullptr);
  EXPECT_EQ(LevelManager::Instance()->gameObject().name(), "Level_1_");
  // The reload makes a new level manager, whose own coin tally starts again from 0.
  EXPECT_EQ(LevelManager::Instance()->CoinsAddedDuringLevel, 0);
}

}  // namespace
