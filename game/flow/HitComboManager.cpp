#include "game/flow/HitComboManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/enemies/Enemy.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"

namespace game::flow {

using engine::core::Log;
using engine::time::Time;
using game::core::TimerState;

combat::CombatEvent<int>& HitComboManager::OnAnyComboReached() {
  static combat::CombatEvent<int> event;
  return event;
}

HitComboManager::HitComboManager(const data::GameConfig& config) : config_(config) {
  enemyDiedListener_ = enemies::Enemy::OnEnemyDied().Add([this](enemies::Enemy& enemy) { OnEnemyDied(enemy); });
}

HitComboManager::~HitComboManager() {
  // The event outlives every manager; a manager that goes must not be called any more.
  enemies::Enemy::OnEnemyDied().Remove(enemyDiedListener_);
}

bool HitComboManager::CanBeUpdated() const { return LevelManager::Instance() != nullptr; }

void HitComboManager::OnEnemyDied(enemies::Enemy& /*enemy*/) {
  const double now = Time::unscaledTime();
  _enemyKillTimes.push_back(now);
  ForgetOldKills(now);
}

void HitComboManager::ForgetOldKills(double now) {
  // A kill counts for a combo while it is younger than the combo's maxTime, and a combo needs no more
  // than its killCount kills: older kills, and kills beyond the largest count, change no result.
  double longest = 0.0;
  size_t most = 1;
  for (const data::ComboData& combo : config_.m_combos) {
    longest = std::max(longest, static_cast<double>(combo.maxTime));
    most = std::max(most, static_cast<size_t>(std::max(combo.killCount, 0)));
  }
  while (!_enemyKillTimes.empty() && now - _enemyKillTimes.front() >= longest) _enemyKillTimes.pop_front();
  while (_enemyKillTimes.size() > most) _enemyKillTimes.pop_front();
}

int HitComboManager::GetLastEnemiesKillCount(float maxTime) const {
  const double now = Time::unscaledTime();
  int count = 0;
  for (auto it = _enemyKillTimes.rbegin(); it != _enemyKillTimes.rend(); ++it) {
    if (now - *it >= static_cast<double>(maxTime)) break;  // the rest are older still
    ++count;
  }
  return count;
}

void HitComboManager::TryUpdate() {
  if (!CanBeUpdated()) return;
  ForgetOldKills(Time::unscaledTime());
  if (CheckIsSlowMotionEnabledByCombo()) {
    if (TimeScaleManager* timeScale = TimeScaleManager::Instance()) {
      timeScale->StartDefaultSlowMotion(true, 0.0f);
    }
  }
  _slowMotionTimer.UpdateUnscaled();
  _hitFeedbackTimer.UpdateUnscaled();
}

bool HitComboManager::CheckIsSlowMotionEnabledByCombo() {
  const std::vector<data::ComboData>& combos = config_.m_combos;
  bool matched = false;
  for (int i = static_cast<int>(combos.size()) - 1; i >= 0; --i) {
    const data::ComboData& combo = combos[static_cast<size_t>(i)];
    if (GetLastEnemiesKillCount(combo.maxTime) < combo.killCount) continue;
    if (combo.killCount != _comboKillCount) {
      _comboKillCount = combo.killCount;
      _slowMotionTimer.Start(std::max(combo.slowMotionDuration, 0.0f));
      if (!combo.prefabToSpawn.empty()) _comboHitFeedbackQueue.push(i);
      OnAnyComboReached().Invoke(combo.killCount);
    }
    matched = true;
    break;
  }

  // The feedback spacing runs on this extra advance as well as the one in TryUpdate.
  _hitFeedbackTimer.UpdateUnscaled();
  if (!_comboHitFeedbackQueue.empty() && _hitFeedbackTimer.State() != TimerState::Running) {
    const int index = _comboHitFeedbackQueue.front();
    _comboHitFeedbackQueue.pop();
    if (index < static_cast<int>(combos.size())) ShowFeedback(combos[static_cast<size_t>(index)].prefabToSpawn);
    _hitFeedbackTimer.Start(std::max(config_.m_comboPrefabSpawnDelay, 0.0f));
  }

  if (_slowMotionTimer.State() == TimerState::Running) return true;
  if (_slowMotionTimer.Elapsed()) _slowMotionTimer.Stop();
  if (!matched) _comboKillCount = -1;
  return false;
}

void HitComboManager::ShowFeedback(const std::string& prefabToSpawn) {
  if (feedbackSpawner_) {
    feedbackSpawner_(prefabToSpawn, ComboHitFeedback);
  } else {
    Log::Info("HitComboManager: ShowFeedback: no UI to show \"" + prefabToSpawn + "\"; skipped");
  }
}

}  // namespace game::flow
