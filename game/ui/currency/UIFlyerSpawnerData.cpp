/*
 * Decides whether flyers can be sent and finds their template and flight time. The template is
 * cached with the address it came from, so the const queries may load it on first use, and a Clone
 * carries the cached result along.
 */
#include "game/ui/currency/UIFlyerSpawnerData.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"

namespace game::ui::currency {

using engine::core::Log;

bool UIFlyerSpawnerData::IsValid() const {
  return FlyerTemplate() != nullptr && endTransform.Get() != nullptr && duration > 0.0f && numSpawnBursts > 0;
}

// The template is tied to the current flyerPrefab, so set that address first; changing it
// afterwards makes FlyerTemplate load from the store instead.
void UIFlyerSpawnerData::SetFlyerTemplate(engine::content::TemplatePtr flyerTemplate) {
  template_ = std::move(flyerTemplate);
  loadedAddress_ = flyerPrefab;
  loadTried_ = true;
}

engine::content::TemplatePtr UIFlyerSpawnerData::FlyerTemplate() const {
  if (loadTried_ && loadedAddress_ == flyerPrefab) return template_;
  // Looked up once per address: an invalid entry is asked about every frame while additions wait.
  loadTried_ = true;
  // Noted before the attempt, so a failure is remembered too and logged once for this address.
  loadedAddress_ = flyerPrefab;
  template_ = nullptr;
  if (flyerPrefab.empty()) return nullptr;
  engine::content::ContentStore* store = engine::content::ContentStore::Current();
  if (!store) {
    Log::Error("UIFlyerSpawnerData: FlyerTemplate: no content store to load \"" + flyerPrefab + "\" from");
    return nullptr;
  }
  std::string error;
  template_ = store->LoadTemplate(flyerPrefab, error);
  if (!template_) Log::Error("UIFlyerSpawnerData: FlyerTemplate: " + error);
  return template_;
}

// Reads the authored JSON, so no flyer has to be created to learn its flight time. The first
// UIMoveToTarget on the root decides; a missing or non-numeric m_duration gives 1 second.
float UIFlyerSpawnerData::FlyerDuration() const {
  engine::content::TemplatePtr source = FlyerTemplate();
  if (!source) return kDefaultFlyerDuration;
  auto components = source->root.find("components");
  if (components == source->root.end() || !components->is_array()) return kDefaultFlyerDuration;
  for (const auto& component : *components) {
    if (!component.is_object() || component.value("type", "") != "UIMoveToTarget") continue;
    auto duration = component.find("m_duration");
    return duration != component.end() && duration->is_number() ? duration->get<float>() : kDefaultFlyerDuration;
  }
  return kDefaultFlyerDuration;
}

}  // namespace game::ui::currency
