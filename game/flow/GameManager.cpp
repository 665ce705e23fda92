#include "game/flow/GameManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/anim/tween/TweenRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/task/MainThreadDispatcher.h"
#include "engine/time/Time.h"
#include "game/analytics/FacebookManager.h"
#include "game/analytics/InitializeCloudServices.h"
#include "game/ads/GameInterstitial.h"
#include "game/core/HelperFunctions.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/ProgressEvents.h"
#include "game/enemies/Enemy.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerSpeedTrigger.h"
#include "game/skins/SkinSystem.h"
#include "game/tutorial/SliceTutorial.h"
#include "game/ui/UIManager.h"
#include "game/ui/currency/CurrencyDisplayManager.h"

namespace game::flow {

using engine::core::Log;
using namespace game::core;

GameManager* GameManager::s_instance = nullptr;
bool GameManager::s_isFacebookInitialized = false;
double GameManager::s_timeLastVibration = 0.0;

namespace {
// The layers the UI starts with: message boxes, pop-up windows and the debug menu.
constexpr int kMessageBoxLayer = 6;
constexpr int kPopupWindowLayer = 3;
constexpr int kDebugUILayer = 9;

const data::GameConfig& DefaultConfig() {
  static const data::GameConfig config;
  return config;
}
}  // namespace

GameManager* GameManager::Instance() { return s_instance; }

const data::GameConfig& GameManager::Data() {
  return s_instance && s_instance->refs_.gameConfig ? *s_instance->refs_.gameConfig : DefaultConfig();
}

data::SaveDataManager* GameManager::SaveDataManager() { return s_instance ? s_instance->refs_.saveDataManager : nullptr; }

ads::AppLovinManager* GameManager::AppLovinManager() { return s_instance ? s_instance->m_appLovinManager.Get() : nullptr; }

ads::GameAdTimeManager* GameManager::AdTimeManager() { return s_instance ? s_instance->m_adTimeManager.Get() : nullptr; }

void GameManager::ResetStaticsForTests() {
  s_instance = nullptr;
  s_isFacebookInitialized = false;
  s_timeLastVibration = 0.0;
}

const std::vector<uint32_t>& GameManager::ListenedEvents() {
  // Registration order matters: the bus calls the latest registration first.
  static const std::vector<uint32_t> ids{LoadingLevelEvent::ID,      LevelCompletedEvent::ID, LoseScreenRetryEvent::ID,
                                         WinScreenContinueEvent::ID, AddCurrencyEvent::ID,    SkinUnlockedEvent::ID,
                                         Event_ABTestVariablesApplied::ID};
  return ids;
}

void GameManager::Awake() {
  if (s_instance && s_instance != this) {
    // A second game manager (the first scene loaded again) removes itself.
    Log::Warning("GameManager: Awake: a game manager exists already; removing " + gameObject().name());
    world().Destroy(&gameObject());
    return;
  }
  ShowLoadingPanel(false);
  s_instance = this;
  if (!refs_.gameConfig) Log::Error("GameManager: Awake: no game configuration set; using defaults");
  if (!refs_.services) Log::Error("GameManager: Awake: no services set; the start-up cannot reach the SDKs");
  gameObject().SetPersistent(true);
  engine::platform::Application::SetTargetFrameRate(60);
  _levelPrefabLoader = gameObject().GetComponent<LevelPrefabLoader>();
  m_appLovinManager = gameObject().GetComponent<ads::AppLovinManager>();
  m_adTimeManager = gameObject().GetComponent<ads::GameAdTimeManager>();
  if (auto* tweens = engine::anim::tween::TweenRunner::Current()) tweens->Init();

  if (LevelPrefabLoader* loader = _levelPrefabLoader.Get(); loader && refs_.levelsOrder) {
    refs_.levelsOrder->Init();
    const auto& funnels = refs_.levelsOrder->LevelFunnels();
    if (funnels.empty()) Log::Error("GameManager: Awake: the level list has no funnel");
    loader->SetScenePrefabsArray(funnels.empty() ? std::vector<data::LevelData>{} : funnels.front().datas);
  }

  if (data::SaveDataManager* save = refs_.saveDataManager) {
    save->SetReferences({refs_.gameConfig, refs_.skinSystem});
    save->Create();
    save->Load();
  } else {
    Log::Error("GameManager: Awake: no save data manager set; progress will not be kept");
  }
  // The counters start at the saved balances and follow every change with its delay.
  data::SaveDataManager* save = refs_.saveDataManager;
  sdk::haptics::IHaptics* haptics = refs_.services ? refs_.services->haptics.get() : nullptr;
  if (auto* coins = refs_.coinDisplayManager) {
    coins->Create(save ? save->Data().m_coins : 0, save);
    coins->SetHaptics(haptics);
  }
  if (auto* keys = refs_.keyDisplayManager) {
    keys->Create(save ? save->Data().m_keys : 0, save);
    keys->SetHaptics(haptics);
  }

  _hitComboManager = std::make_unique<HitComboManager>(Data());
  _hitComboManager->SetFeedbackSpawner(
      [this](const std::string& prefabToSpawn, int layer) { ShowComboFeedback(prefabToSpawn, layer); });
  for (uint32_t id : ListenedEvents()) EventManager::AddListener(this, id);
  registered_ = true;
  // A speed trigger that goes away hands the current player back its speed.
  player::PlayerSpeedTrigger::SetCurrentPlayerLookup(
      []() -> player::IPlayerSpeedControl* { return s_instance ? s_instance->Player() : nullptr; });
  ReachStage(stages::kCreated);
}

void GameManager::OnDestroy() {
  _hitComboManager.reset();
  if (registered_) {
    for (uint32_t id : ListenedEvents()) EventManager::RemoveListener(this, id);
    registered_ = false;
  }
  if (s_instance == this) {
    s_instance = nullptr;
    player::PlayerSpeedTrigger::SetCurrentPlayerLookup(nullptr);
  }
}

void GameManager::Start() {
  // The rewarded unit is ad 1 (the interstitial 0).
  if (ads::GameAdTimeManager* pacing = m_adTimeManager.Get()) pacing->Create(ads::AppLovinManager::adIdRewarded);
}

void GameManager::Update() {
  if (_hitComboManager) _hitComboManager->TryUpdate();
  if (_remoteVariablesReceived) Init();
  // Ads load, and the banner shows, only once the privacy step is done.
  ads::AppLovinManager* ads = m_appLovinManager.Get();
  if (ads && refs_.uiStartup && refs_.uiStartup->IsPrivacyPolicyDone()) {
    ads->AllowLoadingAds();
    ads->ShowBanner(Data().m_androidAdIdBanner, ads::BannerAdPosition::Bottom);
  }
  EventManager::Process(EventManager::kFrameBudgetSeconds);
}

void GameManager::ShowComboFeedback(const std::string& prefabToSpawn, int layer) {
  // A marker over the play: it leaves the HUD usable and closes itself once it has shown.
  ui::UIManager* ui = ui::UIManager::Instance();
  if (!ui || !refs_.content) {
    Log::Warning("GameManager: ShowComboFeedback: no UI to show \"" + prefabToSpawn + "\" on; skipped");
    return;
  }
  std::string error;
  engine::content::TemplatePtr source = refs_.content->LoadTemplate(prefabToSpawn, error);
  if (!source) {
    Log::Error("GameManager: ShowComboFeedback: " + error + "; skipped");
    return;
  }
  ui->AddUIElement(ui::UIPrefab::FromTemplate(std::move(source)), ui::UILifeTime::Permanent, false,
                   static_cast<ui::UILayer>(layer));
}

void GameManager::Init() {
  if (_state != GameManagerState::NotInit) return;
  _state = GameManagerState::InitInProgress;
  ReachStage(stages::kInitStarted);
  StartCoroutine(RunInit());
}

void GameManager::ReachStage(const char* name) {
  stages_.push_back({name, engine::time::Time::realtimeSinceStartup()});
  Log::Info(std::string("GameManager_Init: reached ") + name);
}

engine::task::Task<void> GameManager::RunInit() {
  using namespace engine::task;
  sdk::Services* services = refs_.services;

  // 1. A level started in an earlier run and never finished: that run ended during it. Then the
  //    player factory and the first level; the load completes in a later frame, so the UI, which
  //    registers for the loaded event below, hears it.
  if (const data::SaveDataManager* save = refs_.saveDataManager;
      save && save->Data().levelFinishCounter < save->Data().levelStartCounter) {
    if (analytics::FacebookManager* facebook = analytics::FacebookManager::Instance()) {
      facebook->SendLevelFinish(SavedLevelIndex(), analytics::LevelFinishResultType::GameClose);
    } else {
      Log::Warning("GameManager_Init: no analytics reporter; the level left by closing the game is not reported");
    }
  }
  if (refs_.content) {
    _playerFactory = std::make_unique<PlayerFactory>(Data().PlayerFactoryConfig, *refs_.content, world());
    tutorial::SliceTutorial::Create(world(), *refs_.content);  // the slice tutorial's hint, on its own canvas
  }
  if (LevelPrefabLoader* loader = _levelPrefabLoader.Get()) loader->StartLoad(std::max(0, SavedLevelIndex()));
  ReachStage(stages::kLevelLoadStarted);
  co_await NextFrame();

  // 2. The UI and with it the consent notice.
  if (refs_.cameraStartup) refs_.cameraStartup->SetActive(false);
  if (refs_.uiStartup) refs_.uiStartup->Init(kMessageBoxLayer, kPopupWindowLayer, kDebugUILayer);
  _state = GameManagerState::Init;
  // The spinner shows while the user has not given consent (the notice is up or its answer awaited).
  ShowLoadingPanel(refs_.uiStartup && !refs_.uiStartup->HasUserConsent());
  ReachStage(stages::kUiStarted);
  Log::Info("GameManager_Init: waiting for GDPR.");
  co_await WaitUntil([this] { return !refs_.uiStartup || refs_.uiStartup->IsPrivacyPolicyDone(); });

  // 3. Consent is settled; gameplay may start. Then the vendor's cloud services. The spinner goes
  //    whatever the answer: a user who declined must still see the game.
  ShowLoadingPanel(false);
  gdprInitialized_ = true;
  ReachStage(stages::kConsentSettled);
  Log::Info("GameManager_Init: waiting for cloud services.");
  co_await WaitUntil([] {
    const analytics::InitializeCloudServices* cloud = analytics::InitializeCloudServices::Instance();
    return !cloud || cloud->State() != sdk::cloud::ServicesState::Initializing;
  });
  ReachStage(stages::kCloudServicesReady);

  // 4. Ads and app activation.
  if (ads::AppLovinManager* ads = m_appLovinManager.Get()) {
    ads->CreateOnStart({Data().m_androidAdIdInterstitial, Data().m_androidAdIdRV}, {false, true}, this);
    ads::GameInterstitial::Create(ads);
  } else {
    Log::Warning("GameManager_Init: no ad manager on the game manager's object; no ads this run");
  }
  if (analytics::FacebookManager* facebook = analytics::FacebookManager::Instance()) facebook->Setup();
  s_isFacebookInitialized = true;
  ReachStage(stages::kAdsStarted);
  co_await WaitForSecondsRealtime(1.0f);

  // 5. Attribution.
  Log::Info("GameManager_Init: AppsFlyer");
  if (services && services->attribution) services->attribution->Start();
  ReachStage(stages::kAttributionStarted);
  co_await WaitForSecondsRealtime(1.0f);

  // 6. Firebase; its answer may come from a worker thread.
  if (engine::platform::Application::isDevelopmentBuild()) {
    auto& prefs = engine::platform::Preferences::Shared();
    prefs.SetString("/google/firebase/debug_mode", "true");
    prefs.SetString("/google/measurement/debug_mode", "true");
  }
  Log::Info("GameManager_Init: FireBase");
  CheckFirebase();
}

void GameManager::CheckFirebase() {
  sdk::Services* services = refs_.services;
  if (!services || !services->firebase) {
    Log::Error("GameManager_Init: FireBase: no Firebase service");
    ReachStage(stages::kFirebaseFailed);
    return;
  }
  engine::scene::Ref<GameManager> self(this);
  std::string error;
  bool started = services->firebase->CheckAndFixDependenciesAsync(
      [self](sdk::firebase::DependencyStatus status) {
        // Possibly a worker thread: only hand the answer over; the main thread reads and stores it.
        engine::task::MainThreadDispatcher::Shared().Post([self, status] {
          if (GameManager* manager = self.Get()) manager->OnFirebaseChecked(status);
        });
      },
      error);
  ReachStage(stages::kFirebaseCheckStarted);
  if (!started) {
    Log::Error("GameManager_Init: FireBase: " + error);
    ReachStage(stages::kFirebaseFailed);
  }
}

void GameManager::OnFirebaseChecked(sdk::firebase::DependencyStatus status) {
  if (status != sdk::firebase::DependencyStatus::Available) {
    Log::Error(engine::core::Format("[SDK] Firebase: Could not resolve all Firebase dependencies: {0}",
                                    sdk::firebase::ToString(status)));
    ReachStage(stages::kFirebaseFailed);
    return;
  }
  Log::Info("GameManager_Init: FireBase Success");
  _firebaseApp = refs_.services->firebase->DefaultInstance();
  ReachStage(stages::kFirebaseReady);
}

int GameManager::SavedLevelIndex() const {
  LevelPrefabLoader* loader = _levelPrefabLoader.Get();
  if (!refs_.saveDataManager || !loader) return 0;
  return refs_.saveDataManager->Data().LevelIndex(loader->LevelsCount());
}

void GameManager::ReplacePlayer() {
  if (player::Player* old = player_.Get()) world().Destroy(&old->gameObject());
  player_ = nullptr;
  LevelManager* level = LevelManager::Instance();
  if (!level) {
    Log::Error("GameManager: ReplacePlayer: the loaded level has no level manager");
    return;
  }
  level->SetCommonLevelConfig(refs_.commonLevelConfig);
  // The player asks combat about enemy swords that touch it.
  player::Player::SetCombatLookups(enemies::Enemy::PlayerLookups());
  player::Player* made = _playerFactory ? _playerFactory->Create() : nullptr;
  if (!made) return;
  player_ = made;
  static const data::PlayerConfig kDefaultPlayerConfig;
  const int levelIndex = SavedLevelIndex();
  const data::PlayerConfig& config =
      refs_.playerToLevels ? refs_.playerToLevels->GetPlayerConfig(levelIndex) : kDefaultPlayerConfig;
  Log::Info("GameManager: ReplacePlayer: level " + std::to_string(levelIndex) + " plays with " +
            (config.address.empty() ? std::string("the built-in player configuration") : config.address));
  // Under the level object, so the player goes with the level that owns its path.
  made->Init(level->Spline(), config, &level->transform());
  level->SetPlayer(made);
}

std::string GameManager::GetCoinsText() {
  ui::currency::CurrencyDisplayManager* coins = s_instance ? s_instance->refs_.coinDisplayManager : nullptr;
  return core::HelperFunctions::FormatLongNumber(coins ? coins->CurrentValue() : 0);
}

void GameManager::ShowLoadingPanel(bool show) {
  if (refs_.loadingPanel) refs_.loadingPanel->SetActive(show);
}

void GameManager::RestartLevel() {
  LevelPrefabLoader* loader = _levelPrefabLoader.Get();
  if (!loader || loader->IsLoading()) {
    Log::Warning("GameManager: RestartLevel: a level is loading; request ignored");
    return;
  }
  // The coins credited during the attempt go back once; the level manager that counted them goes with
  // the reload.
  LevelManager* level = LevelManager::Instance();
  if (level && refs_.saveDataManager && level->CoinsAddedDuringLevel != 0) {
    refs_.saveDataManager->AddCoins(-static_cast<int64_t>(level->CoinsAddedDuringLevel), 0.0f);
    level->CoinsAddedDuringLevel = 0;
  }
  loader->StartLoad(SavedLevelIndex());
}

void GameManager::Vibrate(sdk::haptics::HapticType hapticType) {
  GameManager* manager = s_instance;
  if (!manager || !manager->refs_.services || !manager->refs_.services->haptics) return;
  if (manager->refs_.saveDataManager && !manager->refs_.saveDataManager->IsVibrationOn()) return;
  double now = engine::time::Time::unscaledTime();
  if (now - s_timeLastVibration > Data().m_vibrationCooldown) {
    manager->refs_.services->haptics->Play(hapticType);
    s_timeLastVibration = now;
  }
}

void GameManager::OnEvent(const EventPtr& baseEvent) {
  switch (baseEvent->id) {
    case Event_ABTestVariablesApplied::ID:
      if (!_remoteVariablesReceived) ReachStage(stages::kRemoteVariables);
      _remoteVariablesReceived = true;
      break;
    case SkinUnlockedEvent::ID: {
      bool vibrationOn = !refs_.saveDataManager || refs_.saveDataManager->IsVibrationOn();
      if (vibrationOn && refs_.services && refs_.services->haptics) {
        refs_.services->haptics->Play(Data().m_vibrationSkinUnlocked);  // no cooldown for unlocks
      }
      // The skin on offer in try-skin levels is owned now: offer the next one.
      if (refs_.skinSystem && refs_.saveDataManager &&
          As<SkinUnlockedEvent>(baseEvent).skinIndex == refs_.skinSystem->GetTrySkinIndexToAllSkins()) {
        refs_.saveDataManager->IncreaseOrResetTrySkinIndex();
      }
      break;
    }
    case LoadingLevelEvent::ID:
      if (As<LoadingLevelEvent>(baseEvent).newSceneLoaded) ReplacePlayer();
      break;
    case LevelCompletedEvent::ID:
      // Reported before it is counted: the report names the level that was won.
      if (analytics::FacebookManager* facebook = analytics::FacebookManager::Instance()) {
        facebook->OnLevelCompleted(As<LevelCompletedEvent>(baseEvent));
      }
      // Counting the level moves the saved level index on to the next level.
      if (data::SaveDataManager* save = refs_.saveDataManager) {
        ++save->Data().m_levelCount;
        if (LevelManager* level = LevelManager::Instance()) save->AddKeys(level->CollectedKeys, 0.0f);
        save->Save();
      }
      break;
    case WinScreenContinueEvent::ID:
      if (LevelPrefabLoader* loader = _levelPrefabLoader.Get()) loader->StartLoad(SavedLevelIndex());
      if (ads::GameAdTimeManager* pacing = m_adTimeManager.Get()) pacing->ShowReviewPromptIfAllowed();
      break;
    case LoseScreenRetryEvent::ID:
      RestartLevel();
      break;
    case AddCurrencyEvent::ID: {
      const auto& added = As<AddCurrencyEvent>(baseEvent);
      ui::currency::CurrencyDisplayManager* display = nullptr;
      if (added.currencyType == static_cast<int>(CurrencyType::Key)) display = refs_.keyDisplayManager;
      if (added.currencyType == static_cast<int>(CurrencyType::Coin)) display = refs_.coinDisplayManager;
      if (display) display->AddCurrencyEvent(added.data.newAmount, added.data.amountAdded, added.data.delay);
      break;
    }
    default:
      break;
  }
}

}  // namespace game::flow
