/*
 * Carries one level from waiting to start, through the ride, to its win or loss. Awake publishes
 * the level and builds its spline, Start gathers the zones, notes whether there is a boss and
 * enters WaitingToStart, and Update then polls for the end of the ride. The state moves only
 * through ChangeState, which starts the delay timer on Win and Lost; Update turns the elapsed
 * timer into a queued event. The instance pointer and the gameplay start listeners are static, so
 * they are not tied to one level's life.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/data/SaveDataManager.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/flow/TimeScaleManager.h"
#include "game/ui/UIManager.h"

namespace game::flow {

LevelManager* LevelManager::s_instance = nullptr;

namespace {
// Keyed by id, so listeners run in the order they were added. Being static, the map outlives a
// level: a listener stays until it is removed by its id.
std::map<int, std::function<void()>>& GameplayStartListeners() {
  static std::map<int, std::function<void()>> listeners;
  return listeners;
}
int g_nextGameplayStartListener = 1;

const data::CommonLevelConfig& DefaultCommonConfig() {
  static const data::CommonLevelConfig config;
  return config;
}

// Vectors no longer than 0.00001 become zero instead of being divided by a tiny length; (3, 0, 4)
// has length 5 and becomes (0.6, 0, 0.8).
glm::vec3 NormalizedOrZero(const glm::vec3& v) {
  float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

// The sibling indices from just below `root` down to `object`'s own.
std::vector<size_t> PlaceBelow(const engine::scene::Transform& root, const engine::scene::Component& object) {
  // Collected from the object upwards, then reversed: the second child of the root's first child
  // gives {0, 1}. The root itself gives an empty list.
  std::vector<size_t> place;
  for (const engine::scene::Transform* t = &object.transform(); t && t != &root; t = t->parent()) {
    place.push_back(t->GetSiblingIndex());
  }
  std::reverse(place.begin(), place.end());
  return place;
}

// Whether a depth-first search from `root` (a parent before its children, siblings in order) meets
// `a`'s object before `b`'s; components of one object in their order.
bool MetFirstBelow(const engine::scene::Transform& root, const engine::scene::Component& a,
                   const engine::scene::Component& b) {
  // Lists compare element by element and a prefix counts as smaller, so {0} comes before {0, 1},
  // and {0, 1} before {1}: parents first, then siblings in order.
  if (&a.gameObject() != &b.gameObject()) return PlaceBelow(root, a) < PlaceBelow(root, b);
  for (engine::scene::Component* c : a.gameObject().GetComponents<engine::scene::Component>()) {
    if (c == &a) return true;
    if (c == &b) return false;
  }
  return false;
}
}  // namespace

int LevelManager::AddGameplayStartListener(std::function<void()> listener) {
  int id = g_nextGameplayStartListener++;
  GameplayStartListeners()[id] = std::move(listener);
  return id;
}

void LevelManager::RemoveGameplayStartListener(int id) { GameplayStartListeners().erase(id); }

void LevelManager::ResetForTests() {
  s_instance = nullptr;
  GameplayStartListeners().clear();
}

void LevelManager::Awake() {
  s_instance = this;
  WasSlicedTrySwordTrigger = false;
  spline_ = engine::spline::BezierSpline(m_path);
}

// A newer level may have replaced s_instance in its Awake before this one is destroyed; the check
// keeps the old level from clearing the new one.
void LevelManager::OnDestroy() {
  // Nothing may reach a level that is gone.
  if (s_instance == this) s_instance = nullptr;
}

bool LevelManager::IsBonusLevel() const { return gameObject().name().find("Bonus") != std::string::npos; }

bool LevelManager::IsPlayerInNoSlowMotionZone() const {
  return std::any_of(noSlowMotionZones_.begin(), noSlowMotionZones_.end(), [](const auto& zone) {
    return zone && zone->isActiveAndEnabled() && zone->Player() != nullptr;
  });
}

void LevelManager::Start() {
  ApplyRenderSettings();
  for (NoSlowMotionZone* zone : gameObject().GetComponentsInChildren<NoSlowMotionZone>(true)) {
    noSlowMotionZones_.emplace_back(zone);
  }
  // Every level starts with the sword until a weapon is chosen.
  if (data::SaveDataManager* save = GameManager::SaveDataManager()) save->Data().m_equippedWeaponType = data::WeaponType::Sword;
  // Noted once, before play, because Update reads the later absence of a boss as a win; a level
  // that had none must not be won that way.
  _hasBoss = enemies::Enemy::AnyBossUnder(gameObject());
  // The lobby's hints follow the weapon, which was just set back to the sword.
  if (ui::UIManager* uiManager = ui::UIManager::Instance()) uiManager->UpdateToWeaponSelection();
  ChangeState(LevelState::WaitingToStart);
  CollectedCoins += GameManager::Data().m_coinsOnWin;
}

void LevelManager::StartGameplay() {
  if (data::SaveDataManager* save = GameManager::SaveDataManager()) save->TryResetSkinProgress();
  if (state_ == LevelState::WaitingToStart) ChangeState(LevelState::UserInput);
}

// A skip asked for in Invalid, before Start has run, stays pending and is carried out by Update
// once the state allows it.
void LevelManager::SkipLevel() {
  _skipLevelPending = true;
  if (state_ == LevelState::WaitingToStart || state_ == LevelState::UserInput || state_ == LevelState::Lost) {
    ChangeState(LevelState::Win);
    _skipLevelPending = false;
  }
}

void LevelManager::Lose() {
  if (state_ != LevelState::Win) ChangeState(LevelState::Lost);
}

void LevelManager::AddCoinsDuringLevel(int coins, float delay) {
  if (coins <= 0) return;
  if (data::SaveDataManager* save = GameManager::SaveDataManager()) save->AddCoins(coins, delay);
  CoinsAddedDuringLevel += coins;
}

void LevelManager::ChangeState(LevelState newState) {
  // Asking for the current state again must not restart its delay or repeat its sound.
  if (newState == state_) return;
  _stateTimer.Stop();
  const data::CommonLevelConfig& common = commonConfig_ ? *commonConfig_ : DefaultCommonConfig();
  switch (newState) {
    case LevelState::WaitingToStart:
      if (player_) player_->SetGameplayEnabled(false);
      break;
    case LevelState::UserInput: {
      // No level starts before the user has answered the consent notice.
      GameManager* manager = GameManager::Instance();
      if (!manager || !manager->GdprInitialized()) return;
      // state_ is still WaitingToStart while the listeners run, and the player is switched on only
      // after them. Looping over a copy means that a listener removed during the loop is still
      // called this time.
      if (state_ == LevelState::WaitingToStart) {
        auto listeners = GameplayStartListeners();  // a listener may remove itself
        for (auto& [id, listener] : listeners) listener();
      }
      if (player_) {
        player_->SetGameplayEnabled(true);
        player_->SetToDefaultSpeedOrGreater();
      }
      break;
    }
    case LevelState::Lost:
      _stateTimer.Start(common.LoseDelayInLevels());
      PlaySound("lost");
      break;
    case LevelState::Win:
      _stateTimer.Start(common.WinDelay(_hasBoss));
      PlaySound("won");
      if (WasSlicedTrySwordTrigger) {
        if (data::SaveDataManager* save = GameManager::SaveDataManager()) save->IncreaseOrResetTrySkinIndex();
      }
      break;
    case LevelState::Invalid:
      break;
  }
  state_ = newState;
}

int LevelManager::SavedLevelIndex() const {
  data::SaveDataManager* save = GameManager::SaveDataManager();
  GameManager* manager = GameManager::Instance();
  LevelPrefabLoader* loader = manager ? manager->gameObject().GetComponent<LevelPrefabLoader>() : nullptr;
  if (!save || !loader) return 0;
  return save->Data().LevelIndex(loader->LevelsCount());
}

void LevelManager::PlaySound(const char* name) const {
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(name);
}

void LevelManager::Update() {
  // The win and lose delays are real seconds, untouched by slow motion.
  _stateTimer.UpdateUnscaled();

  if (_skipLevelPending &&
      (state_ == LevelState::WaitingToStart || state_ == LevelState::UserInput || state_ == LevelState::Lost)) {
    ChangeState(LevelState::Win);
    _skipLevelPending = false;
  }

  // Repeated each frame, so slow motion that starts while the path speed is negative or the player
  // is inside a zone is stopped on the next update.
  if ((player_ && player_->PathSpeed() < 0.0f) || IsPlayerInNoSlowMotionZone()) {
    if (TimeScaleManager* timeScale = TimeScaleManager::Instance()) timeScale->StopSlowMotion();
  }

  switch (state_) {
    case LevelState::Win:
      if (_stateTimer.Elapsed()) {
        // Stopped first so that the following frames, still in Win, do not queue the event again.
        _stateTimer.Stop();
        auto completed = std::make_shared<core::LevelCompletedEvent>();
        completed->levelIndex = SavedLevelIndex();
        core::EventManager::QueueEvent(completed);
      }
      break;
    case LevelState::Lost:
      if (_stateTimer.Elapsed()) {
        _stateTimer.Stop();
        auto failed = std::make_shared<core::LevelFailedEvent>();
        failed->levelIndex = SavedLevelIndex();
        core::EventManager::QueueEvent(failed);
      }
      break;
    case LevelState::UserInput:
      if (player_ && player_->HasReachedEnd()) ChangeState(LevelState::Win);
      // A dead boss disappears with its object, so the win follows in the frame after it went.
      if (_hasBoss && !enemies::Enemy::AnyBossUnder(gameObject())) ChangeState(LevelState::Win);
      break;
    default:
      break;
  }
}

// Compares squared distances in a single pass over the enabled targets. A target must lie less
// than 90 degrees off `fallbackDir`, so a zero direction, or a target exactly at `position`, gives
// a dot product of 0 and no match.
CameraTarget* LevelManager::GetClosestCameraTarget(const glm::vec3& position, const glm::vec3& fallbackDir) const {
  CameraTarget* best = nullptr;
  float bestDistance2 = std::numeric_limits<float>::max();
  glm::vec3 ahead = NormalizedOrZero(fallbackDir);
  const engine::scene::Transform& level = transform();
  for (CameraTarget* target : CameraTarget::Enabled()) {
    if (&target->world() != &world() || !target->transform().IsChildOf(level)) continue;
    glm::vec3 v = target->transform().position() - position;
    float d2 = glm::dot(v, v);
    float range2 = target->m_maxRange * target->m_maxRange;
    // A range of 0 squares to 0 and means no limit. With a range of 10, a target at distance 6
    // passes (36 < 100), and one at exactly 10 does not.
    bool inRange = range2 < std::numeric_limits<float>::min() || d2 < range2;
    // Of two at the same distance, the one a search of the level meets first.
    const bool nearer = d2 < bestDistance2 || (best && d2 == bestDistance2 && MetFirstBelow(level, *target, *best));
    if (nearer && glm::dot(NormalizedOrZero(v), ahead) > 0.0f && inRange) {
      best = target;
      bestDistance2 = d2;
    }
  }
  return best;
}

}  // namespace game::flow
