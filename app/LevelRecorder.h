#pragma once
// Keeps one record per level played in this run, for the run summary: the level's name, whether it
// was won or lost, the seconds of the run's clock from the level's load to its end event and to the
// start of its ride, the share of the path reached, and what happened on the way.
//
// Where the counts come from (the game has no slice or kill event yet, and key pick-ups post none):
//   coins   AddCurrencyEvent for coins credited between the load and the end event
//   keys    the level's own tally, LevelManager::CollectedKeys, at the end event (the game credits it
//           on completion)
//   slices  halves that appear under the level on the layer "SlicedPart", two per cut
//   kills   enemies (topmost objects on the layer "Enemy" under the level) that go while it runs
// A level replaced before its end event (a restart) leaves no record.
//
// Wiring: one persistent object next to the game manager; SetLevelLoader before it wakes, so records
// bear the names of the level list.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
    std::optional<double> startSeconds;  // from the load to the start of the ride; none if it never started
    double progress = 0.0;               // share of the path reached, 0..1
    int slices = 0;
    int kills = 0;
    int64_t coins = 0;
    int keys = 0;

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
  using Key = std::pair<uint32_t, uint32_t>;
  struct Open {
    Record record;
    double loadedAt = 0.0;
    std::set<Key> halvesSeen;
    std::map<Key, engine::scene::Ref<engine::scene::GameObject>> enemies;
  };

  void Begin(int levelIndex);
  void Finish(const char* result);
  void Observe();

  engine::scene::Ref<game::flow::LevelPrefabLoader> loader_;
  engine::scene::Ref<game::player::SplineMovement> movement_;
  std::optional<Open> open_;
  std::vector<Record> records_;
  int gameplayStartListener_ = 0;
  bool registered_ = false;
};

}  // namespace app
