#pragma once
// The win window after a bonus level. A needle swings across a dial; the multiplier under it is
// smallest at both ends of the swing and largest at its centre. A rewarded ad stops the needle and,
// when watched, pays the level's coins plus the level's coins times that multiplier. "No Thanks"
// pays the level's coins alone and leaves after a short pause; after an ad it reads "Continue" and
// leaves at once. Each opening pays once.
//
//   { "type": "BonusWinWindow", "multiplyButton": "Multiply", "noThanksButton": "NoThanks",
//     "noThanksLabel": "NoThanks/Label", "bonusCoinsLabel": "Multiply/Amount", "barometerRoot": "Dial/Needle",
//     "barometerSpeed": 0.8, "barometerMaxAngle": 70, "delayContinue": 1.0,
//     "coinMultiplierMin": 1, "coinMultiplierMax": 4 }
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/core/Timer.h"
#include "game/ui/UIWindow.h"
#include "game/ui/screens/end/EndScreenSupport.h"

namespace game::ui::screens::end {

class BonusWinWindow : public ui::UIWindow, public EndScreenServices {
 public:
  static constexpr const char* kNoThanksText = "No Thanks";
  static constexpr const char* kContinueText = "Continue";

  engine::scene::Ref<ads::GameRewardedAdButton> _multiplyButton;
  engine::scene::Ref<engine::ui::Button> noThanksButton;
  engine::scene::Ref<engine::ui::Text> noThanksLabel;
  engine::scene::Ref<engine::ui::Text> bonusCoinsLabel;
  engine::scene::Ref<engine::ui::RectTransform> barometerRoot;
  float barometerSpeed = 0.8f;
  float barometerMaxAngle = 70.0f;
  float delayContinue = 1.0f;
  float coinMultiplierMin = 1.0f;
  float coinMultiplierMax = 3.0f;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("multiplyButton", paths_.multiplyButton);
    v("noThanksButton", paths_.noThanksButton);
    v("noThanksLabel", paths_.noThanksLabel);
    v("bonusCoinsLabel", paths_.bonusCoinsLabel);
    v("barometerRoot", paths_.barometerRoot);
    v("barometerSpeed", barometerSpeed);
    v("barometerMaxAngle", barometerMaxAngle);
    v("delayContinue", delayContinue);
    v("coinMultiplierMin", coinMultiplierMin);
    v("coinMultiplierMax", coinMultiplierMax);
  }

  float GetCoinMultiplier() const;
  int GetBonusCoins() const;
  void OnRVClicked();
  void OnRVClosed(bool watched);
  void OnClickedContinue();
  void SetButtonsInteractable(bool interactable);

  // The needle's position 0..1 (tests place it).
  float NeedlePosition() const { return _t; }
  void SetNeedlePosition(float t) { _t = t; }
  bool NeedleMoving() const { return _barometerEnabled; }
  bool HasReceivedReward() const { return _hasReceivedReward; }
  int CollectedCoins() const { return _collectedCoins; }
  bool Leaving() const { return leaveGuard_.Spent(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool HandleBack() override;

 private:
  struct Paths {
    std::string multiplyButton, noThanksButton, noThanksLabel, bonusCoinsLabel, barometerRoot;
  };
  void Continue();
  void SetNoThanksText(const char* text);

  Paths paths_;
  float _t = 0.0f;
  bool _tDirRight = false;
  bool _barometerEnabled = false;
  bool _hasReceivedReward = false;
  int32_t _collectedCoins = 0;
  core::Timer _continueTimer;
  OnceGuard payGuard_;    // the coins of this opening
  OnceGuard leaveGuard_;  // the continue event of this opening
  engine::ui::ClickEvent::ListenerId noThanksListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens::end
