/*
 * Lights a row of key slots by count. Awake turns the reflected paths into object references, and
 * each Update takes the number from KeysToShow and switches slot i on when i is below it.
 */
#include "game/ui/currency/UIKeyDisplay.h"

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/currency/CurrencyDisplayManager.h"

namespace game::ui::currency {

void UIKeyDisplay::Awake() {
  if (!m_keyObjs.empty()) return;
  for (const std::string& path : keyPaths_) {
    engine::scene::Transform* found = transform().Find(path);
    if (!found) engine::core::Log::Warning("UIKeyDisplay: Awake: \"" + path + "\" is not below " + gameObject().name());
    // A path that is not found still takes its place, as null, so slot numbers keep following the
    // order of the paths; Update skips it.
    m_keyObjs.emplace_back(found ? &found->gameObject() : nullptr);
  }
}

int64_t UIKeyDisplay::KeysToShow() {
  flow::GameManager* manager = flow::GameManager::Instance();
  CurrencyDisplayManager* keys = manager ? manager->KeyDisplayManager() : nullptr;
  int64_t shown = keys ? keys->TargetValue() : 0;
  if (flow::LevelManager* level = flow::LevelManager::Instance(); level && level->IsGameplay()) {
    shown += level->CollectedKeys;
  }
  return shown;
}

void UIKeyDisplay::Update() {
  const int64_t shown = KeysToShow();
  for (size_t i = 0; i < m_keyObjs.size(); ++i) {
    // With shown at 2 and three slots, 0 and 1 are on and 2 is off. A number above the slot count
    // lights them all.
    if (engine::scene::GameObject* slot = m_keyObjs[i].Get()) slot->SetActive(static_cast<int64_t>(i) < shown);
  }
}

}  // namespace game::ui::currency
