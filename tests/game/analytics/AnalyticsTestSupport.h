/*
 * Gives the analytics tests a small running game whose outgoing calls can be inspected. SetUp
 * clears the process-wide statics, writes the level files and puts recording fakes into the
 * services; Start then assembles the game manager's object, and RunFor moves it on. The services
 * own the fakes, while the fixture keeps plain pointers for reading them. Because singletons are
 * shared by the whole process, TearDown destroys the object and finishes background work before it
 * withdraws the content store and resets them. Quit followed by Start plays a second run on the
 * same saved data.
 */
#pragma once
// A game manager with a two-level list on a virtual clock, its event reporter on its object, and fakes
// of the analytics, the app activation and the network that record what the game sends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentStore.h"
#include "engine/platform/Application.h"
#include "engine/task/BackgroundWork.h"
#include "engine/task/MainThreadDispatcher.h"
#include "game/analytics/FacebookManager.h"
#include "game/analytics/InitializeCloudServices.h"
#include "game/core/EventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RegisterLevelComponents.h"
#include "game/player/RegisterPathComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/services/GameABTest.h"
#include "game/skins/SkinSystem.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"

namespace analytics_test {

using sdk::analytics::Parameters;
using sdk::analytics::ParameterValue;

// Every call in the order it came: "report <name>" or "flush".
class RecordingAnalytics final : public sdk::analytics::IGameAnalytics {
 public:
  struct Event {
    std::string name;
    Parameters parameters;
  };
  void Activate() override { ++activations; }
  void ReportEvent(const std::string& name, const Parameters& parameters) override {
    events.push_back({name, parameters});
    // Kept beside events because only a common list shows whether a flush came before or after a
    // report.
    calls.push_back("report " + name);
  }
  void Flush() override { calls.push_back("flush"); }

  // The pointers lead into events, so they hold only until the next report, which may move the
  // vector's contents.
  std::vector<const Event*> Named(const std::string& name) const {
    std::vector<const Event*> found;
    for (const Event& e : events) {
      if (e.name == name) found.push_back(&e);
    }
    return found;
  }

  int activations = 0;
  std::vector<Event> events;
  std::vector<std::string> calls;
};

// Initialises only when the test answers; counts what the game asks.
class LateActivation final : public sdk::activation::IAppActivation {
 public:
  // Here initialized is the parameter and hides the member of that name. The callback is only
  // stored, and a second Init replaces it.
  void Init(std::function<void()> initialized) override {
    ++inits;
    pending = std::move(initialized);
  }
  bool IsInitialized() const override { return initialized; }
  void ActivateApp() override { ++activations; }
  void Answer() {
    // Set before the callback runs, so that code inside it already sees IsInitialized as true. The
    // exchange empties pending first, so a second Answer calls nothing.
    initialized = true;
    if (auto done = std::exchange(pending, nullptr)) done();
  }

  std::function<void()> pending;
  bool initialized = false;
  int inits = 0;
  int activations = 0;
};

class SwitchNetwork final : public sdk::network::INetwork {
 public:
  sdk::network::Reachability reachability() const override { return reachable; }
  // Succeeds at once whatever reachable says; switching reachable changes only what reachability()
  // answers.
  void SendHeadRequest(const std::string&, double, std::function<void(bool)> done) override {
    if (done) done(true);
  }
  sdk::network::Reachability reachable = sdk::network::Reachability::ReachableViaLocalAreaNetwork;
};

// One parameter as the test writes it.
inline ParameterValue Int(long long v) { return v; }
// The string is built explicitly because ParameterValue can also hold a bool, and a bare const
// char* could be converted to that instead.
inline ParameterValue Str(const char* v) { return std::string(v); }

// The eight level keys in order, for a level of the fixture's list.
inline Parameters LevelInfos(long long number, const char* name, long long count, const char* diff, long long loop,
                             const char* type) {
  // level_random and game_mode are constant because they are the same for both levels of the
  // fixture's list.
  return {{"level_number", number}, {"level_name", Str(name)}, {"level_count", count}, {"level_diff", Str(diff)},
          {"level_loop", loop},     {"level_random", false},   {"level_type", Str(type)},
          {"game_mode", Str("classic")}};
}

// head is taken by value, so the caller's list is left as it was and the result keeps head's
// entries in front.
inline Parameters Concat(Parameters head, const Parameters& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

class AnalyticsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, so that nothing a previous test left in the singletons reaches the setup below.
    ResetStatics();
    game::flow::RegisterLevelComponents();
    game::player::RegisterPathComponents();
    game::player::RegisterPlayerComponents();
    root = std::filesystem::temp_directory_path() /
           ("hewn-analytics-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    // In a parameterised test the name contains a slash, as in ReportsItsEvent/clicked_ready, so
    // root is a nested path. create_directories makes the missing parents too.
    std::filesystem::create_directories(root / "levels");
    engine::platform::Application::SetPersistentDataPath(root / "data");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the content store is created.
    std::ofstream(root / "levels/Level_1_.json")
        << R"({"name": "Level_1_", "components": [{"type": "LevelManager",
              "m_path": {"nodes": [{"position": [0, 0, 0]}, {"position": [0, 0, 20]}]}}]})";
    std::ofstream(root / "levels/Level_2_Boss.json")
        << R"({"name": "Level_2_Boss", "components": [{"type": "LevelManager",
              "m_path": {"nodes": [{"position": [0, 0, 0]}, {"position": [0, 0, 30]}]}}]})";
    std::ofstream(root / "levels/Player.json")
        << R"({"name": "Player", "components": [{"type": "SplineMovement"}, {"type": "Player"}]})";
    store = std::make_unique<engine::content::ContentStore>(root);
    engine::content::ContentStore::SetCurrent(store.get());
    driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
    driver.loop().AddSystem(store.get());
    // The names must match the level files written above. The second level is hard and a boss
    // level, so reports for the two differ in difficulty and type as well as in name.
    levels.androidLevelFunnels = {game::data::LevelFunnel{
        "levels", "",
        {game::data::LevelData("Level_1_", game::data::LevelIcon::Normal, game::data::LevelDifficulty::Easy),
         game::data::LevelData("Level_2_Boss", game::data::LevelIcon::Boss, game::data::LevelDifficulty::Hard)}}};
    config.PlayerFactoryConfig.playerPrefab = "Player";
    playerToLevels.defaultPlayerConfig.splineMovementConfig.defaultSpeed = 4.0f;
    services = sdk::MakeImmediateServices();
    // Replaced before Start hands the services to the game, so the game meets the fakes from its
    // first call.
    analytics = Replace<RecordingAnalytics>(services.gameAnalytics);
    activation = Replace<LateActivation>(services.activation);
    network = Replace<SwitchNetwork>(services.network);
    save = std::make_unique<game::data::SaveDataManager>();
  }
  void TearDown() override {
    // Null when the test never started the game or has already destroyed the object itself.
    if (object) driver.world().Destroy(object);
    driver.Frame();
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    // Background work that has just finished may have posted steps to the main thread. They run
    // here, while the content store is still current.
    engine::task::MainThreadDispatcher::Shared().Drain();
    engine::content::ContentStore::SetCurrent(nullptr);
    ResetStatics();
    std::filesystem::remove_all(root);
  }
  static void ResetStatics() {
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    game::skins::SkinSystem::ResetForTests();
    game::analytics::FacebookManager::ResetForTests();
    game::analytics::InitializeCloudServices::ResetForTests();
    // The reporter is reached through a plain pointer, which must not outlast the object it leads
    // to.
    game::analytics::SetAdEventReporter(nullptr);
  }
  template <class T, class I>
  T* Replace(std::unique_ptr<I>& slot) {
    auto made = std::make_unique<T>();
    // Taken before the move. The slot owns the fake, so the pointer is good for as long as the
    // slot keeps it.
    T* raw = made.get();
    slot = std::move(made);
    return raw;
  }

  // The game manager with its reporter, run until the first level waits for the user.
  game::analytics::FacebookManager* Start() {
    object = driver.world().CreateGameObject("GameManager");
    // Kept inactive while components are added and references set, so that they come to life only
    // with everything in place, at SetActive(true) below.
    object->SetActive(false);
    object->AddComponent<game::flow::LevelPrefabLoader>();
    manager = object->AddComponent<game::flow::GameManager>();
    facebook = object->AddComponent<game::analytics::FacebookManager>();
    facebook->SetServices(&services);
    // Built before SetReferences, which receives a plain pointer to it; the fixture keeps
    // ownership.
    consent = std::make_unique<testing_support::ReturningUserGate>(driver.world(), *services.consent, services.network.get());
    manager->SetReferences(
        {&config, &services, consent.get(), save.get(), store.get(), nullptr, nullptr, &levels, &playerToLevels});
    driver.world()
        .CreateGameObject("RemoteVariables", object)
        ->AddComponent<game::services::GameABTest>()
        ->SetRemoteConfig(services.remoteConfig.get());
    object->SetActive(true);
    RunFor(0.5);
    return facebook;
  }
  // Ends this run of the app: the objects go, the statics are cleared, the save data is read afresh.
  void Quit() {
    for (engine::scene::GameObject* rootObject : driver.world().rootObjects()) driver.world().Destroy(rootObject);
    // TearDown must not destroy it again. Start sets this and the manager and reporter pointers
    // anew, so they are to be used only after that.
    object = nullptr;
    // Runs before the statics are cleared, so objects that are going away can still reach their
    // singletons.
    driver.Frame();
    ResetStatics();
    save = std::make_unique<game::data::SaveDataManager>();
  }
  void RunFor(double seconds) {
    // Measured on the virtual clock in whole frames, so the run may pass the end by less than one
    // frame.
    double end = driver.clock().Now() + seconds;
    while (driver.clock().Now() < end) {
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      driver.Frame();
    }
  }
  game::flow::LevelManager& Level() {
    game::flow::LevelManager* level = game::flow::LevelManager::Instance();
    EXPECT_NE(level, nullptr);
    return *level;
  }
  float PlayerProgress() {
    game::player::Player* player = manager ? manager->Player() : nullptr;
    // -1 means there is no player or no movement yet, which keeps it apart from 0, a player at the
    // start of the path.
    return player && player->splineMovement ? player->splineMovement->Progress() : -1.0f;
  }

  std::filesystem::path root;
  testing_support::FrameDriver driver;
  std::unique_ptr<engine::content::ContentStore> store;
  game::data::GameConfig config;
  game::data::LevelsOrderConfig levels;
  game::data::PlayerToLevelsConfig playerToLevels;
  std::unique_ptr<game::data::SaveDataManager> save;
  std::unique_ptr<testing_support::ReturningUserGate> consent;
  sdk::Services services;
  // These three point at fakes owned by services and are set in SetUp, so they can be read even
  // before Start.
  RecordingAnalytics* analytics = nullptr;
  LateActivation* activation = nullptr;
  SwitchNetwork* network = nullptr;
  engine::scene::GameObject* object = nullptr;
  game::flow::GameManager* manager = nullptr;
  game::analytics::FacebookManager* facebook = nullptr;
};

}  // namespace analytics_test
