#pragma once
// The one owner of the UI elements on the game's canvas. It makes elements from templates under the
// safe-area container, keeps unique screens alive between uses (deactivated and re-activated), keeps
// the canvas children ordered by layer, blocks the elements under a modal one, counts the open
// popups, and sequences the screens: the lobby when a level has loaded, the in-game HUD while it is
// played, and after it the keep-skin offer, the chest room and the win (or bonus-win) window, or the
// lose window, each after its delay in real seconds.
//
// Ordering: a newly opened element goes above every element of its layer and below every element of
// a higher one. Blocking: an element opened with bSetOtherElementsNonInteractable makes everything
// below it non-interactable; when a blocking element closes, what stays blocked is worked out again
// from the topmost blocker that is left.
//
// It is also the UI side of the game manager's start-up (IUIStartup): Init starts it and the consent
// gate (UserConsentManager::HandleGdpr), and once the gate calls back the ad SDK learns the user's
// answer and IsPrivacyPolicyDone turns true.
//
// Wiring: CreateCanvas builds the canvas object (with its scaler, the safe-area container and the
// manager) under the game manager's object; SetPrefabs before Init.
#include <any>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventManager.h"
#include "game/core/Timer.h"
#include "game/core/events/UiEvents.h"
#include "game/data/Reward.h"
#include "game/data/SaveDataManager.h"
#include "game/data/configs/GameConfig.h"
#include "game/flow/IUIStartup.h"
#include "game/tutorial/SliceTutorialViewData.h"
#include "game/ui/MessageBoxWindow.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIPrefab.h"
#include "game/ui/UIPrefabsConfig.h"
#include "game/ui/UISafeArea.h"
#include "sdk/ads/IAdMediation.h"
#include "sdk/review/IStoreReview.h"

namespace game::ui {

// The window templates the manager opens. A missing one is skipped (logged once when asked for).
struct UIPrefabs {
  UIPrefab LobbyWindow = UIPrefab::Missing("LobbyWindow");
  UIPrefab GameWindow = UIPrefab::Missing("GameWindow");
  UIPrefab MessageBoxWindow = UIPrefab::Missing("MessageBoxWindow");
  UIPrefab SettingsWindow = UIPrefab::Missing("SettingsWindow");
  UIPrefab WeaponSelectionWindow = UIPrefab::Missing("WeaponSelectionWindow");
  UIPrefab BonusWinWindow = UIPrefab::Missing("BonusWinWindow");
  UIPrefab LoseWindow = UIPrefab::Missing("LoseWindow");
  UIPrefab ChestRoomWindow = UIPrefab::Missing("ChestRoomWindow");
  UIPrefab WinWindow = UIPrefab::Missing("WinWindow");
  UIPrefab RewardReceivedWindow = UIPrefab::Missing("RewardReceivedWindow");
  UIPrefab KeepSkinWindow = UIPrefab::Missing("KeepSkinWindow");
  UIPrefab ShopWindow = UIPrefab::Missing("ShopWindow");

  // The templates that the configuration names and the store holds; each one it lacks is logged.
  static UIPrefabs Load(const UIPrefabsConfig& config, const engine::content::ContentStore& store);
};

class UIManager : public engine::scene::Component, public core::IEventListener, public flow::IUIStartup {
 public:
  // The canvas is laid out for this screen and matches width and height half and half.
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  static constexpr float kMatchWidthOrHeight = 0.5f;
  // Extra delay of the end screens while UIHidden is set.
  static constexpr float kHiddenUiExtraDelay = 5.0f;
  // Levels per step of the skin that the win window shows unlocking.
  static constexpr int kSkinProgressLevelStep = 5;
  static constexpr const char* kLevelStartInterstitial = "inter_level_start";

  // The manager that ran Init; null before.
  static UIManager* Instance();
  // Debug switch: while set the win and lose screens come kHiddenUiExtraDelay seconds later.
  static bool UIHidden;
  static void ResetStaticsForTests();

  // The game's canvas under `parent`: an overlay Canvas with its scaler, a "SafeArea" container with
  // UISafeArea (the parent of every element) and the manager on the canvas object.
  static UIManager* CreateCanvas(engine::scene::World& world, engine::scene::GameObject* parent);

  // Authored references.
  engine::scene::Ref<UISafeArea> safeArea;
  void SetPrefabs(UIPrefabs prefabs) { prefabs_ = std::move(prefabs); }
  const UIPrefabs& prefabs() const { return prefabs_; }
  // The ad SDK that hears the consent answer; null: nobody (logged when the answer comes).
  void SetAdMediation(sdk::ads::IAdMediation* ads) { adMediation_ = ads; }
  // Offers an interstitial by placement when a level has loaded; none: nothing is offered.
  void SetLevelStartInterstitial(std::function<void(const std::string& placement)> show) {
    levelStartInterstitial_ = std::move(show);
  }
  // The tuning and save data that the screen sequence reads; null reads the game manager's.
  void SetGameData(const data::GameConfig* config, data::SaveDataManager* saveData) {
    gameConfig_ = config;
    saveData_ = saveData;
  }
  // Where a good review rating sends the user; null: nowhere (logged).
  void SetStoreReview(sdk::review::IStoreReview* store) { storeReview_ = store; }
  sdk::review::IStoreReview* storeReview() const { return storeReview_; }

  // IUIStartup.
  void Init(int messageBoxLayer, int popupWindowLayer, int debugUILayer) override;
  bool IsPrivacyPolicyDone() const override { return isPrivacyPolicyDone_; }
  bool HasUserConsent() const override;
  bool IsInitialized() const { return initialized_; }

  engine::ui::Canvas* Canvas() const { return canvas_.Get(); }
  int PopupWindowCount() const { return popupWindowCount_; }
  bool IsPopupLayer(UILayer layer) const;
  UILayer MessageBoxLayer() const { return _messageBoxLayer; }
  // The elements' container and how many of its children came before the first element.
  engine::scene::Transform* ParentOfElements() const;
  int StartChildIndex() const { return _startChildIndex; }

  // A new instance of `prefab`; counted when its layer is a popup layer. Null when it cannot be made.
  UIElement* AddUIElement(const UIPrefab& prefab, UILifeTime lifeTime, bool bSetOtherElementsNonInteractable,
                          UILayer layer);
  // Opens the one instance of `prefab`, making it on first use; re-opening runs its opening again and
  // cancels a close in progress.
  UIElement* ActivateUniqueUIElement(const UIPrefab& prefab, UILifeTime lifeTime, bool bSetOtherElementsNonInteractable,
                                     UILayer layer);
  // Closes with DisableSelf; ignored for a missing, inactive or closing element.
  void DeactivateUIElement(UIElement* element);
  // Closes with DestroySelf and forgets the element; ignored for a missing or removed one.
  void RemoveUIElement(UIElement* element);
  // Deactivates a unique element, removes any other.
  void CloseUIElement(UIElement* element);
  // The element kept under `elementName`; null when none or removed.
  UIElement* GetUIElement(const std::string& elementName) const;

  MessageBoxWindow* OpenMessageBox(const std::string& title, const std::string& message, int responseMask,
                                   MessageBoxResponse backButtonResponse,
                                   MessageBoxWindow::OnMessageBoxCallback callback, std::any userData, bool isError);
  void CloseMessageBox(MessageBoxWindow* messageBoxWindow);
  UIElement* OpenRewardReceivedWindow(const data::Reward& reward);

  // Gameplay starts: the lobby and the weapon selection go, the HUD comes.
  void CloseLobbyWindow();
  void OpenGameWindow();
  bool IsInWeaponSelection() const;
  void UpdateToWeaponSelection();
  void DrawSwordWindowOpen();
  void DrawSwordWindowClose();
  void SliceTutorialTriggerEnterListener(const tutorial::SliceTutorialViewData& sliceTutorialViewData);
  void SliceTutorialTriggerExitListener();

  // The screens the manager sequences; null when not open (or not made).
  UIElement* LobbyWindow() const { return _lobbyWindow.Get(); }
  UIElement* GameWindow() const { return _gameWindow.Get(); }
  UIElement* ChestRoomWindow() const { return _chestRoomWindow.Get(); }
  UIElement* KeepSkinWindow() const { return _keepSkinWindowWindow.Get(); }
  UIElement* WeaponSelectionWindow() const { return _weaponSelectionWindow.Get(); }
  bool PendingWinScreen() const { return _pendingWinScreen; }
  const core::Timer& WinScreenTimer() const { return _winScreenTimer; }
  const core::Timer& LoseScreenTimer() const { return _loseScreenTimer; }

  // What is on screen, for the run summary: the popup count, every element in drawing order, and the
  // topmost message box with its shown buttons' screen rectangles (pixels, from the bottom left).
  nlohmann::ordered_json Summary() const;

  void Update() override;
  void OnDestroy() override;
  void OnEvent(const core::EventPtr& baseEvent) override;

 private:
  UIElement* Instantiate(const UIPrefab& prefab, UILifeTime lifeTime, UILayer layer, bool isUnique);
  bool Usable(const UIPrefab& prefab, const char* operation) const;
  void ReorderChildren(UIElement& element);
  void SetElementsBelowNonInteractable(UIElement& element);
  void Close(UIElement& element, FinalAction finalAction);
  void RefreshBlocking(const UIElement& closing);
  UIElement* ElementAt(size_t childIndex) const;
  void ForgetName(const UIElement& element);
  void OnActiveSceneChanged();
  // The consent gate's callback.
  void HandleGdpr();
  void PreloadShop();
  void RefreshWeaponSelection();
  void ShowWinSequence();
  bool CanShowChestRoom() const;
  const data::GameConfig& Config() const;
  data::SaveDataManager* SaveData() const;
  void ShowChestRoom();

  static UIManager* s_instance;

  UIPrefabs prefabs_;
  sdk::ads::IAdMediation* adMediation_ = nullptr;
  std::function<void(const std::string&)> levelStartInterstitial_;
  sdk::review::IStoreReview* storeReview_ = nullptr;
  const data::GameConfig* gameConfig_ = nullptr;
  data::SaveDataManager* saveData_ = nullptr;

  engine::scene::Ref<engine::ui::Canvas> canvas_;
  engine::scene::Ref<engine::scene::GameObject> _parentOfElements;
  int _startChildIndex = 0;
  UILayer _messageBoxLayer = UILayer::MessageBox;
  UILayer _popupWindowLayer = UILayer::PopupWindow;
  UILayer _debugUILayer = UILayer::Debug;
  std::map<std::string, engine::scene::Ref<UIElement>> _elementMap;
  int popupWindowCount_ = 0;
  bool isPrivacyPolicyDone_ = false;
  bool initialized_ = false;
  bool registered_ = false;
  int sceneChangeListener_ = 0;
  int gameplayStartListener_ = 0;
  mutable std::map<std::string, bool> reportedMissing_;

  engine::scene::Ref<UIElement> _lobbyWindow;
  engine::scene::Ref<UIElement> _gameWindow;
  engine::scene::Ref<UIElement> _chestRoomWindow;
  engine::scene::Ref<UIElement> _keepSkinWindowWindow;
  engine::scene::Ref<UIElement> _weaponSelectionWindow;
  bool _pendingWinScreen = false;
  bool chestRoomShown_ = false;  // in the win sequence under way
  core::Timer _winScreenTimer;
  core::Timer _loseScreenTimer;
};

}  // namespace game::ui
