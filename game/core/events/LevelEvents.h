#pragma once
// News about levels: loading, winning, losing, and the end-screen buttons.
#include <string>

#include "game/core/events/BaseEvent.h"

namespace game::core {

// Posted immediately, twice per load: before the old level goes (false) and after the new one exists.
struct LoadingLevelEvent : BaseEvent {
  static constexpr uint32_t ID = 0xDB189993;
  LoadingLevelEvent() : BaseEvent(ID) {}
  int newSceneIndex = 0;
  bool newSceneLoaded = false;
};

struct LevelCompletedEvent : BaseEvent {
  static constexpr uint32_t ID = 0xCC349BCC;
  LevelCompletedEvent() : BaseEvent(ID) {}
  int levelIndex = 0;  // the saved level index when the level was won
};

struct LevelFailedEvent : BaseEvent {
  static constexpr uint32_t ID = 0xB362D107;
  LevelFailedEvent() : BaseEvent(ID) {}
  int levelIndex = 0;
};

struct WinScreenContinueEvent : BaseEvent {
  static constexpr uint32_t ID = 0x848DA468;
  WinScreenContinueEvent() : BaseEvent(ID) {}
};

struct LoseScreenRetryEvent : BaseEvent {
  static constexpr uint32_t ID = 0x5E9B038D;
  LoseScreenRetryEvent() : BaseEvent(ID) {}
};

struct SliceTutorialStartEvent : BaseEvent {
  static constexpr uint32_t ID = 0x54E1ED74;
  SliceTutorialStartEvent() : BaseEvent(ID) {}
  std::string sliceTutorialName;
};

}  // namespace game::core
