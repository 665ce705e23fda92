#pragma once
// Over the lobby of a level that offers weapons: one tile per offered weapon, highlighted one after
// another while the window waits (every `cooldown` seconds), an ad button that rolls a random weapon
// for the level and a close button that declines. The roll runs 18 to 22 steps of a tenth of a second
// over the tiles, never stops on a sword (one more step then), blinks the chosen tile, and after a
// second stores its weapon as the equipped one, saves and goes.
//
// Once the ad was watched the window ignores the close button, the back key and further ads; every
// close request acts once (two taps in a frame, a tap while it closes, the back key with a tap).
//
//   { "type": "WeaponSelectionWindow", "m_elementPrefab": "WeaponOptionTile", "m_elementsParent": "Panel/Tiles",
//     "m_rvUnlockRandom": "Panel/RollButton", "m_buttonClose": "Panel/CloseButton", "cooldown": 0.75 }
//
// The tile template by content address; the rest are paths below the window's object.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/data/SaveDataManager.h"
#include "game/data/configs/GameConfig.h"
#include "game/flow/WeaponOption.h"
#include "game/ui/UIWindow.h"
#include "game/ui/screens/UIWeaponOption.h"

namespace game::ui::screens {

class WeaponSelectionWindow : public ui::UIWindow {
 public:
  static constexpr int kMinRollSteps = 18;
  static constexpr int kMaxRollSteps = 22;
  static constexpr float kRollStepSeconds = 0.1f;
  static constexpr int kBlinks = 9;
  static constexpr float kRollEndSeconds = 1.0f;
  static constexpr const char* kTickSound = "weapon_selection_tick";
  static constexpr const char* kEndSound = "weapon_selection_end";

  std::string m_elementPrefab;
  engine::scene::Ref<engine::ui::RectTransform> m_elementsParent;
  engine::scene::Ref<ads::GameRewardedAdButton> m_rvUnlockRandom;
  engine::scene::Ref<engine::ui::Button> m_buttonClose;
  float cooldown = 0.75f;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("m_elementPrefab", m_elementPrefab);
    v("m_elementsParent", paths_.elementsParent);
    v("m_rvUnlockRandom", paths_.rvUnlockRandom);
    v("m_buttonClose", paths_.buttonClose);
    v("cooldown", cooldown);
  }

  // The tuning and save data it uses; null reads the game manager's.
  void SetGameData(const data::GameConfig* config, data::SaveDataManager* saveData) {
    config_ = config;
    saveData_ = saveData;
  }
  // How many steps the roll takes; by default a draw from the game's random source in 18..22.
  void SetRollSteps(std::function<int()> rollSteps) { rollSteps_ = std::move(rollSteps); }

  // The close button and the back key: ignored once the ad was watched or a close is under way.
  void OnClickedClose();
  // The ad closed; a watched one starts the roll in the next frame (once).
  void OnRVClosed(bool watched);

  const std::vector<flow::WeaponOption>& WeaponOptions() const { return m_weaponOptions; }
  const std::vector<engine::scene::Ref<UIWeaponOption>>& Elements() const { return m_elements; }
  bool ReceivedReward() const { return m_receivedReward; }
  bool PreviewHighlight() const { return m_previewHighlight; }
  bool Rolling() const { return rolling_; }
  // The highlighted tile, -1 when none is.
  int HighlightedIndex() const;

  bool HandleBack() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Paths {
    std::string elementsParent, rvUnlockRandom, buttonClose;
  };
  void SetButtonsInteractable(bool interactable);
  void BuildTiles();
  void ClearTiles();
  void StopPreview();
  void PreviewStep();
  void HighlightOnly(int index);
  void PlaySound(const char* sound) const;
  void Finish(int chosen);
  void RemoveSelf();
  bool IsSword(int index) const;
  engine::task::Task<void> Roll();
  const data::GameConfig& Config() const;
  data::SaveDataManager* SaveData() const;

  Paths paths_;
  const data::GameConfig* config_ = nullptr;
  data::SaveDataManager* saveData_ = nullptr;
  std::function<int()> rollSteps_;
  std::vector<flow::WeaponOption> m_weaponOptions;
  std::vector<engine::scene::Ref<UIWeaponOption>> m_elements;
  bool m_receivedReward = false;
  bool m_pendingCoroutine = false;
  bool m_previewHighlight = false;
  float m_time = 0.0f;
  int m_highlightIndex = 0;
  bool rolling_ = false;
  bool closeRequested_ = false;
  engine::ui::ClickEvent::ListenerId closeListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens
