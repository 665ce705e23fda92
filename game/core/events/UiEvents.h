#pragma once
// News from the UI: windows opening and closing, message boxes.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/events/BaseEvent.h"

namespace game::core {

enum class MessageBoxResponse { OK = 1, Cancel = 2, Yes = 4, No = 8 };

struct MessageBoxEvent : BaseEvent {
  static constexpr uint32_t ID = 0x54E1ED73;
  MessageBoxEvent() : BaseEvent(ID) {}
  bool isOpening = false;
  bool isError = false;
  int responseMask = 0;  // bits of MessageBoxResponse
};

struct UIMessageBoxClickedEvent : BaseEvent {
  static constexpr uint32_t ID = 0xE28E1582;
  UIMessageBoxClickedEvent() : BaseEvent(ID) {}
  int response = 0;  // MessageBoxResponse
};

// Posted immediately when a window is enabled (opening) and when it starts to close.
struct UIWindowStateEvent : BaseEvent {
  static constexpr uint32_t ID = 0xE2F1E7C0;
  UIWindowStateEvent() : BaseEvent(ID) {}
  bool isOpening = false;
  bool soundsEnabled = true;
  std::string windowName;
  engine::scene::Ref<engine::scene::Component> window;  // the window when opening; empty when closing
};

}  // namespace game::core
