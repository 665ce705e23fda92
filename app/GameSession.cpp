/*
 * Builds one run of the game from its options, drives it frame by frame and reports what happened.
 * Start loads content and configuration first, then creates the services, the world and the frame
 * loop with its systems, and last the game objects wired to them by raw pointers into the
 * session's own members. Tick then advances the loop, and FinishSummary gathers the results from
 * the live objects. Several engine and game classes are handed global pointers or callbacks along
 * the way, and the destructor takes these back once the world is gone. Start has to succeed before
 * Tick or the reference accessors are used.
 */
#include "app/GameSession.h"

#include "app/AdOverlay.h"
#include "app/ComponentTypes.h"
#include "app/SliceDemo.h"
#include "app/UiDemo.h"

#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RegisterComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/task/MainThreadDispatcher.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteCache.h"
#include "game/cheats/RegisterCheatComponents.h"
#include "game/core/components/CoreComponents.h"
#include "game/core/spline/SplinePathCreator.h"
#include "game/combat/RegisterSwordComponents.h"
#include "game/combat/Sword.h"
#include "game/player/RegisterCameraComponents.h"
#include "game/player/RegisterPathComponents.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/analytics/FacebookManager.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/analytics/InitializeCloudServices.h"
#include "game/audio/AudioManager.h"
#include "game/audio/RegisterAudioComponents.h"
#include "game/ads/GameInterstitial.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RegisterLevelComponents.h"
#include "game/flow/RegisterTimeScaleComponents.h"
#include "game/flow/TimeScaleManager.h"
#include "game/services/GameABTest.h"
#include "game/services/consent/UserConsentManager.h"
#include "game/skins/RegisterSkinComponents.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/AndroidBackButtonInputHandler.h"
#include "game/ui/UIManager.h"
#include "game/ui/currency/CurrencyDisplayManager.h"
#include "game/ui/screens/GameWindow.h"
#include "game/ui/screens/HudSummary.h"
#include "sdk/ads/ScriptedAdMediation.h"

#ifndef HEWN_DEFAULT_CONTENT_DIR
// Used when the build does not define its own folder. It is a relative path, so it resolves
// against the working directory of the process.
#define HEWN_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

using engine::core::Log;

namespace {
// Relative to the content root. The same string goes to LoadRecord and to Validate, so both report
// problems under one file name.
constexpr const char* kGameConfigFile = "config/GameConfig.json";
constexpr const char* kReviewPromptTemplate = "UIReviewPrompt";
}

// Only stores the options. The world, loop, content and other owned parts stay null until Start
// creates them.
GameSession::GameSession(RunOptions options) : options_(std::move(options)) {}

// Also runs after a Start that returned false part-way, so the steps below must cope with members
// that were not created yet.
GameSession::~GameSession() {
  // Objects go first (their OnDestroy may still use the services and tweens), then the services.
  world_.reset();
  // The ad service was given a raw pointer to adOverlay_, which is destroyed before services_
  // because it is declared after it. Clearing the presenter keeps that pointer from dangling in
  // between. The cast yields null when there is no ad service or it is of another type.
  if (auto* ads = dynamic_cast<sdk::ads::ScriptedAdMediation*>(services_.ads.get())) ads->SetPresenter(nullptr);
  // The consent environment was filled with raw pointers to this session's services and content,
  // so the shared instance must not outlive them.
  game::services::consent::UserConsentManager::ResetInstance();
  game::ui::screens::GameWindow::SetLevelRestartReporter(nullptr);
  // Null when Start failed before the tween runner was made, for example on a missing content
  // folder.
  if (tweens_) tweens_->KillAll();
  // The shared pointer refers to swordConfig_, a member that is about to be destroyed.
  game::combat::Sword::SetSharedConfig(nullptr);
  // Cleared only when the global still points at this session's object. If another session has
  // since made its own physics world or content store current, that one stays in place.
  if (engine::physics::PhysicsWorld::Current() == physics_.get()) engine::physics::PhysicsWorld::SetCurrent(nullptr);
  if (engine::content::ContentStore::Current() == content_.get()) engine::content::ContentStore::SetCurrent(nullptr);
}

// Null before Start reaches its end and in the "ui" demo, which returns before a game manager is
// created.
game::flow::GameManager* GameSession::gameManager() const { return gameManager_.Get(); }

// Null unless the run was started with the "slice" demo.
SliceDemoController* GameSession::sliceDemo() const { return sliceDemo_.Get(); }

// Null unless the run was started with the "ui" demo.
UiDemoController* GameSession::uiDemo() const { return uiDemo_.Get(); }

bool GameSession::quitRequested() const { return engine::platform::Application::quitRequested(); }

// The order of the steps carries dependencies: configuration names further files, services and
// world feed the consent set-up, and game objects take pointers to what was made before them. A
// false return leaves the earlier steps in place for the destructor to undo, and error holds the
// reason.
bool GameSession::Start(const engine::time::IClock& clock, std::string& error) {
  // Info is the level that applies if ParseLevel leaves the variable untouched.
  engine::core::LogLevel level = engine::core::LogLevel::Info;
  engine::core::Log::ParseLevel(options_.logLevel, level);
  engine::core::Log::SetMinimumLevel(level);
  // The autoplay bot is given the same seed further down, so one number sets both the game's
  // random state and the bot.
  engine::core::Random::InitState(options_.seed);
  engine::platform::Application::SetHeadless(options_.headless);
  // An empty dataDir leaves the application's current data path as it is.
  if (!options_.dataDir.empty()) engine::platform::Application::SetPersistentDataPath(options_.dataDir);
  engine::platform::Preferences::ResetShared();
  // The clock is passed by address, so the caller should keep it alive for as long as the session
  // runs.
  engine::time::Time::Reset(&clock);

  std::string contentDir = options_.contentDir.empty() ? HEWN_DEFAULT_CONTENT_DIR : options_.contentDir;
  content_ = std::make_unique<engine::content::ContentStore>(contentDir);
  // Index problems are logged and do not stop the start. This happens before the folder check, so
  // they can appear in the log ahead of the message that ends the run.
  for (const auto& problem : content_->indexErrors()) Log::Error("GameSession: content: " + problem.ToString());
  // A path that names a plain file is refused here just like a missing one.
  if (!std::filesystem::is_directory(contentDir)) {
    error = "content folder not found: " + contentDir + " (pass --content DIR)";
    return false;
  }
  // Set only after the folder check, so a start that fails above leaves the global store pointer
  // alone.
  engine::content::ContentStore::SetCurrent(content_.get());
  // Sprites come from this run's content folder, wherever the program was started from.
  engine::ui::SpriteCache::SetContentRoot(contentDir);
  // The screen the canvas lays out for until a window reports its own, and the simulated notch.
  engine::ui::Canvas::SetScreenSize({static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)});
  // One positive inset is enough: with a top of 40 and a bottom of 0 the call gets (0, 0, 40, 0).
  // With neither, the reset drops insets that an earlier session in the same process may have set.
  if (options_.safeAreaTop > 0 || options_.safeAreaBottom > 0) {
    engine::ui::Canvas::SetSafeAreaInsets(0.0f, 0.0f, static_cast<float>(options_.safeAreaTop),
                                          static_cast<float>(options_.safeAreaBottom));
  } else {
    engine::ui::Canvas::ResetSafeArea();
  }

  engine::content::ContentErrors problems;
  // LoadRecord reports first and Validate appends to the same list, so the front entry is
  // LoadRecord's whenever it reported something.
  bool readable = content_->LoadRecord(kGameConfigFile, gameConfig_, problems);
  gameConfig_.Validate(kGameConfigFile, problems);
  for (const auto& problem : problems) Log::Error("GameSession: game configuration: " + problem.ToString());
  // Fatal only if loading failed and the first problem has an empty path, meaning it names no
  // place inside the file. A wrong field, whose problem carries a path, is logged above and the
  // start goes on with what was read.
  if (!readable && !problems.empty() && problems.front().path.empty()) {
    error = "cannot read the game configuration: " + problems.front().ToString();
    return false;
  }

  engine::content::ContentErrors soundProblems;
  // Loaded before the audio system is built from the bank. Problems here are logged and the run
  // continues.
  soundBank_.Load(content_->root(), engine::audio::SoundBank::kDefaultFile, soundProblems);
  for (const auto& problem : soundProblems) Log::Error("GameSession: sounds: " + problem.ToString());
  // Headless runs have no sound; the null device still keeps track of what would play.
  audio_ = std::make_unique<engine::audio::AudioSystem>(engine::audio::AudioDevice::Create(!options_.headless), soundBank_);
  tweens_ = std::make_unique<engine::anim::tween::TweenRunner>();
  animators_ = std::make_unique<engine::anim::AnimatorSystem>();

  // One list collects the problems of the configuration files below, and none of them ends the
  // start. The main configuration supplies most of the file names: a CommonLevelConfig of "X" is
  // read from "config/X.json".
  engine::content::ContentErrors configProblems;
  game::flow::SlowMotionConfig::Load(*content_, gameConfig_.SlowMotionConfig, slowMotion_, configProblems);
  content_->LoadRecord("config/" + gameConfig_.CommonLevelConfig + ".json", commonLevelConfig_, configProblems);
  content_->LoadRecord(sdk::SdkSettings::kFile, sdkSettings_, configProblems);
  content_->LoadRecord("config/" + gameConfig_.LevelsOrderConfig + ".json", levelsOrder_, configProblems);
  game::combat::SwordConfig::Load(*content_, gameConfig_.PlayerSwordConfig, swordConfig_, configProblems);
  game::data::PlayerToLevelsConfig::Load(*content_, gameConfig_.PlayerToLevelsConfig, playerToLevels_, configProblems);
  game::skins::SkinsDataConfig::Load(*content_, gameConfig_.SkinsDataConfig, skinsDataConfig_, configProblems);
  // Takes skinsDataConfig_ as input, so the skins must have been loaded by the line above.
  game::skins::TrySkinsConfig::Load(*content_, gameConfig_.TrySkinsConfig, skinsDataConfig_, trySkinsConfig_,
                                    configProblems);
  // Shares the address of the member, not a copy, which is why the destructor resets it.
  game::combat::Sword::SetSharedConfig(&swordConfig_);
  for (const auto& problem : configProblems) Log::Error("GameSession: configuration: " + problem.ToString());

  // Must come before ConfigureConsent, which copies the consent and network pointers out of the
  // services.
  services_ = sdk::MakeScriptedServices(options_.sdkScript);

  world_ = std::make_unique<engine::scene::World>();
  // Needs the world as well as services and content, because the consent environment points to the
  // world's task scheduler.
  ConfigureConsent();
  loop_ = std::make_unique<engine::loop::FrameLoop>(*world_);
  if (!options_.headless) {
    // In the window a shown ad is on screen until the person closes it; headless runs follow the script.
    adOverlay_ = std::make_unique<AdOverlay>(*world_);
    if (auto* ads = dynamic_cast<sdk::ads::ScriptedAdMediation*>(services_.ads.get())) ads->SetPresenter(adOverlay_.get());
  }
  // Systems are registered in a deliberate order: input, UI router, physics, main-thread
  // dispatcher, content, tweens, animators, then audio. Keep input ahead of the router, which
  // works on this frame's input.
  loop_->AddSystem(&input_);
  // Right after input: the UI takes its pointer and back-key events before any Update runs.
  uiRouter_ = std::make_unique<engine::ui::UiInputRouter>(*world_);
  loop_->AddSystem(uiRouter_.get());
  if (!options_.inputScript.empty()) {
    script_ = std::make_unique<engine::input::ScriptedInputSource>();
    engine::content::ContentErrors scriptProblems;
    // Unlike faulty configuration, an unusable input script ends the start, since the run would
    // otherwise go on without the input it was asked to play.
    if (!script_->LoadFile(options_.inputScript, scriptProblems)) {
      error = "cannot use the input script: " + engine::content::JoinErrors(scriptProblems);
      return false;
    }
    input_.AddSource(script_.get());
  }
  if (options_.autoplay) {
    // Last of the pointer's sources, so the bot's finger is the one the game reads.
    autoplay_ = std::make_unique<autoplay::AutoplayBot>(
        *world_, options_.seed, autoplay::AutoplayLimits{},
        options_.autoplayPassive ? autoplay::AutoplayStyle::Passive : autoplay::AutoplayStyle::Fight);
    input_.AddSource(autoplay_.get());
  }
  // Done before the UI demo, the skin system and the HUD build objects from content, whose
  // templates refer to component types by name.
  RegisterComponentTypes();
  physics_ = std::make_unique<engine::physics::PhysicsWorld>(*world_);
  physics_->LoadLayers(*content_);
  engine::physics::PhysicsWorld::SetCurrent(physics_.get());
  loop_->AddSystem(physics_.get());
  loop_->AddSystem(&engine::task::MainThreadDispatcher::Shared());
  loop_->AddSystem(content_.get());
  loop_->AddSystem(tweens_.get());
  loop_->AddSystem(animators_.get());
  loop_->AddSystem(audio_.get());

  // This branch returns early, so gameManager_ and levelRecorder_ stay null. finishedLevels then
  // gives 0 and the summary leaves out the start-up stages.
  if (options_.demo == "ui") {
    // The UI screen alone: no level and no camera behind it, so the notch bands show the clear colour.
    uiDemo_ = UiDemo::Build(*world_, *content_);
    if (!uiDemo_) {
      error = "cannot build the UI demo (see the log)";
      return false;
    }
    // Taken as the last step, so the wall time in the summary does not include loading.
    startedAt_ = engine::time::MonotonicSeconds();
    return true;
  }

  // The first scene: the persistent game manager with the remote-variables wait among its children.
  engine::scene::GameObject* root = world_->CreateGameObject("GameManager");
  // The root stays inactive while its components and children are added, so they do not wake
  // before their services and references are set. SetActive(true) near the end wakes the finished
  // tree.
  root->SetActive(false);
  root->AddComponent<game::flow::LevelPrefabLoader>();
  auto* manager = root->AddComponent<game::flow::GameManager>();
  // Ads and their pacing, found by the game manager on its own object.
  auto* appLovin = root->AddComponent<game::ads::AppLovinManager>();
  // Points at the session's own services_ member, which the destructor keeps until after the world
  // is gone.
  appLovin->SetServices(&services_);
  appLovin->SetSdkKey(sdkSettings_.adMediationSdkKey);
  auto* adTime = root->AddComponent<game::ads::GameAdTimeManager>();
  adTime->SetNetwork(services_.network.get());
  adTime->SetReferences(&saveDataManager_, appLovin);
  // The bot cannot answer the rating prompt, which holds the game still until it is answered.
  if (options_.autoplay) adTime->review_prompt_enabled = 0;
  {
    std::string problem;
    // If the template cannot be loaded, the problem is logged and the prefab is left unset; the
    // start goes on.
    if (engine::content::TemplatePtr prompt = content_->LoadTemplate(kReviewPromptTemplate, problem)) {
      adTime->m_reviewPromptPrefab = game::ui::UIPrefab::FromTemplate(std::move(prompt));
    } else {
      Log::Error("GameSession: review prompt: " + problem);
    }
  }
  // Analytics: the game's event reporter, the game-events service's start and the cloud services.
  auto* facebook = root->AddComponent<game::analytics::FacebookManager>();
  facebook->SetServices(&services_);
  // Translates the reporter's yes-or-no question into an ad id: true asks for the rewarded ad,
  // false for the interstitial. The captured pointer is a component on the same object as the
  // reporter.
  facebook->SetAdReadiness([appLovin](bool rewarded) {
    return appLovin->IsAdReady(rewarded ? game::ads::AppLovinManager::adIdRewarded
                                        : game::ads::AppLovinManager::adIdInterstitial);
  });
  root->AddComponent<game::analytics::GameAnalyticsManager>()->SetGameAnalytics(services_.gameAnalytics.get());
  world_->CreateGameObject("CloudServices", root)
      ->AddComponent<game::analytics::InitializeCloudServices>()
      ->SetCloudServices(services_.cloud.get());
  // The skin system exists before the game manager wakes and loads the save data against its catalogue.
  auto* skinSystem = game::skins::SkinSystem::Instantiate(*content_, *root);
  // The save data is passed for two separate parameters, and both pointers refer to the same
  // member.
  skinSystem->Create(&saveDataManager_, &saveDataManager_, &skinsDataConfig_, &trySkinsConfig_, appLovin);
  game::ui::UIManager* ui = BuildUi(*root);
  game::flow::GameManager::References references{&gameConfig_,      &services_,     ui,
                                                  &saveDataManager_, content_.get(), nullptr,
                                                  &commonLevelConfig_, &levelsOrder_, &playerToLevels_,
                                                  skinSystem};
  // Writes the counters and the spinner into references, so it has to run before SetReferences
  // hands them to the game manager.
  BuildHud(ui, references);
  manager->SetReferences(references);
  engine::scene::GameObject* remote = world_->CreateGameObject("RemoteVariables", root);
  auto* abTest = remote->AddComponent<game::services::GameABTest>();
  abTest->SetRemoteConfig(services_.remoteConfig.get());
  // Uses the ad-time manager created above, so that component must exist before this child is
  // wired.
  abTest->SetAdTimeManager(adTime);
  // A level loaded anew offers the level-start interstitial.
  ui->SetLevelStartInterstitial([](const std::string& placement) { game::ads::GameInterstitial::ShowNowOrNever(placement); });
  world_->CreateGameObject("TimeScaleManager", root)
      ->AddComponent<game::flow::TimeScaleManager>()
      ->SetSlowMotionConfig(&slowMotion_);
  auto* audioManager = world_->CreateGameObject("AudioManager", root)->AddComponent<game::audio::AudioManager>();
  audioManager->SetAudioSystem(audio_.get());
  audioManager->SetSettings(&saveDataManager_);
  auto* recorder = world_->CreateGameObject("LevelRecorder", root)->AddComponent<LevelRecorder>();
  // Finds the loader that was added to the root at the start of this section. Without that
  // component the recorder would be given null.
  recorder->SetLevelLoader(root->GetComponent<game::flow::LevelPrefabLoader>());
  levelRecorder_ = recorder;
  // Wakes the whole tree, so wiring that a component needs on waking belongs above this line.
  root->SetActive(true);
  gameManager_ = manager;

  // Built in addition to the normal game objects, unlike the "ui" demo, which replaces them.
  if (options_.demo == "slice") {
    SliceDemoController* demo = SliceDemo::Build(*world_);
    sliceDemo_ = demo;
    // The built-in swipes stand in for a person only in a headless run without an input script; a
    // script given in the options takes precedence.
    if (options_.headless && !script_) {
      // The swipes are laid out in pixels of the main camera. With no camera they assume a screen
      // of 540 by 960.
      auto* camera = engine::render::Camera::Main(*world_);
      script_ = std::make_unique<engine::input::ScriptedInputSource>(
          SliceDemoController::DemoSwipes(camera ? camera->pixelWidth : 540, camera ? camera->pixelHeight : 960));
      input_.AddSource(script_.get());
    }
  }
  startedAt_ = engine::time::MonotonicSeconds();
  return true;
}

// Replaces the shared consent manager's set-up with one bound to this session. Called once from
// Start, after the services, content and world exist.
void GameSession::ConfigureConsent() {
  using game::services::consent::UserConsentManager;
  UserConsentManager::ResetInstance();
  engine::platform::Preferences& preferences = engine::platform::Preferences::Shared();
  // An acceptance is stored only when the run is unattended, the notice was not asked for and no
  // answer is on record. An answer already stored is left as it is, whatever its value.
  if (options_.Unattended() && !options_.consentNotice && !preferences.HasKey(UserConsentManager::PlayerPrefsConsentKey)) {
    Log::Info("GameSession: unattended run: the privacy notice counts as accepted (--consent-notice shows it)");
    preferences.SetInt(UserConsentManager::PlayerPrefsConsentKey, 1);
    preferences.Save();
  }
  game::services::consent::UserConsentEnvironment environment;
  environment.platform = services_.consent.get();
  environment.network = services_.network.get();
  environment.content = content_.get();
  environment.preferences = &preferences;
  // Belongs to world_, so this line would dereference null if the world were not created first.
  environment.tasks = &world_->tasks();
  environment.deviceLanguage = options_.locale;
  UserConsentManager::Configure(std::move(environment));
}

// Runs while the root is still inactive, so the canvas is fully wired before it wakes. The
// returned manager is also what BuildHud uses to find the canvas.
game::ui::UIManager* GameSession::BuildUi(engine::scene::GameObject& root) {
  // The one canvas of the game, with the window templates that content has, under the game manager.
  game::ui::UIManager* ui = game::ui::UIManager::CreateCanvas(*world_, &root);
  // Development builds: the testers' cheats menu and level panel (nothing in release builds).
  game::cheats::CreateCheatTools(*world_, &root, &ui->gameObject());
  game::ui::UIPrefabsConfig prefabs;
  engine::content::ContentErrors problems;
  // On failure the problems are logged and the templates are loaded from whatever prefabs holds by
  // then.
  content_->LoadRecord("config/" + gameConfig_.UIPrefabsConfig + ".json", prefabs, problems);
  for (const auto& problem : problems) Log::Error("GameSession: UI templates: " + problem.ToString());
  ui->SetPrefabs(game::ui::UIPrefabs::Load(prefabs, *content_));
  ui->SetAdMediation(services_.ads.get());
  ui->SetGameData(&gameConfig_, &saveDataManager_);
  ui->SetStoreReview(services_.review.get());
  auto* back = world_->CreateGameObject("BackButton", &ui->gameObject())
                   ->AddComponent<game::ui::AndroidBackButtonInputHandler>();
  // The back key's restart and the HUD's restart button report the level as left.
  back->SetLevelLeaveReporter([](int levelIndex) {
    // The reporter is looked up at the time of the call, and the report is dropped when there is
    // none.
    if (auto* facebook = game::analytics::FacebookManager::Instance()) {
      facebook->SendLevelFinish(levelIndex, game::analytics::LevelFinishResultType::Restart);
    }
  });
  // Registered on the class rather than on an object, so it would survive the world; the
  // destructor clears it. It goes through OnLevelRestart, while the back key sends a level finish
  // with the Restart result directly.
  game::ui::screens::GameWindow::SetLevelRestartReporter([](int levelIndex) {
    if (auto* facebook = game::analytics::FacebookManager::Instance()) facebook->OnLevelRestart(levelIndex);
  });
  // The player asks about the UI through these three functions. They capture nothing and look up
  // the manager on each call; without one they answer false, 0 and false.
  game::player::Player::SetUiQueries(
      {[] { return game::ui::UIManager::Instance() != nullptr; },
       [] { return game::ui::UIManager::Instance() ? game::ui::UIManager::Instance()->PopupWindowCount() : 0; },
       [] { return game::ui::UIManager::Instance() && game::ui::UIManager::Instance()->IsInWeaponSelection(); }});
  return ui;
}

// Fills the display and spinner fields of references in place. A null ui, or a template that
// cannot be loaded, leaves the matching fields unchanged.
void GameSession::BuildHud(game::ui::UIManager* ui, game::flow::GameManager::References& references) {
  // On the game's canvas, beside the elements' container: the coin and key counters' values (with the
  // coin flyers' start point) and the start-up spinner, drawn under every element.
  if (!ui) return;
  engine::scene::GameObject& canvas = ui->gameObject();
  // Loads a template and instantiates it under the canvas. A load failure is logged and returned
  // as null, so one broken piece does not keep the other from being built.
  auto build = [&](const char* address) -> engine::scene::GameObject* {
    std::string error;
    engine::content::TemplatePtr source = content_->LoadTemplate(address, error);
    if (!source) {
      Log::Error("GameSession: BuildHud: " + error);
      return nullptr;
    }
    return engine::content::TemplateInstantiator::Instantiate(*source, *world_, &canvas);
  };
  if (engine::scene::GameObject* displays = build("GameCurrencyDisplays")) {
    // Looks up a child by name and takes its display component. A missing child and a child
    // without the component both give the same log line and a null result.
    auto manager = [displays](const char* name) -> game::ui::currency::CurrencyDisplayManager* {
      engine::scene::Transform* found = displays->transform().Find(name);
      auto* display = found ? found->gameObject().GetComponent<game::ui::currency::CurrencyDisplayManager>() : nullptr;
      if (!display) Log::Error(std::string("GameSession: BuildHud: GameCurrencyDisplays has no ") + name);
      return display;
    };
    references.coinDisplayManager = manager("CoinDisplayManager");
    references.keyDisplayManager = manager("KeyDisplayManager");
  }
  if (engine::scene::GameObject* spinner = build("GameLoadingPanel")) {
    spinner->transform().SetAsFirstSibling();
    references.loadingPanel = spinner;
  }
}

// Gives 0 while no recorder exists, as before Start or in the "ui" demo.
int GameSession::finishedLevels() const {
  LevelRecorder* recorder = levelRecorder_.Get();
  return recorder ? recorder->finishedLevels() : 0;
}

// Without a limit this is false. With a limit of 3 it turns true once the third level has ended,
// and a limit of 0 is reached at once.
bool GameSession::levelLimitReached() const { return options_.levels && finishedLevels() >= *options_.levels; }

// The frame is counted after the loop has run it, so a frame in progress is not yet in the total.
void GameSession::Tick() {
  loop_->Tick();
  ++summary_.frames;
}

// May be called more than once: the lists are cleared and refilled, and entries in extra are
// overwritten by key. An extra entry whose source has gone since the last call keeps its old
// value.
RunSummary& GameSession::FinishSummary() {
  // Simulated time comes from the game's clock and wall time from the monotonic clock, so the two
  // can differ widely when frames are not run in real time.
  summary_.simulatedSeconds = engine::time::Time::realtimeSinceStartup();
  summary_.wallSeconds = engine::time::MonotonicSeconds() - startedAt_;
  summary_.stages.clear();
  if (game::flow::GameManager* manager = gameManager()) {
    for (const auto& stage : manager->startupStages()) summary_.stages.push_back({stage.name, stage.atSeconds});
  }
  summary_.errors = engine::core::Log::Errors();
  if (game::flow::GameManager* manager = gameManager(); manager && manager->Player()) {
    const game::player::Player& player = *manager->Player();
    summary_.extra["player"] = {{"health", player.Health()}, {"alive", player.IsAlive()}};
  }
  if (const game::flow::LevelManager* level = game::flow::LevelManager::Instance()) {
    // Indexed by the numeric value of the level state, so 3 gives "Lost". The names must stay in
    // the order of that enum, and a state added there needs its name here at the same position.
    static constexpr const char* kStateNames[] = {"Invalid", "WaitingToStart", "UserInput", "Lost", "Win"};
    summary_.extra["level"] = {{"name", level->gameObject().name()},
                               {"state", kStateNames[static_cast<int>(level->State())]}};
  }
  summary_.levels.clear();
  if (LevelRecorder* recorder = levelRecorder_.Get()) {
    for (const auto& record : recorder->records()) summary_.levels.push_back(record.ToJson());
  }
  if (autoplay::AutoplayBot* bot = autoplay_.get()) {
    const auto& stats = bot->stats();
    summary_.extra["autoplay"] = {{"seed", options_.seed},
                                  {"style", options_.autoplayPassive ? "passive" : "fight"},
                                  {"presses", stats.presses},
                                  {"strokes", stats.strokes},
                                  {"screenTaps", stats.screenTaps},
                                  {"pointerTravel", stats.pointerTravel}};
  }
  // Shares the "demo" key with the UI demo below. They cannot collide, because the option holds
  // one demo name and Start builds at most one of the two.
  if (SliceDemoController* demo = sliceDemo()) {
    summary_.extra["demo"] = {{"name", "slice"},
                              {"cuts", demo->cuts()},
                              {"pieces", demo->pieceCount()},
                              {"piecesThatFell", demo->piecesThatFell()}};
  }
  if (UiDemoController* demo = uiDemo()) summary_.extra["demo"] = demo->Summary();
  if (services_.records) summary_.extra["sdk"] = services_.records->Summary();
  if (game::ui::UIManager* ui = game::ui::UIManager::Instance()) {
    summary_.extra["ui"] = ui->Summary();
    summary_.extra["hud"] = game::ui::screens::HudSummary::Describe();
  }
  return summary_;
}

}  // namespace app
