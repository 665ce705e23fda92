// The stand-in that starts a waiting level on a drag: it starts it once the sword's movement of a
// frame is longer than the configured minimum, and leaves the level alone when the player object has
// a component of its own that answers for the level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/TemporaryDragStartHook.h"
#include "engine/platform/Application.h"
#include "engine/task/BackgroundWork.h"
#include "engine/task/MainThreadDispatcher.h"
#include "game/combat/Sword.h"
#include "game/core/EventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/SplineMovement.h"
#include "game/services/ConsentStartup.h"
#include "game/services/RemoteVariablesWaiter.h"
#include "support/FrameDriver.h"

namespace {

using engine::scene::GameObject;
using game::flow::LevelState;

// A component of the player that answers for the level itself.
class OwnLevelPlayer : public engine::scene::Component, public game::flow::ILevelPlayer {
 public:
  bool HasReachedEnd() const override { return false; }
  float PathSpeed() const override { return 0.0f; }
  void SetGameplayEnabled(bool) override {}
  void SetToDefaultSpeedOrGreater() override {}
};
class Named : public engine::scene::Component {};

enum class PlayerKind { Plain, WithLevelPlayer, WithComponentNamedPlayer };

struct DragCase {
  const char* name;
  glm::vec2 swordMovement;  // this frame's, as the sword reads it
  PlayerKind player;
  bool starts;
};

class TemporaryDragStartHookTest : public ::testing::TestWithParam<DragCase> {
 protected:
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    game::combat::Sword::ResetStaticsForTests();
    dataDir = std::filesystem::temp_directory_path() / ("hewn-dragstart-" + std::to_string(::getpid()));
    engine::platform::Application::SetPersistentDataPath(dataDir);
    services = sdk::MakeImmediateServices();
    services.cloud->Initialize();
    driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
    // The game manager, through consent, so that levels may start.
    GameObject* root = driver.world().CreateGameObject("GameManager");
    root->SetActive(false);
    auto* manager = root->AddComponent<game::flow::GameManager>();
    ui = std::make_unique<game::services::ConsentStartup>(*services.consent);
    manager->SetReferences({&config, &services, ui.get(), &save, nullptr, nullptr});
    driver.world()
        .CreateGameObject("RemoteVariables", root)
        ->AddComponent<game::services::RemoteVariablesWaiter>()
        ->SetRemoteConfig(services.remoteConfig.get());
    driver.world().CreateGameObject("TemporaryDragStartHook", root)->AddComponent<app::TemporaryDragStartHook>();
    root->SetActive(true);
    RunFor(0.3);
    ASSERT_TRUE(manager->GdprInitialized());
  }
  void TearDown() override {
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    engine::task::MainThreadDispatcher::Shared().Drain();
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    game::combat::Sword::ResetStaticsForTests();
    std::filesystem::remove_all(dataDir);
  }
  void RunFor(double seconds) {
    double end = driver.clock().Now() + seconds;
    while (driver.clock().Now() < end - 1e-9) {
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      driver.Frame();
    }
  }

  std::filesystem::path dataDir;
  testing_support::FrameDriver driver;
  sdk::Services services;
  std::unique_ptr<game::services::ConsentStartup> ui;
  game::data::GameConfig config;
  game::data::SaveDataManager save;
};

TEST_P(TemporaryDragStartHookTest, StartsAWaitingLevelOnlyForItsOwnPlayer) {
  const DragCase& c = GetParam();
  auto* level = driver.world().CreateGameObject("Level_1_")->AddComponent<game::flow::LevelManager>();
  driver.Frame();
  ASSERT_EQ(level->State(), LevelState::WaitingToStart);

  // The player rides with a path movement and holds the sword; both stay still here (disabled), so
  // the sword's movement is what the test sets.
  GameObject* player = driver.world().CreateGameObject("Player", &level->gameObject());
  player->AddComponent<game::player::SplineMovement>()->SetEnabled(false);
  if (c.player == PlayerKind::WithLevelPlayer) player->AddComponent<OwnLevelPlayer>();
  if (c.player == PlayerKind::WithComponentNamedPlayer) player->AddComponent(std::make_unique<Named>(), "Player");
  GameObject* swordObject = driver.world().CreateGameObject("Sword", player);
  swordObject->SetActive(false);
  auto* sword = swordObject->AddComponent<game::combat::Sword>();
  sword->SetEnabled(false);
  swordObject->SetActive(true);

  driver.Frames(3);
  EXPECT_EQ(level->State(), LevelState::WaitingToStart) << "nothing moved yet";
  sword->MouseDelta = c.swordMovement;
  driver.Frame();
  EXPECT_EQ(level->State(), c.starts ? LevelState::UserInput : LevelState::WaitingToStart);
}

// The configured minimum is 5 pixels of the sword's movement.
INSTANTIATE_TEST_SUITE_P(
    Drags, TemporaryDragStartHookTest,
    ::testing::Values(DragCase{"LongEnough", {4.0f, 4.0f}, PlayerKind::Plain, true},
                      DragCase{"JustShort", {3.0f, 4.0f}, PlayerKind::Plain, false},
                      DragCase{"Backwards", {0.0f, -6.0f}, PlayerKind::Plain, true},
                      DragCase{"PlayerWithItsOwnStart", {0.0f, 20.0f}, PlayerKind::WithLevelPlayer, false},
                      DragCase{"PlayerComponentByName", {0.0f, 20.0f}, PlayerKind::WithComponentNamedPlayer, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
