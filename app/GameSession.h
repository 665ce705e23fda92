#pragma once
// One run of the game, independent of how it is shown: the World, the frame loop, content, the SDK
// stand-ins and the game's root objects. The headless runner and the window runner both drive it,
// adding their own frame systems (window input, renderer, audio) before the first Tick.
#include <memory>
#include <string>

#include "app/LevelRecorder.h"
#include "app/RunOptions.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/RunSummary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/tween/TweenRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/ContentStore.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiInputRouter.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "game/data/SaveDataManager.h"
#include "game/data/configs/GameConfig.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/data/configs/PlayerToLevelsConfig.h"
#include "game/flow/GameManager.h"
#include "game/flow/SlowMotionConfig.h"
#include "game/combat/SwordConfig.h"
#include "game/skins/SkinsDataConfig.h"
#include "game/skins/TrySkinsConfig.h"
#include "sdk/SdkSettings.h"
#include "sdk/Services.h"

namespace game::flow {
class GameManager;
class IUIStartup;
}  // namespace game::flow
namespace game::ui {
class UIManager;
}

namespace app {

class AdOverlay;
class SliceDemoController;
class UiDemoController;

class GameSession {
 public:
  explicit GameSession(RunOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Reads content and configuration and builds the game's root objects. False with a message naming
  // what was wrong (and where) when the game cannot start; problems it can live with are logged.
  bool Start(const engine::time::IClock& clock, std::string& error);
  // One frame.
  void Tick();

  engine::scene::World& world() { return *world_; }
  engine::loop::FrameLoop& loop() { return *loop_; }
  engine::content::ContentStore& content() { return *content_; }
  sdk::Services& services() { return services_; }
  engine::audio::AudioSystem& audio() { return *audio_; }
  engine::anim::tween::TweenRunner& tweens() { return *tweens_; }
  engine::physics::PhysicsWorld& physics() { return *physics_; }
  // Pointer and keys for this run; the window adds itself as a source, scripts add theirs.
  engine::input::InputSystem& input() { return input_; }
  SliceDemoController* sliceDemo() const;
  UiDemoController* uiDemo() const;
  game::flow::GameManager* gameManager() const;
  const RunOptions& options() const { return options_; }
  RunSummary& summary() { return summary_; }
  // Fills in the times, the start-up stages and the logged errors, and returns the summary.
  RunSummary& FinishSummary();
  const game::data::GameConfig& gameConfig() const { return gameConfig_; }
  bool quitRequested() const;
  // Levels that ended (won or lost) in this run, and whether --levels asks to stop now.
  int finishedLevels() const;
  bool levelLimitReached() const;
  // The bot, with --autoplay; null otherwise.
  autoplay::AutoplayBot* autoplay() const { return autoplay_.get(); }

 private:
  // The canvas, the UI manager and the back key's handler under the game manager's object.
  game::ui::UIManager* BuildUi(engine::scene::GameObject& root);
  // The coin and key counters' values and the start-up spinner, into the game manager's references.
  void BuildHud(game::ui::UIManager* ui, game::flow::GameManager::References& references);
  // The consent gate's environment: this run's platform, network, content and scheduler.
  void ConfigureConsent();

  RunOptions options_;
  RunSummary summary_;
  game::data::GameConfig gameConfig_;
  sdk::SdkSettings sdkSettings_;  // the SDK keys: never logged
  game::data::SaveDataManager saveDataManager_;
  game::flow::SlowMotionConfig slowMotion_;
  game::data::CommonLevelConfig commonLevelConfig_;
  game::data::LevelsOrderConfig levelsOrder_;
  game::combat::SwordConfig swordConfig_;
  game::data::PlayerToLevelsConfig playerToLevels_;
  game::skins::SkinsDataConfig skinsDataConfig_;
  game::skins::TrySkinsConfig trySkinsConfig_;
  sdk::Services services_;
  std::unique_ptr<AdOverlay> adOverlay_;  // the shown ads' panel, in the window only
  std::unique_ptr<engine::scene::World> world_;
  std::unique_ptr<engine::loop::FrameLoop> loop_;
  engine::input::InputSystem input_;
  std::unique_ptr<engine::ui::UiInputRouter> uiRouter_;
  std::unique_ptr<engine::input::ScriptedInputSource> script_;
  std::unique_ptr<autoplay::AutoplayBot> autoplay_;
  engine::scene::Ref<LevelRecorder> levelRecorder_;
  engine::scene::Ref<SliceDemoController> sliceDemo_;
  engine::scene::Ref<UiDemoController> uiDemo_;
  std::unique_ptr<engine::physics::PhysicsWorld> physics_;
  std::unique_ptr<engine::content::ContentStore> content_;
  engine::audio::SoundBank soundBank_;
  std::unique_ptr<engine::audio::AudioSystem> audio_;
  std::unique_ptr<engine::anim::tween::TweenRunner> tweens_;
  std::unique_ptr<engine::anim::AnimatorSystem> animators_;
  engine::scene::Ref<game::flow::GameManager> gameManager_;
  double startedAt_ = 0.0;
};

}  // namespace app
