/*
 * Gathers the objects to be cut in a slice tutorial and acts on them as a group. Awake resolves
 * the template's paths into references, ShowTutorialView lights the outlines, and ReloadObject
 * resets the enemy and the health components. The references are tested at each use, because
 * cutting can remove objects in between.
 */
#include "game/tutorial/SliceTutorialSliceObjectReloader.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/Enemy.h"

namespace game::tutorial {

using engine::core::Log;
using engine::scene::GameObject;

GameObject* SliceTutorialSliceObjectReloader::Find(const std::string& path, const char* field) {
  engine::scene::Transform* found = transform().Find(path);
  // A match below this object wins: with a "Crate_0" both here and under the root, the one here is
  // used.
  if (!found) found = transform().root()->Find(path);
  if (!found) {
    Log::Warning("SliceTutorialSliceObjectReloader: Awake: " + std::string(field) + " \"" + path +
                 "\" not found from " + gameObject().name());
    return nullptr;
  }
  return &found->gameObject();
}

void SliceTutorialSliceObjectReloader::Awake() {
  if (!enemyPath_.empty()) {
    if (GameObject* object = Find(enemyPath_, "enemy")) {
      if (auto* found = object->GetComponent<enemies::Enemy>()) {
        enemy = found;
      } else {
        Log::Warning("SliceTutorialSliceObjectReloader: Awake: " + object->name() + " carries no Enemy");
      }
    }
  }
  for (const std::string& path : outlinePaths_) {
    GameObject* object = Find(path, "outlines");
    // One bad path costs only its own entry; the remaining paths are still collected.
    if (!object) continue;
    auto renderers = object->GetComponentsInChildren<engine::render::MeshRenderer>(true);
    if (renderers.empty()) Log::Warning("SliceTutorialSliceObjectReloader: Awake: " + object->name() + " draws nothing to outline");
    // Renderers are added to those set by code. Naming both an object and its child lists the
    // child's renderer twice, which does no harm as the outline is only a flag set to true.
    for (engine::render::MeshRenderer* renderer : renderers) outlines.emplace_back(renderer);
  }
  for (const std::string& path : healthPaths_) {
    GameObject* object = Find(path, "healthComponents");
    if (!object) continue;
    if (auto* health = object->GetComponent<combat::HealthComponent>()) {
      healthComponents.emplace_back(health);
    } else {
      Log::Warning("SliceTutorialSliceObjectReloader: Awake: " + object->name() + " carries no HealthComponent");
    }
  }
}

void SliceTutorialSliceObjectReloader::ShowTutorialView() {
  // The flag makes repeated calls cheap until HideTutorialView clears it; the next call then goes
  // through the whole list again.
  if (_isTutorialViewEnabled) return;
  _isTutorialViewEnabled = true;
  // Objects cut meanwhile are gone; the rest light up. Outlines stay on once shown.
  for (const auto& outline : outlines) {
    if (engine::render::MeshRenderer* renderer = outline.Get()) renderer->outlineEnabled = true;
  }
}

void SliceTutorialSliceObjectReloader::ReloadObject() {
  if (enemies::Enemy* target = enemy.Get()) target->ResetAnimationsToIdle();
  for (const auto& health : healthComponents) {
    if (combat::HealthComponent* component = health.Get()) component->ResetHealthToMax();
  }
}

}  // namespace game::tutorial
