#pragma once
// After a won try-skin level: offers to keep the skin the level lent for a rewarded ad. A watched ad
// unlocks and equips the skin (its unlock source is the ad button's placement), opens the
// reward-received window with it and closes; the close button and the back key decline. Every close
// acts once and the skin is granted at most once.
//
//   { "type": "KeepSkinWindow", "m_rvButton": "Panel/KeepButton", "m_buttonClose": "Panel/CloseButton",
//     "headerText": "Panel/Header", "buttonText": "Panel/KeepButton/Label", "m_skinIcon": "Panel/Skin/Icon",
//     "m_skinName": "Panel/Skin/Name", "keepText": "KEEP SKIN!", "keepButtonText": "KEEP" }
//
// Paths below the window's object; the skin's icon and name may be left out.
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/data/Reward.h"
#include "game/data/SaveDataManager.h"
#include "game/ui/UIScreenSeams.h"
#include "game/ui/UIWindow.h"

namespace game::skins {
class SkinSystem;
}

namespace game::ui::screens {

class KeepSkinWindow : public ui::UIWindow, public ui::IKeepSkinWindow {
 public:
  engine::scene::Ref<ads::GameRewardedAdButton> m_rvButton;
  engine::scene::Ref<engine::ui::Button> m_buttonClose;
  engine::scene::Ref<engine::ui::Text> headerText;
  engine::scene::Ref<engine::ui::Text> buttonText;
  engine::scene::Ref<engine::ui::Image> m_skinIcon;
  engine::scene::Ref<engine::ui::Text> m_skinName;
  std::string keepText = "KEEP SKIN!";
  std::string keepButtonText = "KEEP";

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("m_rvButton", paths_.rvButton);
    v("m_buttonClose", paths_.buttonClose);
    v("headerText", paths_.headerText);
    v("buttonText", paths_.buttonText);
    v("m_skinIcon", paths_.skinIcon);
    v("m_skinName", paths_.skinName);
    v("keepText", keepText);
    v("keepButtonText", keepButtonText);
  }

  // The save data and skin catalogue it uses; null reads the running game's.
  void SetGameData(data::SaveDataManager* saveData, const skins::SkinSystem* skins) {
    saveData_ = saveData;
    skins_ = skins;
  }

  // IKeepSkinWindow: the skin to keep (a Skin reward).
  void Enable(const data::Reward& reward) override;
  const std::optional<data::Reward>& PendingReward() const { return m_reward; }

  void OnClickedClose();
  void OnRVClosed(bool watched);

  bool HandleBack() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Paths {
    std::string rvButton, buttonClose, headerText, buttonText, skinIcon, skinName;
  };
  void SetButtonsInteractable(bool interactable);
  void Close();
  data::SaveDataManager* SaveData() const;
  const skins::SkinSystem* Skins() const;

  Paths paths_;
  data::SaveDataManager* saveData_ = nullptr;
  const skins::SkinSystem* skins_ = nullptr;
  std::optional<data::Reward> m_reward;
  bool closeRequested_ = false;
  engine::ui::ClickEvent::ListenerId closeListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens
