// The start-up spinner: shown while the consent notice waits for the user's answer, gone once the
// answer is in, whether the user agreed or declined (a declined consent must not hide the game).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/platform/Application.h"
#include "engine/task/BackgroundWork.h"
#include "engine/task/MainThreadDispatcher.h"
#include "game/core/EventManager.h"
#include "game/flow/GameManager.h"
#include "game/services/GameABTest.h"
#include "sdk/consent/IConsentPlatform.h"
#include "support/ConsentTestSupport.h"
#include "support/FrameDriver.h"

namespace {

using sdk::consent::ConsentStatus;

// Takes a GameManager through start-up with a consent platform that holds back its answer, and
// checks when the spinner shows and hides. LateConsent keeps the callback of the info update, so
// the flow goes on only when the test calls Answer. Before that the harness accepts the notice, if
// there is one, and RunFor alternates background work with frames. The event manager and the game
// manager have static state, which is reset around the test and after each case.
struct LateConsent : sdk::consent::IConsentPlatform {
  sdk::consent::FormCallback pending;
  ConsentStatus current = ConsentStatus::Unknown;
  void RequestConsentInfoUpdate(const sdk::consent::RequestParameters&, sdk::consent::FormCallback done) override {
    pending = done;
  }
  // Only the info update is held back. Both forms finish at once, so the wait has a single cause.
  void LoadAndShowConsentFormIfRequired(sdk::consent::FormCallback done) override { done(std::nullopt); }
  void ShowPrivacyOptionsForm(sdk::consent::FormCallback done) override { done(std::nullopt); }
  ConsentStatus status() const override { return current; }
  void Answer(ConsentStatus status) {
    // The status is set before the callback runs, so code called from it already reads the new
    // value. Without a stored request only the status changes.
    current = status;
    if (pending) pending(std::nullopt);
  }
};

class StartupSpinnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    // The process id keeps test processes that run side by side out of each other's folder.
    dataDir = std::filesystem::temp_directory_path() / ("hewn-spinner-" + std::to_string(::getpid()));
    engine::platform::Application::SetPersistentDataPath(dataDir);
    services = sdk::MakeImmediateServices();
    services.cloud->Initialize("production");
    driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
  }
  void TearDown() override {
    // The order matters: background jobs finish first, then what they posted to the main thread
    // runs, and only then are the statics reset and the folder deleted. Otherwise a late job could
    // meet reset state or a missing folder.
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    engine::task::MainThreadDispatcher::Shared().Drain();
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    std::filesystem::remove_all(dataDir);
  }
  void RunFor(double seconds) {
    double end = driver.clock().Now() + seconds;
    while (driver.clock().Now() < end) {
      // Waiting for the workers before each frame keeps the outcome from depending on how fast
      // their threads run.
      engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
      driver.Frame();
    }
  }

  std::filesystem::path dataDir;
  testing_support::FrameDriver driver;
  game::data::GameConfig config;
  game::data::SaveDataManager save;
  sdk::Services services;
};

TEST_F(StartupSpinnerTest, ItTurnsWhileTheAnswerIsAwaitedAndGoesWithAnyAnswer) {
  // A first run accepts the notice; a user who removed consent earlier waits for the platform only.
  struct Case {
    const char* name;
    std::optional<int> storedAnswer;
  };
  for (const Case& c : {Case{"first run, accepted", std::nullopt}, Case{"consent removed", -1}}) {
    SCOPED_TRACE(c.name);
    LateConsent platform;
    testing_support::ConsentHarness harness(driver.world(), &platform, services.network.get(), dataDir, c.storedAnswer);
    harness.Configure();
    testing_support::ConsentGate consent;
    engine::scene::GameObject* spinner = driver.world().CreateGameObject("Spinner");
    engine::scene::GameObject* root = driver.world().CreateGameObject("GameManager");
    // The manager's object stays inactive until its references and the child with the remote
    // variables are in place.
    root->SetActive(false);
    auto* manager = root->AddComponent<game::flow::GameManager>();
    game::flow::GameManager::References references{&config, &services, &consent, &save};
    references.loadingPanel = spinner;
    manager->SetReferences(references);
    driver.world()
        .CreateGameObject("RemoteVariables", root)
        ->AddComponent<game::services::GameABTest>()
        ->SetRemoteConfig(services.remoteConfig.get());
    root->SetActive(true);
    EXPECT_FALSE(spinner->activeSelf()) << "hidden when the game manager is made";
    RunFor(1.0);
    EXPECT_TRUE(spinner->activeSelf()) << "the notice waits for its answer";
    EXPECT_FALSE(manager->GdprInitialized());
    // Only the first run has a notice to accept. With the stored -1 the platform's answer is all
    // that is missing.
    if (!c.storedAnswer) {
      EXPECT_TRUE(harness.Accept());
    }
    RunFor(0.2);
    EXPECT_FALSE(manager->GdprInitialized()) << "the platform has not answered yet";
    platform.Answer(ConsentStatus::Obtained);
    RunFor(0.5);
    EXPECT_TRUE(manager->GdprInitialized());
    EXPECT_FALSE(spinner->activeSelf());
    // The objects are destroyed and more frames run while the platform, the harness and the gate
    // are still alive, since those are locals of this loop pass. The resets then let the second
    // case start afresh.
    driver.world().Destroy(root);
    driver.world().Destroy(spinner);
    RunFor(0.1);
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
  }
}

}  // namespace
