/*
 * Enable stores the reward that a watched ad later spends, and the buttons, the ad's callbacks and
 * the back key then work on two pieces of state: m_reward, the grant still to be made, and
 * closeRequested_, which marks that a close has begun. A decline comes in through OnClickedClose
 * and an ad result through OnRVClosed, and both leave through Close. Enable has to run before the
 * ad ends, as a watched ad with no stored reward grants nothing.
 */
#include "game/ui/screens/KeepSkinWindow.h"

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

using engine::core::Log;

void KeepSkinWindow::Awake() {
  ui::UIWindow::Awake();
  constexpr const char* kWho = "KeepSkinWindow";
  ResolveBelow(*this, m_rvButton, paths_.rvButton, kWho, "m_rvButton");
  ResolveBelow(*this, m_buttonClose, paths_.buttonClose, kWho, "m_buttonClose");
  ResolveBelow(*this, headerText, paths_.headerText, kWho, "headerText");
  ResolveBelow(*this, buttonText, paths_.buttonText, kWho, "buttonText");
  ResolveBelow(*this, m_skinIcon, paths_.skinIcon, kWho, "m_skinIcon");
  ResolveBelow(*this, m_skinName, paths_.skinName, kWho, "m_skinName");
  if (ads::GameRewardedAdButton* rv = m_rvButton.Get()) {
    rv->Create([this] { SetButtonsInteractable(false); }, [this](bool watched) { OnRVClosed(watched); });
  }
  if (engine::ui::Button* close = m_buttonClose.Get()) {
    closeListener_ = close->onClick.AddListener([this] { OnClickedClose(); });
  }
  if (engine::ui::Text* header = headerText.Get()) header->text = keepText;
  if (engine::ui::Text* label = buttonText.Get()) label->text = keepButtonText;
}

void KeepSkinWindow::OnEnable() {
  ui::UIWindow::OnEnable();
  // Without this reset a window enabled again after a close would ignore its close button and the
  // back key, as OnClickedClose returns while the flag is set.
  closeRequested_ = false;
  SetButtonsInteractable(true);
}

void KeepSkinWindow::OnDisable() {
  SetButtonsInteractable(false);
  ui::UIWindow::OnDisable();
}

void KeepSkinWindow::Enable(const data::Reward& reward) {
  // Stored before the catalogue check, so a skin without an entry can still be granted; only its
  // icon and name stay as they were.
  m_reward = reward;
  const skins::SkinSystem* skins = Skins();
  if (!skins || !skins->HasSkinData(reward.skinIndex)) {
    if (reward.type == data::RewardType::Skin) {
      Log::Warning("KeepSkinWindow: Enable: skin " + std::to_string(reward.skinIndex) + " is not in the catalogue");
    }
    return;
  }
  const skins::SkinData& skin = skins->GetSkinData(reward.skinIndex);
  if (engine::ui::Image* icon = m_skinIcon.Get()) icon->sprite = skin.m_icon;
  if (engine::ui::Text* name = m_skinName.Get()) name->text = skin.m_name;
}

void KeepSkinWindow::SetButtonsInteractable(bool interactable) {
  if (engine::ui::Button* close = m_buttonClose.Get()) close->interactable = interactable;
  if (ads::GameRewardedAdButton* rv = m_rvButton.Get()) rv->SetInteractable(interactable);
}

bool KeepSkinWindow::HandleBack() {
  OnClickedClose();
  return true;
}

void KeepSkinWindow::OnClickedClose() {
  // Further clicks and back presses end here once a close is under way. HandleBack still reports
  // the key as used.
  if (closeRequested_ || IsClosing || Removed) return;
  SetButtonsInteractable(false);
  Close();
}

void KeepSkinWindow::Close() {
  // Set before the removal starts, so that whatever runs during it already sees the close as
  // begun.
  closeRequested_ = true;
  if (UIManager* manager = UIManager::Instance()) {
    manager->RemoveUIElement(this);
  } else {
    Log::Warning("KeepSkinWindow: Close: no UI manager; the window closes itself");
    StartClose(FinalAction::DestroySelf);
  }
}

void KeepSkinWindow::OnRVClosed(bool watched) {
  // A second watched result also ends here, because the first one emptied m_reward. The buttons
  // are unlocked only if the window is staying.
  if (!watched || !m_reward) {
    if (!closeRequested_) SetButtonsInteractable(true);
    return;
  }
  SetButtonsInteractable(false);
  // The ad was watched: the skin is the user's even when the window was already going (the back key
  // while the ad ran). It is granted once; the reward is forgotten at once.
  const data::Reward reward = *m_reward;
  // The local copy carries the reward through the calls below.
  m_reward.reset();
  data::SaveDataManager* save = SaveData();
  if (save) {
    const std::string placement = m_rvButton ? m_rvButton->placement : std::string();
    save->Data().GiveReward(reward, placement, 0.0f);
  } else {
    Log::Error("KeepSkinWindow: OnRVClosed: no save data; the skin cannot be kept");
  }
  if (UIManager* manager = UIManager::Instance(); manager && save) manager->OpenRewardReceivedWindow(reward);
  // If the back key began the close while the ad ran, the grant above still happens but the window
  // is not removed a second time.
  if (!closeRequested_ && !IsClosing && !Removed) Close();
}

data::SaveDataManager* KeepSkinWindow::SaveData() const {
  return saveData_ ? saveData_ : flow::GameManager::SaveDataManager();
}

const skins::SkinSystem* KeepSkinWindow::Skins() const { return skins_ ? skins_ : skins::SkinSystem::Instance(); }

}  // namespace game::ui::screens
