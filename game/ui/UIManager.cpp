/*
 * Opens, stacks, blocks and closes the game's screens and steps through them as a level loads, is
 * won or is lost. Init must run first, since it sets the parent that every opening needs. Opening
 * leads through the child ordering to the optional blocking of what lies below, and Close reverses
 * the count and the blocking. These steps share the name map, the popup count and the sibling
 * order. Level events swap the HUD and lobby or start timers, and Update turns elapsed timers into
 * the end-of-level screens.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UHAssert.h"
#include "game/core/events/LevelEvents.h"
#include "game/data/SaveDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/consent/UserConsentManager.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/UIScreenSeams.h"

namespace game::ui {

using engine::core::Log;
using engine::scene::GameObject;
using namespace game::core;

UIManager* UIManager::s_instance = nullptr;
bool UIManager::UIHidden = false;

namespace {
// Init and OnDestroy both walk this list, so adding and removing listeners stay in step. An event
// handled in OnEvent needs its id here too, or it does not arrive.
const uint32_t kListened[] = {LoadingLevelEvent::ID, LevelCompletedEvent::ID, LevelFailedEvent::ID};

// Reaches a window through the interface it implements, so the manager needs no concrete window
// class. A null element gives null without a warning, because a window that was skipped or never
// opened is a normal case; only an element of the wrong kind is logged.
template <class Seam>
Seam* SeamOf(UIElement* element, const char* role) {
  if (!element) return nullptr;
  Seam* seam = dynamic_cast<Seam*>(element);
  if (!seam) {
    Log::Warning(std::string("UIManager: ") + role + ": " + element->gameObject().name() + " does not act as one");
  }
  return seam;
}

// An element that is closing or already removed may still be in the hierarchy, so both flags are
// tested beside the active state.
bool Live(const UIElement& element) {
  return element.gameObject().activeInHierarchy() && !element.Removed && !element.IsClosing;
}
}  // namespace

// Every window is tried even after one fails, and the failures are gathered into a single warning.
// A failed window still gets a prefab that carries its name, which Usable later needs for its own
// report.
UIPrefabs UIPrefabs::Load(const UIPrefabsConfig& config, const engine::content::ContentStore& store) {
  UIPrefabs prefabs;
  std::string missing;
  auto load = [&store, &missing](const std::string& address, const char* window) {
    std::string error;
    engine::content::TemplatePtr source = address.empty() ? nullptr : store.LoadTemplate(address, error);
    if (!source) {
      missing += (missing.empty() ? "" : ", ") + std::string(window);
      return UIPrefab::Missing(window);
    }
    return UIPrefab::FromTemplate(std::move(source));
  };
  prefabs.LobbyWindow = load(config.LobbyWindow, "LobbyWindow");
  prefabs.GameWindow = load(config.GameWindow, "GameWindow");
  prefabs.MessageBoxWindow = load(config.MessageBoxWindow, "MessageBoxWindow");
  prefabs.SettingsWindow = load(config.SettingsWindow, "SettingsWindow");
  prefabs.WeaponSelectionWindow = load(config.WeaponSelectionWindow, "WeaponSelectionWindow");
  prefabs.BonusWinWindow = load(config.BonusWinWindow, "BonusWinWindow");
  prefabs.LoseWindow = load(config.LoseWindow, "LoseWindow");
  prefabs.ChestRoomWindow = load(config.ChestRoomWindow, "ChestRoomWindow");
  prefabs.WinWindow = load(config.WinWindow, "WinWindow");
  prefabs.RewardReceivedWindow = load(config.RewardReceivedWindow, "RewardReceivedWindow");
  prefabs.KeepSkinWindow = load(config.KeepSkinWindow, "KeepSkinWindow");
  prefabs.ShopWindow = load(config.ShopWindow, "ShopWindow");
  if (!missing.empty()) Log::Warning("UIPrefabs: Load: no template for " + missing + "; these windows are left out");
  return prefabs;
}

UIManager* UIManager::Instance() { return s_instance; }

void UIManager::ResetStaticsForTests() {
  s_instance = nullptr;
  UIHidden = false;
}

// Builds the canvas, the safe area below it and the manager, but does not start the manager:
// Instance() does not return it until Init has run.
UIManager* UIManager::CreateCanvas(engine::scene::World& world, GameObject* parent) {
  GameObject* canvasObject = world.CreateGameObject("UICanvas", parent);
  canvasObject->AddComponent<engine::ui::RectTransform>();
  auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
  canvas->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
  canvas->referenceResolution = {kReferenceWidth, kReferenceHeight};
  auto* scaler = canvasObject->AddComponent<engine::ui::CanvasScaler>();
  scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
  scaler->matchWidthOrHeight = kMatchWidthOrHeight;
  GameObject* container = world.CreateGameObject("SafeArea", canvasObject);
  auto* rect = container->AddComponent<engine::ui::RectTransform>();
  // Anchors at opposite corners with a zero sizeDelta stretch the container over the whole canvas.
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  auto* manager = canvasObject->AddComponent<UIManager>();
  manager->safeArea = container->AddComponent<UISafeArea>();
  return manager;
}

// --- start-up ---

void UIManager::Init(int messageBoxLayer, int popupWindowLayer, int debugUILayer) {
  if (initialized_) {
    Log::Warning("UIManager: Init: already started; ignored");
    return;
  }
  initialized_ = true;
  s_instance = this;
  canvas_ = gameObject().GetComponent<engine::ui::Canvas>();
  if (!canvas_) Log::Warning("UIManager: Init: " + gameObject().name() + " has no Canvas");
  GameObject* parent = &gameObject();
  if (UISafeArea* area = safeArea.Get()) {
    parent = &area->gameObject();
  } else {
    Log::Warning("UIManager: Init: no safe area; elements go straight under the canvas");
  }
  _parentOfElements = parent;
  sceneChangeListener_ = world().AddSceneChangeListener([this] { OnActiveSceneChanged(); });
  // Children that exist before the start are not managed elements. With two of them the index is
  // 2, and every loop over elements begins there, so these children must keep their places at the
  // front.
  _startChildIndex = static_cast<int>(parent->transform().childCount());
  _messageBoxLayer = static_cast<UILayer>(messageBoxLayer);
  _popupWindowLayer = static_cast<UILayer>(popupWindowLayer);
  _debugUILayer = static_cast<UILayer>(debugUILayer);
  // The callback holds a Ref rather than this, so an answer that comes after the manager is gone
  // finds null and does nothing.
  engine::scene::Ref<UIManager> self(this);
  services::consent::UserConsentManager::Instance().HandleGdpr([self] {
    if (UIManager* manager = self.Get()) manager->HandleGdpr();
  });
  // Has to follow the lines that set initialized_ and _parentOfElements, since Usable refuses to
  // open anything without them.
  PreloadShop();
  for (uint32_t id : kListened) EventManager::AddListener(this, id);
  registered_ = true;
  // The level raises this when the user starts playing.
  gameplayStartListener_ = flow::LevelManager::AddGameplayStartListener([this] {
    CloseLobbyWindow();
    OpenGameWindow();
  });
}

bool UIManager::HasUserConsent() const {
  using services::consent::UserConsentManager;
  return UserConsentManager::HasInstance() && UserConsentManager::Instance().HasUserConsent();
}

void UIManager::HandleGdpr() {
  const bool hasConsent = HasUserConsent();
  Log::Info(std::string("Has consent: ") + (hasConsent ? "True" : "False"));
  if (adMediation_) {
    adMediation_->SetIsAgeRestrictedUser(false);
    adMediation_->SetHasUserConsent(hasConsent);
  } else {
    Log::Warning("UIManager: HandleGdpr: no ad SDK to tell the consent answer");
  }
  // Set whichever way the user answered and even without an ad SDK; it records that the question
  // is settled, not that consent was given.
  isPrivacyPolicyDone_ = true;
}

void UIManager::PreloadShop() {
  if (!prefabs_.ShopWindow) return;
  // Opened and closed again at once, so it settles its offer; it was never open for the count.
  const int count = popupWindowCount_;
  // This call raises popupWindowCount_ when the shop's layer is in the popup range, which is why
  // the count is saved before and put back at the end.
  UIElement* shop = ActivateUniqueUIElement(prefabs_.ShopWindow, UILifeTime::Permanent, false, UILayer::PopupWindow);
  if (!shop) return;
  if (auto* seam = SeamOf<IShopWindow>(shop, "PreloadShop")) seam->Enable();
  // Switched off directly instead of through Close, which would also start the window's own
  // closing and make its buttons non-interactable.
  shop->gameObject().SetActive(false);
  popupWindowCount_ = count;
}

void UIManager::OnDestroy() {
  // The flag is set only at the end of the registration in Init, so a manager that was never
  // started removes nothing here.
  if (registered_) {
    for (uint32_t id : kListened) EventManager::RemoveListener(this, id);
    registered_ = false;
  }
  if (sceneChangeListener_ != 0) world().RemoveSceneChangeListener(sceneChangeListener_);
  sceneChangeListener_ = 0;
  if (gameplayStartListener_ != 0) flow::LevelManager::RemoveGameplayStartListener(gameplayStartListener_);
  gameplayStartListener_ = 0;
  // Another manager may have become the instance in the meantime; only the manager's own entry is
  // cleared.
  if (s_instance == this) s_instance = nullptr;
}

// --- elements ---

bool UIManager::IsPopupLayer(UILayer layer) const {
  // The lower bound belongs to the range and the upper one does not. With bounds 3 and 9, layers 3
  // to 8 count as popups, while 9 and a review prompt at 10000 do not.
  return LayerValue(_popupWindowLayer) <= LayerValue(layer) && LayerValue(layer) < LayerValue(_debugUILayer);
}

engine::scene::Transform* UIManager::ParentOfElements() const {
  GameObject* parent = _parentOfElements.Get();
  return parent ? &parent->transform() : nullptr;
}

// The common gate of both ways to open an element. A manager that is not started is an error each
// time, but a window without a template is reported once per name and then skipped silently, since
// the same window may be asked for at every level.
bool UIManager::Usable(const UIPrefab& prefab, const char* operation) const {
  if (!initialized_ || !_parentOfElements) {
    Log::Error(std::string("UIManager: ") + operation + ": the UI manager has not been started");
    return false;
  }
  if (!prefab) {
    const std::string window = prefab.name().empty() ? std::string("a window") : prefab.name();
    if (!reportedMissing_[window]) {
      Log::Info(std::string("UIManager: ") + operation + ": " + window + " has no template; skipped");
      reportedMissing_[window] = true;
    }
    return false;
  }
  return true;
}

// Gives null for a child that carries no UIElement, so each loop over the children has to test the
// result.
UIElement* UIManager::ElementAt(size_t childIndex) const {
  engine::scene::Transform* parent = ParentOfElements();
  engine::scene::Transform* child = parent ? parent->GetChild(childIndex) : nullptr;
  return child ? child->gameObject().GetComponent<UIElement>() : nullptr;
}

// Makes, names and orders an element but leaves the popup count and the blocking alone; its two
// callers do those, so an element made here directly would not be counted.
UIElement* UIManager::Instantiate(const UIPrefab& prefab, UILifeTime lifeTime, UILayer layer, bool isUnique) {
  GameObject* made = prefab.Instantiate(world(), _parentOfElements.Get());
  if (!made) return nullptr;
  UIElement* element = made->GetComponent<UIElement>();
  if (!element) {
    Log::Error("UIManager: AddUIElement: " + prefab.name() + " has no UI element on its root; removed");
    // Without a UIElement the manager could neither order nor close the object, so it must not
    // stay under the parent.
    world().Destroy(made);
    return nullptr;
  }
  // Has to come before the ordering, which reads Layer. It also gives the object the name under
  // which ForgetName later looks up the map entry.
  element->Construct(prefab.name(), lifeTime, layer, isUnique);
  // The first live instance of a name is the one the map keeps.
  if (!GetUIElement(prefab.name())) _elementMap[prefab.name()] = element;
  ReorderChildren(*element);
  return element;
}

UIElement* UIManager::AddUIElement(const UIPrefab& prefab, UILifeTime lifeTime, bool bSetOtherElementsNonInteractable,
                                   UILayer layer) {
  if (!Usable(prefab, "AddUIElement")) return nullptr;
  UIElement* element = Instantiate(prefab, lifeTime, layer, false);
  if (!element) return nullptr;
  // Needs the final sibling index, because "below" means a lower index; Instantiate has already
  // ordered the children by now.
  if (bSetOtherElementsNonInteractable) SetElementsBelowNonInteractable(*element);
  if (IsPopupLayer(layer)) ++popupWindowCount_;
  return element;
}

UIElement* UIManager::ActivateUniqueUIElement(const UIPrefab& prefab, UILifeTime lifeTime,
                                              bool bSetOtherElementsNonInteractable, UILayer layer) {
  if (!Usable(prefab, "ActivateUniqueUIElement")) return nullptr;
  // Finds a closed element as well, since deactivating keeps the map entry. That is how a unique
  // window is used again instead of being made a second time.
  UIElement* element = GetUIElement(prefab.name());
  bool wasOpen = false;
  if (element) {
    // Taken before the object is switched off and on. An open popup is already counted, so opening
    // it again leaves a count of 1 at 1; a closing one was counted down by Close and has to be
    // counted again.
    wasOpen = element->gameObject().activeInHierarchy() && element->enabled() && !element->IsClosing;
    element->Construct(prefab.name(), lifeTime, layer, true);
    // Off and on again: its opening runs again and a close in progress is cancelled.
    element->gameObject().SetActive(false);
    element->gameObject().SetActive(true);
    // Close turned the buttons off, and Construct resets only the flag, so the buttons are
    // switched on here.
    element->SetInteractable(true);
  } else {
    element = Instantiate(prefab, lifeTime, layer, true);
    if (!element) return nullptr;
  }
  if (!wasOpen && IsPopupLayer(layer)) ++popupWindowCount_;
  // A reused element may have been given another layer and must come to the top of it; the
  // blocking below then relies on the new index.
  ReorderChildren(*element);
  if (bSetOtherElementsNonInteractable) SetElementsBelowNonInteractable(*element);
  return element;
}

// Sorts the managed children by layer and then lifts the given element above the others of its own
// layer. Their current positions are noted in PrevIndex first, so elements of equal layer keep
// their order.
void UIManager::ReorderChildren(UIElement& element) {
  engine::scene::Transform* parent = ParentOfElements();
  if (!parent) return;
  std::vector<UIElement*> elements;
  for (size_t i = static_cast<size_t>(_startChildIndex); i < parent->childCount(); ++i) {
    if (UIElement* e = ElementAt(i)) {
      e->PrevIndex = static_cast<int>(i);
      elements.push_back(e);
    }
  }
  std::stable_sort(elements.begin(), elements.end(), [](const UIElement* a, const UIElement* b) {
    if (a->Layer != b->Layer) return LayerValue(a->Layer) < LayerValue(b->Layer);
    return a->PrevIndex < b->PrevIndex;
  });
  const size_t start = static_cast<size_t>(_startChildIndex);
  for (size_t i = 0; i < elements.size(); ++i) elements[i]->transform().SetSiblingIndex(start + i);
  // The element goes to the top of its layer.
  auto self = std::find(elements.begin(), elements.end(), &element);
  if (self == elements.end()) return;
  auto higher = std::find_if(self + 1, elements.end(), [&element](const UIElement* e) {
    return LayerValue(e->Layer) > LayerValue(element.Layer);
  });
  if (higher == elements.end()) {
    element.transform().SetAsLastSibling();
  } else {
    const size_t j = static_cast<size_t>(higher - elements.begin());
    // Taking the element out moves everything above it down by one, hence the -1. With start 2 and
    // A, B on layer 0 and C on layer 6, lifting A finds C at j = 2 and gives index 3: B drops to
    // 2, A takes 3 and C stays at 4.
    element.transform().SetSiblingIndex(start + j > 0 ? start + j - 1 : 0);
  }
}

void UIManager::SetElementsBelowNonInteractable(UIElement& element) {
  engine::scene::Transform* parent = ParentOfElements();
  if (!parent) return;
  // The element's own index ends the loop, so it must already be in its final place; anything
  // drawn above it stays usable.
  const size_t end = std::min(element.transform().GetSiblingIndex(), parent->childCount());
  // Close reads this flag to decide whether closing the element can free others, and
  // RefreshBlocking uses it to find the blockers that remain.
  element.HasDisabledOthers = true;
  for (size_t i = static_cast<size_t>(_startChildIndex); i < end; ++i) {
    UIElement* below = ElementAt(i);
    if (below && below != &element && below->gameObject().activeSelf()) below->SetInteractable(false);
  }
}

// Works out afresh who is blocked, instead of remembering who blocked whom. With elements at 2 to
// 5 and blockers at 3 and 5, closing 5 finds 3 as the topmost blocker left: 2 stays blocked, while
// 3 and 4 become usable.
void UIManager::RefreshBlocking(const UIElement& closing) {
  engine::scene::Transform* parent = ParentOfElements();
  if (!parent) return;
  const size_t start = static_cast<size_t>(_startChildIndex);
  // Whatever lies below the topmost blocker that stays open remains blocked; the rest is free.
  size_t blocker = start;
  bool blocked = false;
  // The index is compared before it is lowered, so the unsigned counter ends at start and does not
  // wrap, even when start is 0.
  for (size_t i = parent->childCount(); i-- > start;) {
    UIElement* e = ElementAt(i);
    if (e && e != &closing && Live(*e) && e->HasDisabledOthers) {
      blocker = i;
      blocked = true;
      break;
    }
  }
  for (size_t i = start; i < parent->childCount(); ++i) {
    UIElement* e = ElementAt(i);
    if (!e || e == &closing || !Live(*e)) continue;
    e->SetInteractable(!blocked || i >= blocker);
  }
}

void UIManager::Close(UIElement& element, FinalAction finalAction) {
  // Comes before StartClose, so that the buttons take no more clicks while a closing animation
  // plays.
  element.SetInteractable(false);
  element.StartClose(finalAction);
  // Each close lowers the count once, so callers must turn away elements that are already closing
  // or removed. The count does not go below zero.
  if (IsPopupLayer(element.Layer)) popupWindowCount_ = std::max(0, popupWindowCount_ - 1);
  if (element.HasDisabledOthers) RefreshBlocking(element);
}

void UIManager::DeactivateUIElement(UIElement* element) {
  // An inactive or closing element has already been counted down, and a second Close would lower
  // the popup count again.
  if (!element || !element->gameObject().activeInHierarchy() || element->IsClosing) return;
  // Meant for unique elements; an added one (the review prompt after a tap outside) is hidden the same
  // way and keeps its map entry.
  Close(*element, FinalAction::DisableSelf);
}

void UIManager::ForgetName(const UIElement& element) {
  // Only the element's own entry: another instance of the same template keeps its place.
  auto it = _elementMap.find(element.gameObject().name());
  if (it != _elementMap.end() && (it->second.Get() == &element || !it->second)) _elementMap.erase(it);
}

void UIManager::RemoveUIElement(UIElement* element) {
  // Accepting null lets callers pass the content of a window reference that may be empty; the
  // Removed test keeps a second call from closing and counting twice.
  if (!element || element->Removed) return;
  core::UHAssert::Check(!element->IsUnique, "UIManager: RemoveUIElement: unique elements are never removed");
  ForgetName(*element);
  // Marked before the close starts, so lookups by name and the blocking treat the element as gone
  // while its closing may still be playing.
  element->Removed = true;
  Close(*element, FinalAction::DestroySelf);
}

void UIManager::CloseUIElement(UIElement* element) {
  if (!element) return;
  if (element->IsUnique) {
    DeactivateUIElement(element);
  } else {
    RemoveUIElement(element);
  }
}

// Gives null for an unknown name, a destroyed element and one marked as removed. An element that
// is merely inactive is returned, so callers that need an open window must test that themselves.
UIElement* UIManager::GetUIElement(const std::string& elementName) const {
  auto it = _elementMap.find(elementName);
  if (it == _elementMap.end()) return nullptr;
  UIElement* element = it->second.Get();
  return element && !element->Removed ? element : nullptr;
}

void UIManager::OnActiveSceneChanged() {
  engine::scene::Transform* parent = ParentOfElements();
  if (!parent) return;
  for (size_t i = static_cast<size_t>(_startChildIndex); i < parent->childCount(); ++i) {
    UIElement* e = ElementAt(i);
    if (!e || e->LifeTime != UILifeTime::CurrentScene) continue;
    // Dropping the entry first lets the next request for this name make a new instance. These
    // elements are destroyed directly, without the closing steps of Close.
    ForgetName(*e);
    world().Destroy(&e->gameObject());
  }
}

// --- message boxes and rewards ---

MessageBoxWindow* UIManager::OpenMessageBox(const std::string& title, const std::string& message, int responseMask,
                                            MessageBoxResponse backButtonResponse,
                                            MessageBoxWindow::OnMessageBoxCallback callback, std::any userData,
                                            bool isError) {
  UIElement* element = AddUIElement(prefabs_.MessageBoxWindow, UILifeTime::Permanent, true, _messageBoxLayer);
  if (!element) return nullptr;
  auto* box = dynamic_cast<MessageBoxWindow*>(element);
  if (!box) {
    Log::Error("UIManager: OpenMessageBox: the message box template has no MessageBoxWindow; removed");
    // The element was opened as a blocker, so it is taken away through the normal removal, which
    // also frees the elements below it.
    RemoveUIElement(element);
    return nullptr;
  }
  box->SetTitle(title);
  box->SetMessage(message);
  // Writes through the button references found in Awake, so the box has to be instantiated before
  // it can be filled.
  box->SetButtonTypeMask(responseMask);
  box->OnClickedCallback = std::move(callback);
  box->UserData = std::move(userData);
  box->IsError = isError;
  box->BackButtonResponse = backButtonResponse;
  auto event = std::make_shared<MessageBoxEvent>();
  event->isOpening = true;
  event->isError = isError;
  event->responseMask = responseMask;
  EventManager::Queue(event);
  return box;
}

void UIManager::CloseMessageBox(MessageBoxWindow* messageBoxWindow) {
  // A box closed twice reports its closing once.
  if (!messageBoxWindow || messageBoxWindow->Removed) return;
  RemoveUIElement(messageBoxWindow);
  auto event = std::make_shared<MessageBoxEvent>();
  event->isOpening = false;
  event->isError = messageBoxWindow->IsError;
  event->responseMask = messageBoxWindow->ResponseMask();
  EventManager::Queue(event);
}

UIElement* UIManager::OpenRewardReceivedWindow(const data::Reward& reward) {
  UIElement* element =
      AddUIElement(prefabs_.RewardReceivedWindow, UILifeTime::Permanent, false, UILayer::RewardReceived);
  if (auto* seam = SeamOf<IRewardReceivedWindow>(element, "OpenRewardReceivedWindow")) seam->Create(reward);
  return element;
}

// --- lobby, HUD and weapon selection ---

void UIManager::CloseLobbyWindow() {
  // The weapon selection is an added element and is removed for good, while the lobby is unique
  // and is only hidden until the next level loads. Either reference may be empty.
  RemoveUIElement(_weaponSelectionWindow.Get());
  DeactivateUIElement(_lobbyWindow.Get());
}

void UIManager::OpenGameWindow() {
  _gameWindow = ActivateUniqueUIElement(prefabs_.GameWindow, UILifeTime::Permanent, false, UILayer::Default);
}

bool UIManager::IsInWeaponSelection() const {
  UIElement* window = GetUIElement(prefabs_.WeaponSelectionWindow.name());
  return window && !window->IsClosing;
}

void UIManager::UpdateToWeaponSelection() {
  if (auto* lobby = SeamOf<ILobbyWindow>(_lobbyWindow.Get(), "UpdateToWeaponSelection")) {
    lobby->UpdateToWeaponSelection();
  }
}

void UIManager::DrawSwordWindowOpen() {
  if (auto* lobby = SeamOf<ILobbyWindow>(_lobbyWindow.Get(), "DrawSwordWindowOpen")) lobby->HideButtons();
}

void UIManager::DrawSwordWindowClose() {
  if (auto* lobby = SeamOf<ILobbyWindow>(_lobbyWindow.Get(), "DrawSwordWindowClose")) lobby->ShowButtons();
}

void UIManager::SliceTutorialTriggerEnterListener(const tutorial::SliceTutorialViewData& sliceTutorialViewData) {
  if (auto* hud = SeamOf<IGameWindow>(_gameWindow.Get(), "SliceTutorialTriggerEnterListener")) {
    hud->SliceTutorialTriggerEnterListener(sliceTutorialViewData);
  }
}

void UIManager::SliceTutorialTriggerExitListener() {
  if (auto* hud = SeamOf<IGameWindow>(_gameWindow.Get(), "SliceTutorialTriggerExitListener")) {
    hud->SliceTutorialTriggerExitListener();
  }
}

void UIManager::RefreshWeaponSelection() {
  flow::LevelManager* level = flow::LevelManager::Instance();
  // A level without weapon options leaves the present selection window as it is.
  if (!level || level->m_weaponOptions.empty()) return;
  // The old window gives up its map entry before the new one is made; otherwise the map would keep
  // the old instance under that name.
  RemoveUIElement(_weaponSelectionWindow.Get());
  _weaponSelectionWindow =
      AddUIElement(prefabs_.WeaponSelectionWindow, UILifeTime::Permanent, false, UILayer::WeaponSelection);
}

// --- the screen sequence ---

void UIManager::OnEvent(const EventPtr& baseEvent) {
  const data::GameConfig& config = Config();
  const float hiddenExtra = UIHidden ? kHiddenUiExtraDelay : 0.0f;
  switch (baseEvent->id) {
    case LoadingLevelEvent::ID:
      // Other loading events leave the HUD, the lobby and the weapon selection untouched.
      if (!As<LoadingLevelEvent>(baseEvent).newSceneLoaded) break;
      DeactivateUIElement(_gameWindow.Get());
      _lobbyWindow = ActivateUniqueUIElement(prefabs_.LobbyWindow, UILifeTime::Permanent, false, UILayer::Default);
      RefreshWeaponSelection();
      if (levelStartInterstitial_) levelStartInterstitial_(kLevelStartInterstitial);
      break;
    case LevelCompletedEvent::ID:
      DeactivateUIElement(_gameWindow.Get());
      // Only the delay starts here; Update opens the screen when it has run out. The HUD is closed
      // at once, and a hidden UI lengthens the wait by kHiddenUiExtraDelay.
      _winScreenTimer.Start(config.m_winScreenDelay + hiddenExtra);
      break;
    case LevelFailedEvent::ID:
      DeactivateUIElement(_gameWindow.Get());
      _loseScreenTimer.Start(config.m_loseScreenDelay + hiddenExtra);
      break;
    default:
      break;
  }
}

const data::GameConfig& UIManager::Config() const { return gameConfig_ ? *gameConfig_ : flow::GameManager::Data(); }

data::SaveDataManager* UIManager::SaveData() const {
  return saveData_ ? saveData_ : flow::GameManager::SaveDataManager();
}

bool UIManager::CanShowChestRoom() const {
  // Once per win: a chest room left with keys to spare (the back key) does not come back.
  if (_chestRoomWindow || chestRoomShown_) return false;
  data::SaveDataManager* save = SaveData();
  // Without a save data manager there are no keys to count, so the chest room stays closed.
  return save && save->Data().m_keys >= Config().m_numKeysForChestRoom;
}

void UIManager::ShowChestRoom() {
  _chestRoomWindow = AddUIElement(prefabs_.ChestRoomWindow, UILifeTime::Permanent, false, UILayer::Default);
  // Stays false when the window could not be made. The win sequence then goes on in the same
  // update, because there is no window to wait for.
  chestRoomShown_ = _chestRoomWindow != nullptr;
}

void UIManager::Update() {
  // Real seconds: slow motion does not stretch the delays.
  _winScreenTimer.UpdateUnscaled();
  _loseScreenTimer.UpdateUnscaled();
  if (_loseScreenTimer.Elapsed()) {
    // Stopping the timer makes the elapsed state count once; otherwise the lose window would be
    // opened again at every update.
    _loseScreenTimer.Stop();
    ActivateUniqueUIElement(prefabs_.LoseWindow, UILifeTime::Permanent, false, UILayer::Default);
  }
  if (_winScreenTimer.Elapsed()) {
    _winScreenTimer.Stop();
    // From here each update checks whether the win screen may open, until ShowWinSequence clears
    // the flag.
    _pendingWinScreen = true;
    chestRoomShown_ = false;
    flow::LevelManager* level = flow::LevelManager::Instance();
    // A negative TrySkinIndex means there is no skin to offer. Otherwise the skin is offered as a
    // reward of type Skin with no currency.
    if (level && level->TrySkinIndex >= 0) {
      data::Reward reward;
      reward.type = data::RewardType::Skin;
      reward.skinIndex = level->TrySkinIndex;
      reward.currencyAmount = 0;
      data::SaveDataManager* save = SaveData();
      // When the skin cannot be given, no offer opens, and the check after this block may show the
      // chest room in the same update.
      if (save && save->Data().CanGiveReward(reward)) {
        _keepSkinWindowWindow = AddUIElement(prefabs_.KeepSkinWindow, UILifeTime::Permanent, false, UILayer::Default);
        if (auto* keep = SeamOf<IKeepSkinWindow>(_keepSkinWindowWindow.Get(), "KeepSkinWindow")) keep->Enable(reward);
      }
    } else if (CanShowChestRoom()) {
      ShowChestRoom();
    }
  }
  if (!_pendingWinScreen) return;
  // Lets the chest room follow once the skin offer is gone, so the two windows are shown one after
  // the other.
  if (!_keepSkinWindowWindow && CanShowChestRoom()) ShowChestRoom();
  // The win screen waits until the offer and the chest room are gone.
  if (_chestRoomWindow || _keepSkinWindowWindow) return;
  ShowWinSequence();
}

void UIManager::ShowWinSequence() {
  // Cleared before any window opens, so the sequence runs once per win whichever branch is taken.
  _pendingWinScreen = false;
  flow::LevelManager* level = flow::LevelManager::Instance();
  // A bonus level has its own win window and skips the skin progress.
  if (level && level->IsBonusLevel()) {
    ActivateUniqueUIElement(prefabs_.BonusWinWindow, UILifeTime::Permanent, false, UILayer::Default);
    return;
  }
  float progress = 0.0f, prevProgress = 0.0f;
  // Without a skin system the win window is given -1 and zero progress.
  int skinIndex = -1;
  if (skins::SkinSystem* skinSystem = skins::SkinSystem::Instance()) {
    skinIndex = skinSystem->GetNextSkinToUnlockViaProgress(progress, prevProgress, kSkinProgressLevelStep);
  }
  UIElement* win = ActivateUniqueUIElement(prefabs_.WinWindow, UILifeTime::Permanent, false, UILayer::Default);
  if (auto* seam = SeamOf<IWinWindow>(win, "WinWindow")) seam->Create(skinIndex, progress, prevProgress);
}

// --- the run summary ---

nlohmann::ordered_json UIManager::Summary() const {
  // Turns two opposite corners into x, y, width and height: corners at (10, 20) and (110, 60) give
  // 10, 20, 100, 40. An object without a RectTransform gives an empty array.
  auto screenRect = [](engine::scene::GameObject& object) {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    if (!rect) return nlohmann::ordered_json::array();
    auto corners = rect->GetWorldCorners();
    return nlohmann::ordered_json{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  };
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  const MessageBoxWindow* topBox = nullptr;
  if (engine::scene::Transform* parent = ParentOfElements()) {
    for (size_t i = static_cast<size_t>(_startChildIndex); i < parent->childCount(); ++i) {
      UIElement* e = ElementAt(i);
      if (!e) continue;
      elements.push_back({{"name", e->gameObject().name()},
                          {"layer", LayerValue(e->Layer)},
                          {"active", e->gameObject().activeInHierarchy()},
                          {"interactable", e->Interactable},
                          {"closing", e->IsClosing},
                          {"removed", e->Removed}});
      // Children are visited from bottom to top and later boxes overwrite earlier ones, so the
      // topmost live box remains.
      if (auto* box = dynamic_cast<const MessageBoxWindow*>(e); box && Live(*box)) topBox = box;
    }
  }
  nlohmann::ordered_json summary{
      {"privacyPolicyDone", isPrivacyPolicyDone_}, {"popupWindowCount", popupWindowCount_}, {"elements", elements}};
  if (topBox) {
    static constexpr const char* kNames[] = {"OK", "Cancel", "Yes", "No"};
    nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
    for (int i = 0; i < MessageBoxWindow::kButtonCount; ++i) {
      // Bit i picks the answer, so i = 3 asks for 8, which is No; kNames must keep the same order.
      // Hidden buttons are left out of the summary.
      engine::ui::Button* button = topBox->ButtonFor(static_cast<MessageBoxResponse>(1 << i));
      if (button && button->gameObject().activeInHierarchy()) buttons[kNames[i]] = screenRect(button->gameObject());
    }
    summary["messageBox"] = {{"title", topBox->Title()}, {"message", topBox->Message()}, {"buttons", buttons}};
  }
  return summary;
}

}  // namespace game::ui
