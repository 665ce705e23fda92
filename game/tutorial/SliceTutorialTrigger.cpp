#include "game/tutorial/SliceTutorialTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace game::tutorial {

using engine::core::Log;

void SliceTutorialTrigger::CheckFields(engine::content::JsonReader& reader) {
  auto count = [&](const char* key, int& value) {
    if (value >= 0) return;
    reader.Error(reader.path() + "/" + key, "must be 0 or more, got " + std::to_string(value));
    value = kDefaultCount;
  };
  count("countOfCollisionsToEndTutorial", countOfCollisionsToEndTutorial);
  count("countOfCollisionsToStopSlowMotion", countOfCollisionsToStopSlowMotion);
  count("countOfCollisionsToHideTutorialView", countOfCollisionsToHideTutorialView);
  if (positionMultiplierToRevivePlayer < 0.0f) {
    reader.Error(reader.path() + "/positionMultiplierToRevivePlayer", "must be 0 or more");
    positionMultiplierToRevivePlayer = kDefaultRevivePositionMultiplier;
  }
}

void SliceTutorialTrigger::Awake() {
  if (sliceTutorialObjectReloader.empty()) {
    reloaderObject_ = &gameObject();
  } else if (engine::scene::Transform* found = transform().Find(sliceTutorialObjectReloader)) {
    reloaderObject_ = &found->gameObject();
  } else {
    Log::Warning("SliceTutorialTrigger: Awake: sliceTutorialObjectReloader \"" + sliceTutorialObjectReloader +
                 "\" is not below " + gameObject().name());
  }
  bool hasTrigger = false;
  for (auto* collider : gameObject().GetComponents<engine::physics::Collider>()) hasTrigger |= collider->isTrigger();
  if (!hasTrigger) {
    Log::Warning("SliceTutorialTrigger: Awake: " + gameObject().name() +
                 " has no trigger collider, so the player never enters it");
  }
}

}  // namespace game::tutorial
