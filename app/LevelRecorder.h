#pragma once
// Keeps one record per level played in this run, for the run summary: the level's name, whether it
// was won or lost, the seconds of the run's clock from the level's load to its end event and to the
// start of its ride, the share of the path reached, and what happened on the way.
//
// Where the counts come from; each counts what happens between the load and the end event:
//   coins                 AddCurrencyEvent for coins credited
//   keys                  the level's own tally, LevelManager::CollectedKeys, at the end event (the
//                         game credits it on completion; key pick-ups post no event)
//   slices                every cut, Slicable::OnAnyObjectSliced (objects, enemies, projectiles, halves)
//   kills                 enemy deaths, Enemy::OnEnemyDied (a cut or a killing projectile; an enemy
//                         removed without dying is none)
//   projectilesDeflected  Projectile::OnAnyProjectileDeflected, sent back the way they came
//   projectilesReturned   Projectile::OnAnyProjectileReturned, sent homing on their thrower
//   projectilesCut        the cuts among slices whose object is a Projectile
//   damageTaken           health the player lost, Player::OnAnyPlayerDamaged
//   combos                hit combos fired, HitComboManager::OnAnyComboReached
// A level replaced before its end event (a restart) leaves no record. The listeners go with the
// recorder.
//
// Wiring: one persistent object next to the game manager; SetLevelLoader before it wakes, so records
// bear the names of the level list.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/EventManager.h"

namespace game::flow {
class LevelPrefabLoader;
}
namespace game::player {
class SplineMovement;
}

namespace app {

class LevelRecorder : public engine::scene::Component, public game::core::IEventListener {
 public:
  struct Record {
    std::string name;
    std::string result;                  // "won" or "lost"
    double seconds = 0.0;                // from the load to the end event
    double endedAtSeconds = 0.0;         // real time since start-up of the end event
    std::optional<double> startSeconds;  // from the load to the start of the ride; none if it never started
    double progress = 0.0;               // share of the path reached, 0..1
    int slices = 0;
    int kills = 0;
    int64_t coins = 0;
    int keys = 0;
    int projectilesDeflected = 0;
    int projectilesReturned = 0;
    int projectilesCut = 0;
    int damageTaken = 0;
    int combos = 0;

    nlohmann::ordered_json ToJson() const;
  };

  void SetLevelLoader(game::flow::LevelPrefabLoader* loader);
  const std::vector<Record>& records() const { return records_; }
  int finishedLevels() const { return static_cast<int>(records_.size()); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnEvent(const game::core::EventPtr& baseEvent) override;

 private:
  struct Open {
    Record record;
    double loadedAt = 0.0;
  };
  // The tally to raise when a fight event arrives; null while no level is open.
  Record* Counting() { return open_ ? &open_->record : nullptr; }
  void AddFightListeners();
  void RemoveFightListeners();

  void Begin(int levelIndex);
  void Finish(const char* result);
  void Observe();

  engine::scene::Ref<game::flow::LevelPrefabLoader> loader_;
  engine::scene::Ref<game::player::SplineMovement> movement_;
  std::optional<Open> open_;
  std::vector<Record> records_;
  int gameplayStartListener_ = 0;
  int slicedListener_ = 0;
  int enemyDiedListener_ = 0;
  int deflectedListener_ = 0;
  int returnedListener_ = 0;
  int damagedListener_ = 0;
  int comboListener_ = 0;
  bool registered_ = false;
};

}  // namespace app
