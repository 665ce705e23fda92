#pragma once
// Shorthands the windows use on scene objects and buttons. Missing targets are logged and skipped.
//
// Button listeners are identified by the handle AddListener returns (callbacks cannot be compared),
// so a window keeps the handle of each listener it may take off again:
//   _closeId = EngineExtensions::AddListener(m_closeButton, [this] { OnClose(); });
//   EngineExtensions::RemoveListener(m_closeButton, _closeId);
#include <functional>

#include "engine/ui/Button.h"

namespace engine::scene {
class Component;
}

namespace game::core {

class EngineExtensions {
 public:
  // Activates or deactivates the component's scene object.
  static void SetActive(engine::scene::Component* component, bool isActive);
  // kNoListener for a missing button or an empty callback.
  static engine::ui::ClickEvent::ListenerId AddListener(engine::ui::Button* button, std::function<void()> callback);
  // False when the button is missing or the listener is not on it.
  static bool RemoveListener(engine::ui::Button* button, engine::ui::ClickEvent::ListenerId listener);
  static void RemoveAllListeners(engine::ui::Button* button);
};

}  // namespace game::core
