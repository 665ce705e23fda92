#pragma once
// The one persistent component that owns the game's long-lived services. On creation it registers on
// the event bus; once the remote variables are in it runs the staged start-up (load the first level,
// start the UI and its consent notice, wait for consent and the cloud services, then start ads,
// attribution and Firebase with pauses between them). Every frame it steps the hit combos, then
// drains the event bus. A combo's feedback element opens on the UI manager from its template.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentStore.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "game/ads/AppLovinManager.h"
#include "game/ads/GameAdTimeManager.h"
#include "game/core/EventManager.h"
#include "game/data/ISettings.h"
#include "game/data/SaveDataManager.h"
#include "game/data/configs/GameConfig.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/flow/HitComboManager.h"
#include "game/flow/IUIStartup.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/data/configs/PlayerToLevelsConfig.h"
#include "game/flow/PlayerFactory.h"
#include "game/flow/StartupStages.h"
#include "game/player/Player.h"
#include "sdk/Services.h"

namespace game::skins {
class SkinSystem;
}
namespace game::ui::currency {
class CurrencyDisplayManager;
}

namespace game::flow {

enum class GameManagerState { NotInit = 0, InitInProgress = 1, Init = 2 };

class GameManager : public engine::scene::Component, public core::IEventListener, public ads::IFirebase {
 public:
  // What the scene hands the game manager before it wakes (its authored references).
  struct References {
    const data::GameConfig* gameConfig = nullptr;
    sdk::Services* services = nullptr;
    IUIStartup* uiStartup = nullptr;
    data::SaveDataManager* saveDataManager = nullptr;  // owner of the save file
    engine::content::ContentStore* content = nullptr;
    engine::scene::GameObject* cameraStartup = nullptr;
    const data::CommonLevelConfig* commonLevelConfig = nullptr;  // delays every level uses
    data::LevelsOrderConfig* levelsOrder = nullptr;               // the level list
    const data::PlayerToLevelsConfig* playerToLevels = nullptr;  // the player's set-up per level
    skins::SkinSystem* skinSystem = nullptr;  // created before the save data loads: loading needs the catalogue
    // The coin and key counters' values; each starts at its saved balance.
    ui::currency::CurrencyDisplayManager* coinDisplayManager = nullptr;
    ui::currency::CurrencyDisplayManager* keyDisplayManager = nullptr;
    engine::scene::GameObject* loadingPanel = nullptr;  // shown while the consent answer is awaited
  };
  void SetReferences(const References& references) { refs_ = references; }

  static GameManager* Instance();
  static const data::GameConfig& Data();
  // The save data manager of the running game; null before the game manager woke.
  static data::SaveDataManager* SaveDataManager();
  // The ad manager and the ad pacing on the game manager's object; null when missing.
  static ads::AppLovinManager* AppLovinManager();
  static ads::GameAdTimeManager* AdTimeManager();
  // Haptic feedback, dropped (not delayed) within m_vibrationCooldown unscaled seconds of the last one.
  static void Vibrate(sdk::haptics::HapticType hapticType);

  // Starts the staged start-up once.
  void Init();
  // Replays the current level: the coins credited during it are taken back, then it loads again.
  // Ignored while a load runs.
  void RestartLevel();
  LevelPrefabLoader* levelLoader() const { return _levelPrefabLoader.Get(); }
  // The current player; null before the first level has loaded.
  player::Player* Player() const { return player_.Get(); }
  // The hit combos, made when the game manager wakes.
  HitComboManager* hitComboManager() const { return _hitComboManager.get(); }
  ui::currency::CurrencyDisplayManager* CoinDisplayManager() const { return refs_.coinDisplayManager; }
  ui::currency::CurrencyDisplayManager* KeyDisplayManager() const { return refs_.keyDisplayManager; }
  // The coin counter's value with group separators; "0" before there is one.
  static std::string GetCoinsText();
  GameManagerState state() const { return _state; }
  bool GdprInitialized() const { return gdprInitialized_; }
  const sdk::firebase::FirebaseApp* GetFirebaseApp() const override { return _firebaseApp; }
  const std::vector<StartupStage>& startupStages() const { return stages_; }
  static bool IsFacebookInitialized() { return s_isFacebookInitialized; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnEvent(const core::EventPtr& baseEvent) override;

  static void ResetStaticsForTests();

 private:
  engine::task::Task<void> RunInit();
  void ReachStage(const char* name);
  void CheckFirebase();
  void OnFirebaseChecked(sdk::firebase::DependencyStatus status);
  void ReplacePlayer();
  int SavedLevelIndex() const;
  void ShowLoadingPanel(bool show);
  // The hit combos' feedback: a new element from the template `prefabToSpawn` on the UI manager.
  void ShowComboFeedback(const std::string& prefabToSpawn, int layer);

  static const std::vector<uint32_t>& ListenedEvents();

  References refs_;
  std::unique_ptr<PlayerFactory> _playerFactory;
  std::unique_ptr<HitComboManager> _hitComboManager;
  engine::scene::Ref<LevelPrefabLoader> _levelPrefabLoader;
  engine::scene::Ref<player::Player> player_;
  engine::scene::Ref<ads::AppLovinManager> m_appLovinManager;
  engine::scene::Ref<ads::GameAdTimeManager> m_adTimeManager;
  const sdk::firebase::FirebaseApp* _firebaseApp = nullptr;
  GameManagerState _state = GameManagerState::NotInit;
  bool _remoteVariablesReceived = false;
  bool gdprInitialized_ = false;
  bool registered_ = false;
  std::vector<StartupStage> stages_;

  static GameManager* s_instance;
  static bool s_isFacebookInitialized;
  static double s_timeLastVibration;
};

}  // namespace game::flow
