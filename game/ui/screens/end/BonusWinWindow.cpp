/*
 * Runs the payout screen of a bonus level. Update moves _t between 0 and 1, turns the needle to
 * match and shows the amount GetBonusCoins gives for that position. Two guards, reset in OnEnable,
 * govern the rest: payGuard_ goes to whichever pays first, a watched ad or No Thanks, and
 * leaveGuard_ to Continue, which queues the event and closes the screen. Asking for the ad freezes
 * _t, so OnRVClosed pays for the position where the needle stopped.
 */
#include "game/ui/screens/end/BonusWinWindow.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/currency/UINumberTextAnimator.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens::end {

namespace {
constexpr const char* kBonusWho = "BonusWinWindow";
}

void BonusWinWindow::Awake() {
  ui::UIWindow::Awake();
  ResolveBelow(*this, _multiplyButton, paths_.multiplyButton, kBonusWho, "multiplyButton");
  ResolveBelow(*this, noThanksButton, paths_.noThanksButton, kBonusWho, "noThanksButton");
  ResolveBelow(*this, noThanksLabel, paths_.noThanksLabel, kBonusWho, "noThanksLabel");
  ResolveBelow(*this, bonusCoinsLabel, paths_.bonusCoinsLabel, kBonusWho, "bonusCoinsLabel");
  ResolveBelow(*this, barometerRoot, paths_.barometerRoot, kBonusWho, "barometerRoot");
  if (ads::GameRewardedAdButton* multiply = _multiplyButton.Get()) {
    multiply->Create([this] { OnRVClicked(); }, [this](bool watched) { OnRVClosed(watched); });
  }
  if (engine::ui::Button* button = noThanksButton.Get()) {
    noThanksListener_ = button->onClick.AddListener([this] { OnClickedContinue(); });
  }
}

void BonusWinWindow::OnEnable() {
  ui::UIWindow::OnEnable();
  // The guards and the timer are cleared together, so a reopened window can pay and leave again
  // and an old delay cannot close it.
  payGuard_.Reset();
  leaveGuard_.Reset();
  _continueTimer.Stop();
  SetButtonsInteractable(true);
  _collectedCoins = LevelCoins();
  if (ads::GameRewardedAdButton* multiply = _multiplyButton.Get()) {
    multiply->gameObject().SetActive(true);
    multiply->SetInteractable(true);
  }
  _t = 0.0f;
  // Starting at 0 and heading left, the first Update hits the lower clamp and turns the swing to
  // the right.
  _tDirRight = false;
  _barometerEnabled = true;
  _hasReceivedReward = false;
  SetNoThanksText(kNoThanksText);
  if (engine::ui::Button* button = noThanksButton.Get()) button->gameObject().SetActive(true);
}

void BonusWinWindow::OnDisable() {
  SetButtonsInteractable(false);
  ui::UIWindow::OnDisable();
}

bool BonusWinWindow::HandleBack() {
  OnClickedContinue();
  return true;
}

void BonusWinWindow::Update() {
  ui::UIWindow::Update();
  const float dt = engine::time::Time::unscaledDeltaTime();
  _continueTimer.UpdateUnscaled();
  if (_continueTimer.Elapsed()) Continue();
  if (_barometerEnabled) {
    // barometerSpeed is sweeps per second: at 0.8 one end to the other takes 1.25 seconds.
    // Overshoot is clamped at the ends, not carried into the way back.
    _t += (_tDirRight ? 1.0f : -1.0f) * dt * barometerSpeed;
    if (_t >= 1.0f) {
      _t = 1.0f;
      _tDirRight = false;
    } else if (_t <= 0.0f) {
      _t = 0.0f;
      _tDirRight = true;
    }
  }
  if (engine::ui::RectTransform* needle = barometerRoot.Get()) {
    const glm::vec3 viewAxis(0.0f, 0.0f, 1.0f);
    const glm::quat left = glm::angleAxis(glm::radians(-barometerMaxAngle), viewAxis);
    const glm::quat right = glm::angleAxis(glm::radians(barometerMaxAngle), viewAxis);
    // With a maximum of 70 degrees, _t of 0, 0.25 and 0.5 give -70, -35 and 0 degrees. slerp takes
    // the shorter way round, so a maximum above 90 would swing the needle through the opposite
    // side.
    needle->transform().SetLocalRotation(glm::slerp(left, right, _t));
  }
  if (engine::ui::Text* label = bonusCoinsLabel.Get()) label->text = std::to_string(GetBonusCoins());
}

// A triangle over _t, equal on both sides of the centre. With a range of 1 to 3, _t = 0 gives 1,
// 0.25 gives 1 + 2 * 0.5 = 2, and 0.5 gives 3.
float BonusWinWindow::GetCoinMultiplier() const {
  return coinMultiplierMin + (coinMultiplierMax - coinMultiplierMin) * (1.0f - std::abs(2.0f * _t - 1.0f));
}

// The multiplied part comes on top of the level's coins: 40 coins at multiplier 2 give 40 + 80 =
// 120. Halves round to the even number, so 5 coins at 2.5 add 12, not 13, for a total of 17.
int BonusWinWindow::GetBonusCoins() const {
  const double extra = currency::UINumberTextAnimator::RoundHalfToEven(static_cast<double>(GetCoinMultiplier()) *
                                                                       static_cast<double>(_collectedCoins));
  return _collectedCoins + static_cast<int>(extra);
}

void BonusWinWindow::SetButtonsInteractable(bool interactable) {
  if (ads::GameRewardedAdButton* multiply = _multiplyButton.Get()) multiply->SetInteractable(interactable);
  if (engine::ui::Button* button = noThanksButton.Get()) button->interactable = interactable;
}

void BonusWinWindow::SetNoThanksText(const char* text) {
  if (engine::ui::Text* label = noThanksLabel.Get()) label->text = text;
}

void BonusWinWindow::OnRVClicked() {
  SetButtonsInteractable(false);
  // The needle stays where the ad was asked for, also when the ad is not watched.
  _barometerEnabled = false;
}

void BonusWinWindow::OnRVClosed(bool watched) {
  SetNoThanksText(kContinueText);
  // The order of the tests matters: an unwatched ad stops at the first one and leaves payGuard_
  // untaken, so No Thanks can still pay the plain coins.
  if (!watched || !payGuard_.Take()) {
    // Nothing earned (or the coins of this opening are already paid): choose again.
    if (!leaveGuard_.Spent() && _continueTimer.State() == core::TimerState::Disabled) SetButtonsInteractable(true);
    return;
  }
  // From here OnClickedContinue skips both the payment and the delay.
  _hasReceivedReward = true;
  PayCoinsAndSave(GetBonusCoins());
  if (ads::GameRewardedAdButton* multiply = _multiplyButton.Get()) multiply->SetInteractable(false);
  if (engine::ui::Button* button = noThanksButton.Get()) button->interactable = true;
}

// Handles the button and the back key alike. After a paid ad it leaves at once; otherwise it pays
// the plain coins if nothing has been paid and starts the delay, after which Update calls
// Continue. A running timer turns further calls away, so they cannot restart the delay.
void BonusWinWindow::OnClickedContinue() {
  if (leaveGuard_.Spent()) return;
  if (_hasReceivedReward) {
    Continue();
    return;
  }
  if (_continueTimer.State() != core::TimerState::Disabled) return;
  SetButtonsInteractable(false);
  if (payGuard_.Take()) PayCoinsAndSave(_collectedCoins);
  _continueTimer.Start(delayContinue);
  if (engine::ui::Button* button = noThanksButton.Get()) button->gameObject().SetActive(false);
}

void BonusWinWindow::Continue() {
  _continueTimer.Stop();
  // Both the elapsed delay and a direct tap lead here; the guard lets one continue event out per
  // opening.
  if (!leaveGuard_.Take()) return;
  core::EventManager::Queue(std::make_shared<core::WinScreenContinueEvent>());
  CloseEndScreen(*this);
}

}  // namespace game::ui::screens::end
