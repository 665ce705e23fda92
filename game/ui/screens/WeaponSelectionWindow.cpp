/*
 * Runs the weapon offer from opening to close. OnEnable copies the level's options, builds their
 * tiles and starts the preview, which Update steps. A watched ad sets a flag that Update turns
 * into the Roll coroutine; Roll picks a tile and Finish saves its weapon and closes the window. A
 * tile's index is also its option's index, and the whole choice rests on that. The flags for the
 * reward, the roll and a requested close decide which input still counts.
 */
#include "game/ui/screens/WeaponSelectionWindow.h"

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

using engine::core::Log;

void WeaponSelectionWindow::Awake() {
  ui::UIWindow::Awake();
  constexpr const char* kWho = "WeaponSelectionWindow";
  ResolveBelow(*this, m_elementsParent, paths_.elementsParent, kWho, "m_elementsParent");
  ResolveBelow(*this, m_rvUnlockRandom, paths_.rvUnlockRandom, kWho, "m_rvUnlockRandom");
  ResolveBelow(*this, m_buttonClose, paths_.buttonClose, kWho, "m_buttonClose");
  if (ads::GameRewardedAdButton* rv = m_rvUnlockRandom.Get()) {
    // Both buttons are off while the ad runs; OnRVClosed decides whether they come back.
    rv->Create([this] { SetButtonsInteractable(false); }, [this](bool watched) { OnRVClosed(watched); });
  }
  if (engine::ui::Button* close = m_buttonClose.Get()) {
    closeListener_ = close->onClick.AddListener([this] { OnClickedClose(); });
  }
}

// Resets the state of an earlier showing, so a window enabled again can be closed and rolled
// again. The options must be copied before BuildTiles, which reads them.
void WeaponSelectionWindow::OnEnable() {
  ui::UIWindow::OnEnable();
  closeRequested_ = false;
  SetButtonsInteractable(true);
  m_receivedReward = false;
  m_pendingCoroutine = false;
  flow::LevelManager* level = flow::LevelManager::Instance();
  m_weaponOptions = level ? level->m_weaponOptions : std::vector<flow::WeaponOption>{};
  if (ads::GameRewardedAdButton* rv = m_rvUnlockRandom.Get()) rv->gameObject().SetActive(true);
  BuildTiles();
  m_previewHighlight = true;
  // Zero lets the first Update highlight a tile at once instead of after a full cooldown.
  m_time = 0.0f;
  m_highlightIndex = 0;
  if (UIManager* manager = UIManager::Instance()) manager->DrawSwordWindowOpen();
}

void WeaponSelectionWindow::OnDisable() {
  StopPreview();
  SetButtonsInteractable(false);
  rolling_ = false;
  ClearTiles();
  if (UIManager* manager = UIManager::Instance()) manager->DrawSwordWindowClose();
  ui::UIWindow::OnDisable();
}

void WeaponSelectionWindow::BuildTiles() {
  ClearTiles();
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  engine::scene::GameObject* parent = m_elementsParent ? &m_elementsParent->gameObject() : &gameObject();
  engine::content::TemplatePtr tile;
  if (!m_weaponOptions.empty()) {
    std::string error;
    if (store) tile = store->LoadTemplate(m_elementPrefab, error);
    if (!tile) {
      Log::Error("WeaponSelectionWindow: OnEnable: no tile template \"" + m_elementPrefab + "\"" +
                 (error.empty() ? "" : ": " + error));
    }
  }
  for (const flow::WeaponOption& option : m_weaponOptions) {
    engine::scene::GameObject* made =
        tile ? engine::content::TemplateInstantiator::Instantiate(*tile, world(), parent) : nullptr;
    UIWeaponOption* element = made ? made->GetComponent<UIWeaponOption>() : nullptr;
    if (!element) {
      if (made) world().Destroy(made);
      // Stopping at the first failure, rather than skipping it, keeps the tiles a prefix of
      // m_weaponOptions. IsSword and Finish use a tile index on that list, so a gap would equip
      // the wrong weapon.
      break;
    }
    element->Create(option, &Config());
    element->SetHighlighted(false);
    m_elements.emplace_back(element);
  }
  // The tiles stand side by side, centred.
  const float count = static_cast<float>(m_elements.size());
  for (size_t i = 0; i < m_elements.size(); ++i) {
    auto* rect = m_elements[i]->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) continue;
    const float width = rect->sizeDelta.x + 40.0f;
    // Offsets run evenly around zero: three tiles 200 wide have a pitch of 240 and stand at -240,
    // 0 and 240; two stand at -120 and 120.
    rect->anchoredPosition.x = (static_cast<float>(i) - (count - 1.0f) * 0.5f) * width;
  }
}

void WeaponSelectionWindow::ClearTiles() {
  for (const auto& element : m_elements) {
    if (UIWeaponOption* tile = element.Get()) world().Destroy(&tile->gameObject());
  }
  m_elements.clear();
}

void WeaponSelectionWindow::SetButtonsInteractable(bool interactable) {
  if (engine::ui::Button* close = m_buttonClose.Get()) close->interactable = interactable;
  if (ads::GameRewardedAdButton* rv = m_rvUnlockRandom.Get()) rv->SetInteractable(interactable);
}

bool WeaponSelectionWindow::HandleBack() {
  OnClickedClose();
  return true;
}

void WeaponSelectionWindow::OnClickedClose() {
  // After a watched ad a player's request is dropped, so the reward cannot be lost by closing
  // early; Finish calls RemoveSelf directly and so passes this check.
  if (m_receivedReward || rolling_ || closeRequested_ || IsClosing || Removed) return;
  closeRequested_ = true;
  SetButtonsInteractable(false);
  RemoveSelf();
}

void WeaponSelectionWindow::RemoveSelf() {
  if (UIManager* manager = UIManager::Instance()) {
    manager->RemoveUIElement(this);
  } else {
    Log::Warning("WeaponSelectionWindow: Close: no UI manager; the window closes itself");
    StartClose(FinalAction::DestroySelf);
  }
}

void WeaponSelectionWindow::OnRVClosed(bool watched) {
  // A close already under way (the back key while the ad ran) keeps the window going away.
  if (closeRequested_ || IsClosing || Removed) return;
  if (!watched) {
    SetButtonsInteractable(true);
    return;
  }
  SetButtonsInteractable(false);
  // A second report of a watched ad must not start another roll.
  if (m_receivedReward) return;
  m_receivedReward = true;
  // Only noted here; Update starts the coroutine.
  m_pendingCoroutine = true;
}

void WeaponSelectionWindow::Update() {
  ui::UIWindow::Update();
  PreviewStep();
  if (ads::GameRewardedAdButton* rv = m_rvUnlockRandom.Get()) {
    if (m_receivedReward) rv->SetInteractable(false);
  }
  if (m_pendingCoroutine) {
    // Cleared before the start, so that the next Update does not start a second roll.
    m_pendingCoroutine = false;
    rolling_ = true;
    StartCoroutine(Roll());
  }
}

void WeaponSelectionWindow::PreviewStep() {
  if (!m_previewHighlight || m_elements.empty()) return;
  // Counts down to the next highlight. The overshoot is dropped, so each tile stays lit for at
  // least the cooldown.
  m_time -= engine::time::Time::deltaTime();
  if (m_time > 0.0f) return;
  m_time = cooldown;
  if (m_highlightIndex < 0 || m_highlightIndex >= static_cast<int>(m_elements.size())) m_highlightIndex = 0;
  HighlightOnly(m_highlightIndex);
  m_highlightIndex = (m_highlightIndex + 1) % static_cast<int>(m_elements.size());
}

void WeaponSelectionWindow::StopPreview() {
  m_previewHighlight = false;
  m_time = 0.0f;
  m_highlightIndex = 0;
}

void WeaponSelectionWindow::HighlightOnly(int index) {
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (UIWeaponOption* tile = m_elements[i].Get()) tile->SetHighlighted(static_cast<int>(i) == index);
  }
}

int WeaponSelectionWindow::HighlightedIndex() const {
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (UIWeaponOption* tile = m_elements[i].Get(); tile && tile->Highlighted()) return static_cast<int>(i);
  }
  return -1;
}

bool WeaponSelectionWindow::IsSword(int index) const {
  return index >= 0 && index < static_cast<int>(m_weaponOptions.size()) &&
         m_weaponOptions[static_cast<size_t>(index)].type == data::WeaponType::Sword;
}

void WeaponSelectionWindow::PlaySound(const char* sound) const {
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(sound);
}

// Timing for 20 steps that do not end on a sword: 2.0 s of ticks, 0.1 s dark, 0.9 s of blinks and
// 1.0 s of rest, 4.0 s in all before Finish.
engine::task::Task<void> WeaponSelectionWindow::Roll() {
  // The preview must stop first, or Update would go on moving the highlight against the roll.
  StopPreview();
  // Tiles that failed to build are not rolled over: only options with a tile can be chosen.
  const int count = static_cast<int>(m_elements.size());
  if (count == 0) {
    Log::Error("WeaponSelectionWindow: Roll: there are no weapon tiles; the weapon stays as it is");
    rolling_ = false;
    RemoveSelf();
    co_return;
  }
  // The + 1 is there because the upper bound of Range is exclusive; without it 22 steps would
  // never be drawn.
  int steps = rollSteps_ ? rollSteps_() : engine::core::Random::Range(kMinRollSteps, kMaxRollSteps + 1);
  int idx = -1;
  for (int i = 0; i < steps; ++i) {
    // Starting from -1, the first step lights tile 0. With 3 tiles, 18 steps end on tile 2 and 19
    // on tile 0.
    idx = (idx + 1) % count;
    HighlightOnly(idx);
    PlaySound(kTickSound);
    co_await engine::task::WaitForSeconds(kRollStepSeconds);
  }
  // A step count of zero or less from rollSteps_ leaves idx at -1; the first tile is taken then.
  if (idx < 0) idx = 0;
  if (IsSword(idx)) {
    // The extra step wraps around: a sword on tile 2 of 3 moves the choice to tile 0.
    idx = (idx + 1) % count;
    HighlightOnly(idx);
    PlaySound(kTickSound);
    co_await engine::task::WaitForSeconds(kRollStepSeconds);
  }
  PlaySound(kEndSound);
  HighlightOnly(-1);
  co_await engine::task::WaitForSeconds(kRollStepSeconds);
  for (int k = 0; k < kBlinks; ++k) {
    // Even k lights the chosen tile and odd k clears it. With nine blinks the last k is 8, so the
    // tile stays lit through the final wait; an even count would leave it dark.
    HighlightOnly(k % 2 == 0 ? idx : -1);
    co_await engine::task::WaitForSeconds(kRollStepSeconds);
  }
  co_await engine::task::WaitForSeconds(kRollEndSeconds);
  Finish(idx);
}

void WeaponSelectionWindow::Finish(int chosen) {
  rolling_ = false;
  if (chosen >= 0 && chosen < static_cast<int>(m_weaponOptions.size())) {
    if (data::SaveDataManager* save = SaveData()) {
      save->Data().m_equippedWeaponType = m_weaponOptions[static_cast<size_t>(chosen)].type;
      // Saved before UpdateToWeaponSelection below, so whatever the manager refreshes can already
      // read the new weapon.
      save->Save();
    } else {
      Log::Error("WeaponSelectionWindow: Roll: no save data; the rolled weapon is not kept");
    }
  }
  if (UIManager* manager = UIManager::Instance()) manager->UpdateToWeaponSelection();
  // The roll's own close: the watched ad no longer holds it back.
  closeRequested_ = true;
  SetButtonsInteractable(false);
  RemoveSelf();
}

const data::GameConfig& WeaponSelectionWindow::Config() const {
  // Falls back to the game manager at each call, so SetGameData may be called at any time before
  // the data is used.
  return config_ ? *config_ : flow::GameManager::Data();
}

data::SaveDataManager* WeaponSelectionWindow::SaveData() const {
  return saveData_ ? saveData_ : flow::GameManager::SaveDataManager();
}

}  // namespace game::ui::screens
