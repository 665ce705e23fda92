#pragma once
// Sends flyers on their way, one addition after the other: each queued UIFlyerSpawnerData is spread
// over its duration in numSpawnBursts bursts (at most one a frame), the burst at spawning progress p
// holding spawnCurve(p) flyers. Flyers are added through the UI manager on the data's layer, placed
// at the start object (or the start screen position) and aimed at the end object.
#include <deque>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/Timer.h"
#include "game/ui/currency/UIFlyerSpawnerData.h"
#include "game/ui/currency/UIMoveToTarget.h"

namespace game::ui::currency {

class UIFlyerSpawner : public engine::scene::Component {
 public:
  // Queues a copy of valid data; invalid data is ignored.
  void Spawn(const UIFlyerSpawnerData& data);
  // Some flyer this spawner sent is still flying.
  bool FlyersActive() const;
  size_t queuedCount() const { return m_spawnQueue.size() + (m_currentData ? 1 : 0); }
  // Flyers sent so far by this spawner, for the run's summary.
  int flyersSpawned() const { return flyersSpawned_; }

  void Update() override;

 private:
  void SpawnBurst(const UIFlyerSpawnerData& data, int count);

  std::vector<engine::scene::Ref<UIMoveToTarget>> m_flyers;
  std::deque<UIFlyerSpawnerData> m_spawnQueue;
  std::optional<UIFlyerSpawnerData> m_currentData;
  core::Timer m_timer;
  float m_lastProgress = 0.0f;
  float m_tc = 0.0f;
  int flyersSpawned_ = 0;
};

}  // namespace game::ui::currency
