/*
 * Guards calls on scene objects and buttons with a null check, so a window with an unassigned
 * reference gets a log line and a neutral result instead of a crash.
 */
#include "game/core/EngineExtensions.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game::core {

using engine::core::Log;

void EngineExtensions::SetActive(engine::scene::Component* component, bool isActive) {
  if (!component) {
    Log::Warning("EngineExtensions: SetActive: no component");
    return;
  }
  // Switches the whole object, so the other components on it are affected as well.
  component->gameObject().SetActive(isActive);
}

engine::ui::ClickEvent::ListenerId EngineExtensions::AddListener(engine::ui::Button* button,
                                                                 std::function<void()> callback) {
  if (!button) {
    Log::Warning("EngineExtensions: AddListener: no button");
    return engine::ui::ClickEvent::kNoListener;
  }
  // Refused here because calling an empty std::function throws, which would otherwise surface only
  // at the click, far from the code that registered it.
  if (!callback) {
    Log::Warning("EngineExtensions: AddListener: empty callback on " + button->gameObject().name());
    return engine::ui::ClickEvent::kNoListener;
  }
  return button->onClick.AddListener(std::move(callback));
}

bool EngineExtensions::RemoveListener(engine::ui::Button* button, engine::ui::ClickEvent::ListenerId listener) {
  if (!button) {
    Log::Warning("EngineExtensions: RemoveListener: no button");
    return false;
  }
  return button->onClick.RemoveListener(listener);
}

void EngineExtensions::RemoveAllListeners(engine::ui::Button* button) {
  if (!button) {
    Log::Warning("EngineExtensions: RemoveAllListeners: no button");
    return;
  }
  button->onClick.RemoveAllListeners();
}

}  // namespace game::core
