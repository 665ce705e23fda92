#pragma once
// The state machine of one level, on the root of the level object. It waits for the user to start,
// runs while the player rides, detects the win (end of the path reached, or every boss gone) and the
// loss (the player died), waits a real-time delay, and then posts LevelCompletedEvent or
// LevelFailedEvent once. It keeps the level's coin and key tallies, stops slow motion where it must
// not happen, and offers the camera the closest target ahead.
//
// A level with an Enemy of type Boss on an active object under it is a boss level: it is also won in
// the first frame in which no such enemy is left (a killed boss goes with its object at the end of
// the frame), and its win waits the boss-level delay, however it was won.
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/spline/BezierSpline.h"
#include "game/core/ScenePrefabBase.h"
#include "game/core/Timer.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/flow/CameraTarget.h"
#include "game/flow/ILevelPlayer.h"
#include "game/flow/LevelState.h"
#include "game/flow/NoSlowMotionZone.h"
#include "game/flow/WeaponOption.h"

namespace game::flow {

class LevelManager : public core::ScenePrefabBase {
 public:
  // The current level; null when there is none (cleared when the level object goes).
  static LevelManager* Instance() { return s_instance; }
  // Raised when the level passes from WaitingToStart to UserInput. Returns an id for removal.
  static int AddGameplayStartListener(std::function<void()> listener);
  static void RemoveGameplayStartListener(int id);

  // Authored on the level object: the path, as Bezier nodes, and the weapons offered before the level
  // (none: the level is played with the sword).
  engine::spline::BezierSpline::Definition m_path;
  std::vector<WeaponOption> m_weaponOptions;
  template <class V>
  void Reflect(V& v) {
    core::ScenePrefabBase::Reflect(v);
    v("m_path", m_path);
    v("m_weaponOptions", m_weaponOptions);
  }

  const engine::spline::BezierSpline& Spline() const { return spline_; }
  LevelState State() const { return state_; }
  bool IsGameplay() const { return state_ == LevelState::UserInput; }
  bool IsBonusLevel() const;
  bool IsPlayerInNoSlowMotionZone() const;
  bool HasBoss() const { return _hasBoss; }

  int CollectedCoins = 0;
  int CollectedKeys = 0;
  int CoinsAddedDuringLevel = 0;
  bool WasSlicedTrySwordTrigger = false;
  int TrySkinIndex = -1;

  // The player riding this level, set when it is made; null before.
  void SetPlayer(ILevelPlayer* player) { player_ = player; }
  ILevelPlayer* GetPlayer() const { return player_; }
  // Where the delays come from (shared by every level); defaults when not set.
  void SetCommonLevelConfig(const data::CommonLevelConfig* config) { commonConfig_ = config; }

  void StartGameplay();
  void SkipLevel();
  void ForceCompleteLevelWin() { ChangeState(LevelState::Win); }
  void Lose();
  void AddCoinsDuringLevel(int coins, float delay);
  // The enabled camera target under the level nearest to `position` that lies ahead along
  // `fallbackDir` and within its range; null when there is none.
  CameraTarget* GetClosestCameraTarget(const glm::vec3& position, const glm::vec3& fallbackDir) const;
  void ChangeState(LevelState newState);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void ResetForTests();

 private:
  void PlaySound(const char* name) const;
  int SavedLevelIndex() const;

  static LevelManager* s_instance;
  engine::spline::BezierSpline spline_;
  std::vector<engine::scene::Ref<NoSlowMotionZone>> noSlowMotionZones_;
  const data::CommonLevelConfig* commonConfig_ = nullptr;
  ILevelPlayer* player_ = nullptr;
  core::Timer _stateTimer;
  LevelState state_ = LevelState::Invalid;
  bool _hasBoss = false;
  bool _skipLevelPending = false;
};

}  // namespace game::flow
