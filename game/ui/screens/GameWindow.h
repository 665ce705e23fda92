#pragma once
// The in-game HUD, open while a level is played: level number, the path progress bar, the coins, a
// key counter that pops up when a key is picked up (and hides disableKeyDisplayDuration seconds
// after the last one), the restart button, the throwing-knife button and the slice tutorial's hint.
// The hint belongs to the HUD: it is hidden whenever the HUD opens or closes, and the slice tutorial's
// enter and exit calls show and hide it.
// A coin dropped by an enemy that reaches the player sounds "drop_collect" with a short vibration.
//
//   { "type": "GameWindow", "currentLevelLabel": "Top/LevelLabel", "levelProgressBar": "Top/Progress",
//     "coinDisplay": "Top/Coins", "keyDisplay": "Top/Keys", "restartButton": "Top/Restart",
//     "throwKnifeButton": "ThrowArea", "sliceTutorial": "" }
//
// Paths below the window's object. sliceTutorial names a SliceTutorial below the window; left out (as
// shipped), the HUD uses the game's one hint on its own canvas (SliceTutorial::Current()).
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/Timer.h"
#include "game/tutorial/SliceTutorial.h"
#include "game/ui/UIScreenSeams.h"
#include "game/ui/UIWindow.h"
#include "game/ui/currency/UICoinDisplay.h"
#include "game/ui/currency/UIKeyDisplay.h"
#include "game/ui/screens/CurrentLevelLabel.h"
#include "game/ui/screens/GameWindowConfig.h"
#include "game/ui/screens/LevelProgressBar.h"

namespace game::ui::screens {

class GameWindow : public ui::UIWindow, public ui::IGameWindow {
 public:
  engine::scene::Ref<CurrentLevelLabel> currentLevelLabel;
  engine::scene::Ref<LevelProgressBar> levelProgressBar;
  engine::scene::Ref<currency::UICoinDisplay> coinDisplay;
  engine::scene::Ref<currency::UIKeyDisplay> keyDisplay;
  engine::scene::Ref<engine::ui::Button> restartButton;
  engine::scene::Ref<engine::ui::Button> throwKnifeButton;
  engine::scene::Ref<tutorial::SliceTutorial> sliceTutorial;

  // Reports a level left by the restart button (its saved index); none: nothing is reported.
  static void SetLevelRestartReporter(std::function<void(int levelIndex)> reporter);

  const GameWindowConfig& gameWindowConfig() const { return _gameWindowConfig; }
  // Replaces the record read from the game configuration (before the window opens).
  void SetGameWindowConfig(const GameWindowConfig& config) { _gameWindowConfig = config; }
  bool IsKeyDisplayShown() const;
  // The slice tutorial's hint this HUD shows and hides; null when the game has none.
  tutorial::SliceTutorial* SliceTutorialHint();

  // IGameWindow.
  void SliceTutorialTriggerEnterListener(const tutorial::SliceTutorialViewData& sliceTutorialViewData) override;
  void SliceTutorialTriggerExitListener() override;

  // What the HUD answers.
  void OnKeyCollected();
  void OnDropCollected();
  void OnRestartClicked();
  void OnThrowKnifeClicked();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("currentLevelLabel", paths_.currentLevelLabel);
    v("levelProgressBar", paths_.levelProgressBar);
    v("coinDisplay", paths_.coinDisplay);
    v("keyDisplay", paths_.keyDisplay);
    v("restartButton", paths_.restartButton);
    v("throwKnifeButton", paths_.throwKnifeButton);
    v("sliceTutorial", paths_.sliceTutorial);
  }

 private:
  struct Paths {
    std::string currentLevelLabel, levelProgressBar, coinDisplay, keyDisplay, restartButton, throwKnifeButton;
    std::string sliceTutorial;
  };
  void ShowKeyDisplay(bool show);
  void HideSliceTutorialHint();

  Paths paths_;
  GameWindowConfig _gameWindowConfig;
  core::Timer _timerDisableKeyDisplay;
  engine::ui::ClickEvent::ListenerId restartListener_ = engine::ui::ClickEvent::kNoListener;
  engine::ui::ClickEvent::ListenerId throwListener_ = engine::ui::ClickEvent::kNoListener;
  int keyCollectedListener_ = 0;
  int dropCollectedListener_ = 0;
};

}  // namespace game::ui::screens
