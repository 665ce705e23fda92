/*
 * Runs the in-game HUD by tying buttons and pick-up notifications to its displays. Awake reads the
 * configuration and resolves the references that the other methods use. Pick-up listeners stay
 * from Start to OnDestroy, while button listeners last only from OnEnable to OnDisable. A
 * collected key shows the key counter and starts a timer, which Update runs down to hide the
 * counter again.
 */
#include "game/ui/screens/GameWindow.h"

#include "engine/core/Log.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/audio/SoundNames.h"
#include "game/flow/GameManager.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/DroppedObject.h"
#include "game/player/Player.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

using engine::core::Log;

namespace {
// The static inside the function is built on first use, so a reporter can be set before any window
// exists. It is shared by all windows and empty until set.
std::function<void(int)>& LevelRestartReporter() {
  static std::function<void(int)> reporter;
  return reporter;
}
}  // namespace

void GameWindow::SetLevelRestartReporter(std::function<void(int levelIndex)> reporter) {
  LevelRestartReporter() = std::move(reporter);
}

void GameWindow::Awake() {
  _gameWindowConfig = LoadConfigRecord<GameWindowConfig>(flow::GameManager::Data().GameWindowConfig, "GameWindow");
  constexpr const char* kWho = "GameWindow";
  ResolveBelow(*this, currentLevelLabel, paths_.currentLevelLabel, kWho, "currentLevelLabel");
  ResolveBelow(*this, levelProgressBar, paths_.levelProgressBar, kWho, "levelProgressBar");
  ResolveBelow(*this, coinDisplay, paths_.coinDisplay, kWho, "coinDisplay");
  ResolveBelow(*this, keyDisplay, paths_.keyDisplay, kWho, "keyDisplay");
  ResolveBelow(*this, restartButton, paths_.restartButton, kWho, "restartButton");
  ResolveBelow(*this, throwKnifeButton, paths_.throwKnifeButton, kWho, "throwKnifeButton");
  ResolveBelow(*this, sliceTutorial, paths_.sliceTutorial, kWho, "sliceTutorial");
  // The counter starts hidden. This has to follow the lookup of keyDisplay, since an empty
  // reference would leave the counter as it is.
  ShowKeyDisplay(false);
  ui::UIWindow::Awake();
}

void GameWindow::Start() {
  // The HUD hears pick-ups from its first frame on, also while it is closed between levels.
  keyCollectedListener_ = pickups::Collectable::OnKeyCollected().Add([this] { OnKeyCollected(); });
  dropCollectedListener_ = pickups::DroppedObject::OnDropCollected().Add([this] { OnDropCollected(); });
}

void GameWindow::OnDestroy() {
  // The notifications outlive any window: a destroyed HUD must not be called again.
  if (keyCollectedListener_ != 0) pickups::Collectable::OnKeyCollected().Remove(keyCollectedListener_);
  if (dropCollectedListener_ != 0) pickups::DroppedObject::OnDropCollected().Remove(dropCollectedListener_);
  // 0 stands for not registered, so a window destroyed before its Start removes nothing.
  keyCollectedListener_ = dropCollectedListener_ = 0;
  ui::UIWindow::OnDestroy();
}

void GameWindow::OnEnable() {
  if (engine::ui::Button* button = throwKnifeButton.Get()) {
    // The id is kept for OnDisable. The lambda holds this window, and without the removal each
    // reopening would add another listener and one click would act several times.
    throwListener_ = button->onClick.AddListener([this] { OnThrowKnifeClicked(); });
  }
  if (engine::ui::Button* button = restartButton.Get()) {
    restartListener_ = button->onClick.AddListener([this] { OnRestartClicked(); });
  }
  // Refreshed on each opening, because the saved level count can have changed while the HUD was
  // closed.
  if (CurrentLevelLabel* label = currentLevelLabel.Get()) label->UpdateLabelInfo();
  if (LevelProgressBar* bar = levelProgressBar.Get()) {
    bar->UpdateLevelLabel();
    bar->UpdateCurrentLevelProgress();
  }
  if (currency::UICoinDisplay* coins = coinDisplay.Get()) {
    // With levelShowCoinDisplay at 3, the coins are hidden for saved counts 0 to 2 and shown from
    // 3 on.
    coins->gameObject().SetActive(_gameWindowConfig.IsCoinDisplayActive(SavedLevelCount()));
  }
  HideSliceTutorialHint();
  ui::UIWindow::OnEnable();
}

void GameWindow::OnDisable() {
  if (engine::ui::Button* button = throwKnifeButton.Get()) button->onClick.RemoveListener(throwListener_);
  if (engine::ui::Button* button = restartButton.Get()) button->onClick.RemoveListener(restartListener_);
  throwListener_ = restartListener_ = engine::ui::ClickEvent::kNoListener;
  // The hint has a canvas of its own: without this it would stay up over the lobby after a level left
  // in the middle of its tutorial.
  HideSliceTutorialHint();
  ui::UIWindow::OnDisable();
}

void GameWindow::Update() {
  // Unscaled time, so the counter also goes away while game time is slowed or halted.
  _timerDisableKeyDisplay.UpdateUnscaled();
  if (_timerDisableKeyDisplay.Elapsed()) {
    // Stopped so that one pick-up leads to one hide and not to a hide on every later frame.
    _timerDisableKeyDisplay.Stop();
    ShowKeyDisplay(false);
  }
  if (LevelProgressBar* bar = levelProgressBar.Get()) bar->UpdateCurrentLevelProgress();
  ui::UIWindow::Update();
}

void GameWindow::ShowKeyDisplay(bool show) {
  if (currency::UIKeyDisplay* keys = keyDisplay.Get()) keys->gameObject().SetActive(show);
}

bool GameWindow::IsKeyDisplayShown() const {
  currency::UIKeyDisplay* keys = keyDisplay.Get();
  // Reads the counter's own switch, not the hierarchy, so it can be true while the window itself
  // is closed.
  return keys && keys->gameObject().activeSelf();
}

void GameWindow::OnKeyCollected() {
  ShowKeyDisplay(true);
  // Each key starts the wait afresh: with a duration of 2 s, keys at 0 s and 1.5 s keep the
  // counter up until 3.5 s.
  _timerDisableKeyDisplay.Start(_gameWindowConfig.DisableKeyDisplayDuration());
}

void GameWindow::OnDropCollected() {
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) {
    audio->PlaySound(audio::SoundNames::drop_collect);
  }
  // Outside the audio check, so the vibration comes even when there is no audio manager.
  flow::GameManager::Vibrate(flow::GameManager::Data().m_vibrationDropCollected);
}

void GameWindow::OnThrowKnifeClicked() {
  flow::GameManager* manager = flow::GameManager::Instance();
  if (player::Player* player = manager ? manager->Player() : nullptr) player->TryThrowKnife();
}

void GameWindow::OnRestartClicked() {
  flow::GameManager* manager = flow::GameManager::Instance();
  if (!manager) return;
  // Reported before the restart, so the saved index is read while it still belongs to the level
  // being left. An empty reporter tests false and is skipped.
  if (const auto& report = LevelRestartReporter()) report(SavedLevelIndex());
  manager->RestartLevel();
}

tutorial::SliceTutorial* GameWindow::SliceTutorialHint() {
  // Looked up when needed and then kept. While none is found, each call tries again, so a hint
  // that appears later is still picked up.
  if (!sliceTutorial) sliceTutorial = tutorial::SliceTutorial::Current();
  return sliceTutorial.Get();
}

void GameWindow::HideSliceTutorialHint() {
  if (tutorial::SliceTutorial* hint = SliceTutorialHint()) hint->Hide();
}

void GameWindow::SliceTutorialTriggerEnterListener(const tutorial::SliceTutorialViewData& sliceTutorialViewData) {
  if (tutorial::SliceTutorial* hint = SliceTutorialHint()) {
    hint->Show(sliceTutorialViewData);
  } else {
    Log::Warning("GameWindow: SliceTutorialTriggerEnterListener: no slice tutorial hint; the tutorial runs "
                 "without it");
  }
}

void GameWindow::SliceTutorialTriggerExitListener() { HideSliceTutorialHint(); }

}  // namespace game::ui::screens
