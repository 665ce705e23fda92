#pragma once
// Hit combos: several enemies killed in quick succession. The manager remembers the real time of
// every enemy death (Enemy::OnEnemyDied) and, every frame while a level exists, checks the combos of
// GameConfig::m_combos from the last to the first; the first whose killCount kills all lie less than
// its maxTime real seconds back wins. A combo fires once when it is first reached: it holds the game
// in the default slow motion for its slowMotionDuration real seconds and queues its feedback element
// (prefabToSpawn). It fires anew only after a frame in which no combo matched and no combo slow motion
// ran, or when a combo of another kill count matches. Feedback elements are shown in the order their
// combos fired, at least m_comboPrefabSpawnDelay / 2 real seconds apart.
//
// A plain object, made and owned by the game manager, which calls TryUpdate first thing every frame.
// Kill times are kept across levels; only those that can still count are kept (none older than the
// longest maxTime, no more than the largest killCount).
//
// The feedback element goes to the UI through a spawner that the game manager sets
// (SetFeedbackSpawner); without one it is logged and dropped.
#include <deque>
#include <functional>
#include <queue>
#include <string>

#include "game/combat/CombatEvent.h"
#include "game/core/Timer.h"
#include "game/data/configs/GameConfig.h"

namespace game::enemies {
class Enemy;
}

namespace game::flow {

class HitComboManager {
 public:
  // The UI layer of combo feedback elements.
  static constexpr int ComboHitFeedback = 1;

  // Shows one feedback element (a template address) on the UI, for good, leaving the elements below
  // it interactable.
  using FeedbackSpawner = std::function<void(const std::string& prefabToSpawn, int layer)>;

  // `config` gives the combos and the feedback spacing and must outlive the manager.
  explicit HitComboManager(const data::GameConfig& config);
  ~HitComboManager();
  HitComboManager(const HitComboManager&) = delete;
  HitComboManager& operator=(const HitComboManager&) = delete;

  void SetFeedbackSpawner(FeedbackSpawner spawner) { feedbackSpawner_ = std::move(spawner); }

  // Raised each time a combo fires (see above), with its killCount.
  static combat::CombatEvent<int>& OnAnyComboReached();

  // A level exists.
  bool CanBeUpdated() const;
  // Records the death at the current unscaled time.
  void OnEnemyDied(enemies::Enemy& enemy);
  // Kills recorded less than `maxTime` unscaled seconds ago.
  int GetLastEnemiesKillCount(float maxTime) const;
  // The frame's step: the combo check, the slow motion it asks for, the timers.
  void TryUpdate();

  int ComboKillCount() const { return _comboKillCount; }
  size_t RecordedKillCount() const { return _enemyKillTimes.size(); }
  size_t PendingFeedbackCount() const { return _comboHitFeedbackQueue.size(); }
  const core::Timer& SlowMotionTimer() const { return _slowMotionTimer; }

 private:
  bool CheckIsSlowMotionEnabledByCombo();
  void ShowFeedback(const std::string& prefabToSpawn);
  // Drops kill times that no combo can count any more.
  void ForgetOldKills(double now);

  const data::GameConfig& config_;
  core::Timer _slowMotionTimer;
  core::Timer _hitFeedbackTimer;
  std::queue<int> _comboHitFeedbackQueue;
  std::deque<double> _enemyKillTimes;  // unscaled seconds, oldest first
  int _comboKillCount = -1;
  FeedbackSpawner feedbackSpawner_;
  int enemyDiedListener_ = 0;
};

}  // namespace game::flow
