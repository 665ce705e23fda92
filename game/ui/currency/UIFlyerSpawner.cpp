/*
 * Plays queued flyer data one entry at a time. Update either advances the current entry, releasing
 * bursts as its timer progresses, or takes the next one from the queue, so a new entry begins on
 * the frame after the last one ended. SpawnBurst creates, places and aims the flyers, which are
 * then tracked by reference until they are gone.
 */
#include "game/ui/currency/UIFlyerSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ui/UIManager.h"

namespace game::ui::currency {

using engine::core::Log;

void UIFlyerSpawner::Spawn(const UIFlyerSpawnerData& data) {
  if (!data.IsValid()) return;
  m_spawnQueue.push_back(data.Clone());
}

bool UIFlyerSpawner::FlyersActive() const {
  return std::any_of(m_flyers.begin(), m_flyers.end(), [](const auto& flyer) { return flyer.Get() != nullptr; });
}

void UIFlyerSpawner::Update() {
  if (m_currentData) {
    m_timer.UpdateUnscaled();
    const float p = m_timer.Progress();
    // m_tc collects progress since the last burst. With 10 bursts the step is 0.1: frames of 0.04
    // progress reach 0.12 on the third, which releases a burst and carries 0.02 over.
    m_tc += p - m_lastProgress;
    // Spawn queues only valid data, so numSpawnBursts is above zero here.
    const float step = 1.0f / static_cast<float>(m_currentData->numSpawnBursts);
    if (m_tc >= step) {
      // The cast truncates: a curve value of 1.9 gives one flyer, and below 1 the burst is empty.
      SpawnBurst(*m_currentData, static_cast<int>(m_currentData->spawnCurve.Evaluate(p)));
      m_tc -= step;
    }
    if (m_timer.Elapsed()) {
      m_timer.Stop();
      m_currentData.reset();
    }
    m_lastProgress = p;
  } else if (!m_spawnQueue.empty()) {
    m_currentData = std::move(m_spawnQueue.front());
    m_spawnQueue.pop_front();
    m_timer.Start(m_currentData->duration);
    m_lastProgress = 0.0f;
    m_tc = 0.0f;
  }
  std::erase_if(m_flyers, [](const auto& flyer) { return flyer.Get() == nullptr; });
}

void UIFlyerSpawner::SpawnBurst(const UIFlyerSpawnerData& data, int count) {
  // Checked again because the end object may have disappeared since the data was queued.
  if (count <= 0 || !data.IsValid()) return;
  engine::scene::GameObject* start = data.startTransform.Get();
  if (!start && !data.startScreenPos) {
    Log::Warning("UIFlyerSpawner: SpawnBurst: " + data.flyerPrefab +
                 " has neither a start object nor a start position");
    return;
  }
  UIManager* manager = UIManager::Instance();
  if (!manager) {
    Log::Warning("UIFlyerSpawner: SpawnBurst: no UI manager; " + std::to_string(count) + " flyers skipped");
    return;
  }
  const UIPrefab prefab = UIPrefab::FromTemplate(data.FlyerTemplate());
  for (int i = 0; i < count; ++i) {
    UIElement* element =
        manager->AddUIElement(prefab, UILifeTime::Permanent, false, static_cast<UILayer>(data.uiLayer));
    auto* flyer = dynamic_cast<UIMoveToTarget*>(element);
    if (!flyer) {
      Log::Error("UIFlyerSpawner: SpawnBurst: " + data.flyerPrefab + " is not a flyer (no UIMoveToTarget on its root)");
      if (element) manager->RemoveUIElement(element);
      // The other flyers of this burst would come from the same prefab, so the burst ends here.
      return;
    }
    engine::scene::Transform& t = flyer->transform();
    // A start object takes precedence over the screen position, which is dereferenced only when
    // the check above has ensured it exists.
    const glm::vec3 position = start ? start->transform().position() : *data.startScreenPos;
    if (auto* rect = flyer->gameObject().GetComponent<engine::ui::RectTransform>()) {
      UIMoveToTarget::PlaceAt(*rect, position);
    } else {
      t.SetPosition(position);
    }
    if (start) t.SetRotation(start->transform().rotation());
    flyer->Create(data.endTransform.Get());
    if (!data.sprite.empty()) {
      if (auto* image = flyer->gameObject().GetComponentInChildren<engine::ui::Image>(true)) {
        image->sprite = data.sprite;
      }
    }
    m_flyers.emplace_back(flyer);
    ++flyersSpawned_;
  }
}

}  // namespace game::ui::currency
