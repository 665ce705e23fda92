/*
 * Gives each test a running game in stages: the constructor writes the content folder, SetUp()
 * loads it and connects the managers, and the destructor deletes it. The folder has to exist
 * before the base SetUp, since ContentRoot() points there. The managers stay inactive until all
 * their references are set, and then one second of frames carries the game to the open lobby.
 * Tests look up the level and windows afresh through Level(), Lobby() and Hud(), because a restart
 * replaces the level. Input goes through Tap(), which moves the shared finger and runs frames.
 */
#pragma once
// The game around the lobby and the HUD, without physics or scenery: a throw-away content folder
// holding the shipped UI templates, sprites and configuration, a level list of twelve copies of a
// bare test level (a straight path 60 m long, with bonus, boss and weapon-ability icons where the
// shipped list has them) and a player that is only its path movement. The game manager runs its real
// start-up with the UI manager as its UI, so the lobby opens when the level has loaded.
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/TemplateInstantiator.h"
#include "engine/platform/Application.h"
#include "engine/task/BackgroundWork.h"
#include "engine/task/MainThreadDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveDataManager.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/Player.h"
#include "game/services/GameABTest.h"
#include "support/ConsentTestSupport.h"
#include "game/ui/UIPrefabsConfig.h"
#include "game/ui/currency/CurrencyDisplayManager.h"
#include "game/ui/screens/GameWindow.h"
#include "game/ui/screens/LobbyWindow.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hud_test {

// The game manager is given the addresses of config, levels, save and services, so these are
// members and not locals of SetUp().
class HudGameFixture : public HudFixture {
 protected:
  static constexpr float kPathLength = 60.0f;

  HudGameFixture() {
    // SetUp() creates the UI manager itself, under the game manager's object. The flag has to be
    // set before the base SetUp runs.
    startUiHere_ = false;
    std::random_device rd;
    // Two random numbers in the name keep test processes running at the same time out of each
    // other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("hewn_hud_test_" + std::to_string(rd()) + std::to_string(rd()));
    const std::filesystem::path shipped = std::filesystem::path(HEWN_SOURCE_DIR) / "content";
    std::filesystem::create_directories(folder_ / "content");
    for (const char* part : {"ui", "config"}) {
      // Copies are used because the level list is overwritten further down, which must not touch
      // the shipped files.
      std::filesystem::copy(shipped / part, folder_ / "content" / part, std::filesystem::copy_options::recursive);
    }
    // The two nodes lie 60 m apart, which has to agree with kPathLength.
    Write("levels/HudTestLevel.json", R"({"name": "HudTestLevel", "components": [{"type": "LevelManager",
        "m_path": {"nodes": [{"position": [0, 0, 0], "handleOut": [0, 0, 10]},
                             {"position": [0, 0, 60], "handleOut": [0, 0, 10]}]}}]})");
    Write("templates/Player.json",
          R"({"name": "Player", "components": [{"type": "SplineMovement"}, {"type": "Player"}]})");
    std::string levels;
    const char* icons[] = {"Normal", "Normal", "Normal",        "Normal", "Normal", "Normal",
                           "Bonus",  "Normal", "WeaponAbility", "Normal", "Normal", "Boss"};
    for (const char* icon : icons) {
      // The comma goes before every entry but the first, which keeps the JSON list valid. All
      // entries name the same level and differ only in their icon.
      levels += std::string(levels.empty() ? "" : ", ") + R"({"Name": "HudTestLevel", "Icon": ")" + icon + R"("})";
    }
    // Written after the copying: a recursive copy without an overwrite option fails on a file that
    // already exists.
    Write("config/LevelsOrderConfig.json",
          R"({"androidLevelFunnels": [{"prefabsPath": "levels", "platformPostfix": "", "datas": [)" + levels + "]}]}");
  }
  ~HudGameFixture() override {
    // The overload with an error code does not throw when the folder cannot be removed; an
    // exception leaving a destructor would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::string ContentRoot() const override { return (folder_ / "content").string(); }

  void SetUp() override {
    HudFixture::SetUp();
    // Static state outlives a fixture, so it is reset before the game starts and once more in
    // TearDown().
    game::player::Player::ResetStaticsForTests();
    // Anything the game saves lands in the throw-away folder and disappears with it.
    engine::platform::Application::SetPersistentDataPath(folder_ / "data");
    driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared());
    driver.loop().AddSystem(store.get());
    // Problems from all three records are gathered and asserted once, so a failure names every one
    // of them.
    engine::content::ContentErrors problems;
    store->LoadRecord("config/GameConfig.json", config, problems);
    store->LoadRecord("config/LevelsOrderConfig.json", levels, problems);
    game::ui::UIPrefabsConfig prefabs;
    store->LoadRecord("config/UIPrefabsConfig.json", prefabs, problems);
    ASSERT_TRUE(problems.empty()) << engine::content::JoinErrors(problems);
    services = sdk::MakeImmediateServices();
    services.cloud->Initialize("production");

    GameObject* root = driver.world().CreateGameObject("GameManager");
    // Components added to an inactive object wait for its activation, which comes only after the
    // references are set.
    root->SetActive(false);
    root->AddComponent<game::flow::LevelPrefabLoader>();
    manager = root->AddComponent<game::flow::GameManager>();
    root->AddComponent<game::services::GameABTest>();
    ui = game::ui::UIManager::CreateCanvas(driver.world(), root);
    ui->SetPrefabs(game::ui::UIPrefabs::Load(prefabs, *store));
    game::flow::GameManager::References references{&config, &services, ui,      &save,   store.get(),
                                                   nullptr, nullptr,   &levels, nullptr, nullptr};
    std::string error;
    auto displays = store->LoadTemplate("GameCurrencyDisplays", error);
    ASSERT_TRUE(displays) << error;
    GameObject* made = engine::content::TemplateInstantiator::Instantiate(*displays, driver.world(), &ui->gameObject());
    // Looked up by child name, so renaming either child in the template breaks this set-up.
    coins = made->transform()
                .Find("CoinDisplayManager")
                ->gameObject()
                .GetComponent<game::ui::currency::CurrencyDisplayManager>();
    keys = made->transform()
               .Find("KeyDisplayManager")
               ->gameObject()
               .GetComponent<game::ui::currency::CurrencyDisplayManager>();
    references.coinDisplayManager = coins;
    references.keyDisplayManager = keys;
    // Both displays have to be filled in before this call.
    manager->SetReferences(references);
    root->GetComponent<game::services::GameABTest>()->SetRemoteConfig(services.remoteConfig.get());
        // A returning user: the gate passes without the notice.
    consent = std::make_unique<testing_support::ConsentHarness>(driver.world(), services.consent.get(),
                                                                services.network.get(), folder_, 1);
    consent->Configure();
    root->SetActive(true);
    // Start-up, level loading and the opening of the lobby take several frames. The assertions
    // below stop a test whose game did not get that far, so test bodies may use Level() and
    // Lobby() without checking.
    RunFor(1.0);
    ASSERT_TRUE(manager->GdprInitialized());
    ASSERT_NE(Level(), nullptr) << "the first level loaded";
    ASSERT_NE(Lobby(), nullptr);
    ASSERT_TRUE(Lobby()->gameObject().activeInHierarchy()) << "the lobby opened with the level";
  }

  void TearDown() override {
    // Background jobs get up to five seconds to finish before the systems they may report to leave
    // the loop.
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    driver.loop().RemoveSystem(store.get());
    driver.loop().RemoveSystem(&engine::task::MainThreadDispatcher::Shared());
    HudFixture::TearDown();
    game::player::Player::ResetStaticsForTests();
  }

  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = folder_ / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk when Write()
    // returns. An existing file is replaced.
    std::ofstream(file) << text;
  }

  game::flow::LevelManager* Level() const { return game::flow::LevelManager::Instance(); }
  game::ui::screens::LobbyWindow* Lobby() const {
    // Yields null when there is no such window or it has another type; Open() treats null as
    // closed.
    return dynamic_cast<game::ui::screens::LobbyWindow*>(ui->LobbyWindow());
  }
  game::ui::screens::GameWindow* Hud() const { return dynamic_cast<game::ui::screens::GameWindow*>(ui->GameWindow()); }
  bool Open(const game::ui::UIElement* window) const { return window && window->gameObject().activeInHierarchy(); }

  // A tap (press and release a few frames apart) at the centre of `object`'s rectangle on screen.
  void Tap(engine::scene::GameObject& object) {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr) << object.name();
    auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (0, 0) and (100, 40)
    // give (50, 20).
    finger.position = glm::vec2((corners[0] + corners[2]) * 0.5f);
    finger.down = true;
    RunFor(0.05);
    finger.down = false;
    RunFor(0.05);
  }
  // Starts the level with the lobby's start button.
  void StartByButton() {
    ASSERT_TRUE(Lobby()->startGameButton);
    Tap(Lobby()->startGameButton->gameObject());
    // A failed ASSERT leaves only this helper, so the caller has to check the outcome if it
    // depends on it.
    ASSERT_EQ(Level()->State(), game::flow::LevelState::UserInput);
  }

  std::filesystem::path folder_;
  game::data::GameConfig config;
  game::data::LevelsOrderConfig levels;
  game::data::SaveDataManager save;
  sdk::Services services;
  std::unique_ptr<testing_support::ConsentHarness> consent;
  // This pointer and the two below refer to components owned by the world; the fixture must not
  // delete them.
  game::flow::GameManager* manager = nullptr;
  game::ui::currency::CurrencyDisplayManager* coins = nullptr;
  game::ui::currency::CurrencyDisplayManager* keys = nullptr;
};

}  // namespace hud_test
