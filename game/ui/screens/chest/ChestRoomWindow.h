#pragma once
// The chest room: after a win with enough keys the user opens locked chests, one key each. Every
// visit deals the chests again: one random chest hides a sword skin still to be won (when there is
// one), the others hide distinct coin amounts from the configuration's m_chestRewardCoinValues. With
// the keys spent, a rewarded ad gives a new set of m_numKeysForChestRoom keys, and the close button
// fades in after m_timeCloseAppears seconds over m_closeLerpTime seconds (real time) and only then
// takes taps. Leaving (close button or back key) removes the room through the UI manager.
//
//   { "type": "ChestRoomWindow", "m_chestElements": ["Chests/Chest0", ...], "m_keys": ["Keys/Key0", ...],
//     "m_buttonClose": "Close", "m_buttonCloseGraphics": ["Close", "Close/Label"],
//     "m_rvButtonGetKeys": "GetKeys", "m_imgTopPrice": "Prize/Trail", "m_imgTopPriceSword": "Prize/Sword",
//     "m_objTopPrice": "Prize", "m_objAllSkinsUnlocked": "AllSkins" }   (paths below the window)
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/core/Timer.h"
#include "game/data/SaveDataManager.h"
#include "game/data/configs/GameConfig.h"
#include "game/ui/UIWindow.h"
#include "game/ui/screens/chest/UIChestElement.h"

namespace game::ui::screens {

class ChestRoomWindow : public ui::UIWindow {
 public:
  static constexpr const char* kUnlockSource = "chest_room";

  std::vector<engine::scene::Ref<UIChestElement>> m_chestElements;
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_keys;
  engine::scene::Ref<engine::ui::Button> m_buttonClose;
  std::vector<engine::scene::Ref<engine::ui::Graphic>> m_buttonCloseGraphics;
  engine::scene::Ref<ads::GameRewardedAdButton> m_rvButtonGetKeys;
  engine::scene::Ref<engine::ui::Image> m_imgTopPrice;
  engine::scene::Ref<engine::ui::Image> m_imgTopPriceSword;
  engine::scene::Ref<engine::scene::GameObject> m_objTopPrice;
  engine::scene::Ref<engine::scene::GameObject> m_objAllSkinsUnlocked;
  float m_timeCloseAppears = 5.0f;
  float m_closeLerpTime = 1.0f;

  // The tuning and save data the room reads; null reads the game manager's.
  void SetGameData(const data::GameConfig* config, data::SaveDataManager* saveData) {
    config_ = config;
    saveData_ = saveData;
  }

  const std::vector<int32_t>& OpenedChestIndices() const { return m_openedChestIndices; }
  const core::Timer& CloseAppearTimer() const { return m_closeAppearTimer; }
  bool CloseTimerIsLerping() const { return m_closeTimerIsLerping; }
  bool IsLeaving() const { return leaving_; }

  // Only remembered: the chests and buttons keep their own state while something covers the room.
  void SetInteractable(bool interactable) override { Interactable = interactable; }
  bool IsAbleToOpen() const;
  void OnClickedOpen(UIChestElement& chest);
  void OnClickedClose();
  void OnRVClosed(bool watched);
  bool HandleBack() override;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("m_chestElements", paths_.chests);
    v("m_keys", paths_.keys);
    v("m_buttonClose", paths_.close);
    v("m_buttonCloseGraphics", paths_.closeGraphics);
    v("m_rvButtonGetKeys", paths_.getKeys);
    v("m_imgTopPrice", paths_.topPrice);
    v("m_imgTopPriceSword", paths_.topPriceSword);
    v("m_objTopPrice", paths_.topPriceObject);
    v("m_objAllSkinsUnlocked", paths_.allSkinsUnlocked);
    v("m_timeCloseAppears", m_timeCloseAppears);
    v("m_closeLerpTime", m_closeLerpTime);
  }

 private:
  struct Paths {
    std::vector<std::string> chests, keys, closeGraphics;
    std::string close, getKeys, topPrice, topPriceSword, topPriceObject, allSkinsUnlocked;
  };

  void DealChests();
  void ResetCloseButton();
  void RefreshKeys();
  void SetCloseAlpha(float alpha);
  int64_t Keys() const;
  const data::GameConfig& Config() const;
  data::SaveDataManager* SaveData() const;
  bool AllChestsOpened() const;

  Paths paths_;
  const data::GameConfig* config_ = nullptr;
  data::SaveDataManager* saveData_ = nullptr;
  std::vector<int32_t> m_openedChestIndices;
  core::Timer m_closeAppearTimer;
  bool m_closeTimerIsLerping = false;
  bool leaving_ = false;
  engine::ui::ClickEvent::ListenerId closeListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens
