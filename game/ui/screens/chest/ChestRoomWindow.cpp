/*
 * Deals rewards to the chests, trades keys for opened chests and decides when the player may
 * leave. OnEnable starts a visit by clearing the opened list, hiding the close button and dealing.
 * A tap comes back through the chest's callback into OnClickedOpen, which spends a key, gives the
 * reward and saves. Update reads the key count afresh, so the key icons, the ad button and the
 * close timer follow the save data instead of being told of changes. Once leaving_ is set, taps,
 * ad results and the room's own update work are ignored.
 */
#include "game/ui/screens/chest/ChestRoomWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinData.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

using engine::core::Log;

namespace {

constexpr const char* kChestRoom = "ChestRoomWindow";

void PlayChestRoomSound(const char* sound) {
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(sound);
}

// Fills out from paths unless it already holds references, which are kept. A path that resolves to
// nothing is skipped and leaves no gap: with paths A, B, C and B not found, C lands at index 1.
// Chest indices and key icon positions therefore count resolved objects, not configured paths.
template <class T>
void ResolveAll(const engine::scene::Component& owner, const std::vector<std::string>& paths,
                std::vector<engine::scene::Ref<T>>& out, const char* field) {
  if (!out.empty()) return;
  for (const std::string& path : paths) {
    engine::scene::Ref<T> found;
    ResolveBelow(owner, found, path, kChestRoom, field);
    if (found) out.push_back(found);
  }
}

}  // namespace

const data::GameConfig& ChestRoomWindow::Config() const { return config_ ? *config_ : flow::GameManager::Data(); }

data::SaveDataManager* ChestRoomWindow::SaveData() const {
  return saveData_ ? saveData_ : flow::GameManager::SaveDataManager();
}

// Without save data the count is 0, so IsAbleToOpen refuses and the room behaves as if the keys
// were spent.
int64_t ChestRoomWindow::Keys() const {
  const data::SaveDataManager* save = SaveData();
  return save ? save->Data().m_keys : 0;
}

void ChestRoomWindow::Awake() {
  ui::UIWindow::Awake();
  ResolveAll(*this, paths_.chests, m_chestElements, "m_chestElements");
  ResolveAll(*this, paths_.keys, m_keys, "m_keys");
  ResolveAll(*this, paths_.closeGraphics, m_buttonCloseGraphics, "m_buttonCloseGraphics");
  ResolveBelow(*this, m_buttonClose, paths_.close, kChestRoom, "m_buttonClose");
  ResolveBelow(*this, m_rvButtonGetKeys, paths_.getKeys, kChestRoom, "m_rvButtonGetKeys");
  ResolveBelow(*this, m_imgTopPrice, paths_.topPrice, kChestRoom, "m_imgTopPrice");
  ResolveBelow(*this, m_imgTopPriceSword, paths_.topPriceSword, kChestRoom, "m_imgTopPriceSword");
  ResolveBelow(*this, m_objTopPrice, paths_.topPriceObject, kChestRoom, "m_objTopPrice");
  ResolveBelow(*this, m_objAllSkinsUnlocked, paths_.allSkinsUnlocked, kChestRoom, "m_objAllSkinsUnlocked");

  if (engine::ui::Button* close = m_buttonClose.Get()) {
    closeListener_ = close->onClick.AddListener([this] { OnClickedClose(); });
  }
  if (ads::GameRewardedAdButton* getKeys = m_rvButtonGetKeys.Get()) {
    getKeys->Create(nullptr, [this](bool watched) { OnRVClosed(watched); });
  }
}

void ChestRoomWindow::OnEnable() {
  ui::UIWindow::OnEnable();
  leaving_ = false;
  // Must be empty before RefreshKeys, whose AllChestsOpened test reads it. A full list left from
  // an earlier visit would hide the ad button and refuse all taps.
  m_openedChestIndices.clear();
  ResetCloseButton();
  DealChests();
  RefreshKeys();
}

void ChestRoomWindow::ResetCloseButton() {
  if (engine::ui::Button* close = m_buttonClose.Get()) close->interactable = false;
  // Update begins a new wait only from the timer's Disabled state, so a wait or fade already under
  // way has to be stopped here, and the lerping flag cleared with it.
  m_closeAppearTimer.Stop();
  m_closeTimerIsLerping = false;
  SetCloseAlpha(0.0f);
}

void ChestRoomWindow::SetCloseAlpha(float alpha) {
  for (auto& graphic : m_buttonCloseGraphics) {
    if (engine::ui::Graphic* g = graphic.Get()) g->color.a = alpha;
  }
}

void ChestRoomWindow::DealChests() {
  const int chestCount = static_cast<int>(m_chestElements.size());
  const int skinChest = engine::core::Random::Range(0, chestCount);
  // Stays empty when there is no save data or the save offers no skin; all dealt chests then hold
  // coins and skinChest goes unused.
  std::optional<data::Reward> skinReward;
  if (const data::SaveDataManager* save = SaveData()) skinReward = save->GetRandomSwordSkinReward();

  // A copy, because each draw below erases the value it used and the configuration must stay whole
  // for the next visit. The size check asks for one value per chest even when a skin will take one
  // of the places.
  std::vector<int> coinValues = Config().m_chestRewardCoinValues;
  if (static_cast<int>(coinValues.size()) < chestCount) {
    // The chests stay as they were: never dealt, they take no taps.
    Log::Error("ChestRoomWindow: OnEnable: too less chest reward coin values configured!");
    return;
  }
  for (int i = 0; i < chestCount; ++i) {
    UIChestElement* chest = m_chestElements[static_cast<size_t>(i)].Get();
    if (!chest) continue;
    data::Reward reward;
    if (skinReward && i == skinChest) {
      reward = *skinReward;
    } else {
      // Drawing without replacement: from {10, 20, 30} a pick of 1 gives 20 and leaves {10, 30},
      // so the next range is 0 to 2. The pick is used directly as an index, which relies on Range
      // leaving out its upper bound.
      const int pick = engine::core::Random::Range(0, static_cast<int>(coinValues.size()));
      reward.type = data::RewardType::Coins;
      reward.currencyAmount = coinValues[static_cast<size_t>(pick)];
      reward.skinIndex = -1;
      coinValues.erase(coinValues.begin() + pick);
    }
    chest->Create(i, reward, [this](UIChestElement& opened) { OnClickedOpen(opened); });
  }

  SetActiveIfThere(m_objTopPrice, skinReward.has_value());
  SetActiveIfThere(m_objAllSkinsUnlocked, !skinReward.has_value());
  if (!skinReward) return;
  const skins::SkinSystem* skins = skins::SkinSystem::Instance();
  // GetSkinData is asked only after HasSkinData agrees. An unknown skin falls back to
  // m_imgTopPrice with the sprite it already has.
  const bool known = skins && skins->HasSkinData(skinReward->skinIndex);
  const bool sword = known && skins->GetSkinData(skinReward->skinIndex).m_category == skins::skin_category_sword;
  engine::ui::Image* shown = sword ? m_imgTopPriceSword.Get() : m_imgTopPrice.Get();
  engine::ui::Image* hidden = sword ? m_imgTopPrice.Get() : m_imgTopPriceSword.Get();
  if (shown) {
    shown->gameObject().SetActive(true);
    if (known) shown->sprite = skins->GetSkinData(skinReward->skinIndex).m_icon;
  }
  if (hidden) hidden->gameObject().SetActive(false);
}

// A room with no chests counts as fully opened (0 >= 0), so it offers neither an opening nor the
// ad.
bool ChestRoomWindow::AllChestsOpened() const { return m_openedChestIndices.size() >= m_chestElements.size(); }

bool ChestRoomWindow::IsAbleToOpen() const { return !AllChestsOpened() && Keys() > 0; }

void ChestRoomWindow::RefreshKeys() {
  const int64_t keys = Keys();
  if (ads::GameRewardedAdButton* getKeys = m_rvButtonGetKeys.Get()) {
    getKeys->gameObject().SetActive(keys == 0 && !AllChestsOpened());
  }
  // Icon i is lit while i < keys: with 2 keys and 3 icons, icons 0 and 1 show and icon 2 is off.
  // Keys beyond the number of icons are not shown.
  for (size_t i = 0; i < m_keys.size(); ++i) SetActiveIfThere(m_keys[i], static_cast<int64_t>(i) < keys);
}

void ChestRoomWindow::OnClickedOpen(UIChestElement& chest) {
  const bool opened = std::find(m_openedChestIndices.begin(), m_openedChestIndices.end(), chest.Index()) !=
                      m_openedChestIndices.end();
  // All refusals end in the error sound and change nothing. The reward test also guards the
  // dereference further down, and the opened test keeps one chest from costing a second key.
  if (leaving_ || !IsAbleToOpen() || opened || !chest.Reward()) {
    PlayChestRoomSound("button_click_error");
    return;
  }
  PlayChestRoomSound("button_click");
  chest.SetOpened(true);
  m_openedChestIndices.push_back(chest.Index());
  data::SaveDataManager* save = SaveData();
  if (!save) {
    Log::Warning("ChestRoomWindow: OnClickedOpen: no save data; the chest gives nothing");
    return;
  }
  save->AddKeys(-1, 0.0f);
  save->Data().GiveReward(*chest.Reward(), kUnlockSource, 0.0f);
  // Saved after both the key and the reward are booked, so this write carries the two together.
  save->Save();
  auto event = std::make_shared<core::ChestOpenedEvent>();
  event->chestIndex = chest.Index();
  core::EventManager::Queue(std::move(event));
}

void ChestRoomWindow::OnRVClosed(bool watched) {
  if (!watched || leaving_) return;
  if (data::SaveDataManager* save = SaveData()) {
    save->AddKeys(Config().m_numKeysForChestRoom, 0.0f);
    // The keys are the reward of a watched ad: they reach the file now, not at the next chest.
    save->Save();
  }
  // With new keys in hand the way out is hidden again; Update starts the full wait anew once the
  // count is back to 0.
  ResetCloseButton();
}

void ChestRoomWindow::OnClickedClose() {
  if (leaving_) return;
  // Set before anything is torn down, so a second tap, the back key or a late ad result finds the
  // room already leaving.
  leaving_ = true;
  PlayChestRoomSound("button_click");
  if (ads::GameRewardedAdButton* getKeys = m_rvButtonGetKeys.Get()) getKeys->Destroy();
  if (UIManager* manager = UIManager::Instance()) {
    manager->RemoveUIElement(this);
  } else {
    gameObject().world().Destroy(&gameObject());
  }
}

// Goes straight to OnClickedClose without looking at the button's interactable flag, so back works
// before the close button has faded in. It returns true even when the room is already leaving.
bool ChestRoomWindow::HandleBack() {
  OnClickedClose();
  return true;
}

void ChestRoomWindow::Update() {
  ui::UIWindow::Update();
  if (leaving_) return;
  RefreshKeys();
  engine::ui::Button* close = m_buttonClose.Get();
  const bool closeUsable = close && close->interactable;
  // One timer serves two phases. With the defaults it runs 5 seconds with the button invisible,
  // then restarts for a 1 second fade, and m_closeTimerIsLerping tells which phase has elapsed.
  // The closeUsable test keeps the cycle from starting over after the button is usable.
  if (!closeUsable && Keys() == 0 && m_closeAppearTimer.State() == core::TimerState::Disabled) {
    m_closeAppearTimer.Start(m_timeCloseAppears);
  }
  m_closeAppearTimer.UpdateUnscaled();
  // Written before the elapsed check, so the last frame of the fade sets its alpha before the
  // timer is stopped.
  if (m_closeTimerIsLerping) SetCloseAlpha(m_closeAppearTimer.Progress());
  if (m_closeAppearTimer.Elapsed()) {
    if (!m_closeTimerIsLerping) {
      m_closeAppearTimer.Start(m_closeLerpTime);
      m_closeTimerIsLerping = true;
    } else {
      if (close) close->interactable = true;
      m_closeAppearTimer.Stop();
      m_closeTimerIsLerping = false;
    }
  }
}

}  // namespace game::ui::screens
