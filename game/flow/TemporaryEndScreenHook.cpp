/*
 * Turns the end of a level into a delayed button press. OnEvent records which event is due and
 * starts the pause; Update counts the pause down and queues that event once. A pending id of 0
 * means idle, and a further level end during the pause replaces the press and restarts the wait.
 */
#include "game/flow/TemporaryEndScreenHook.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/core/events/LevelEvents.h"

namespace game::flow {

using namespace game::core;

namespace {
// Shared by Awake and OnDestroy, so what is added is also what is removed.
const uint32_t kListened[] = {LevelCompletedEvent::ID, LevelFailedEvent::ID, LoadingLevelEvent::ID};
}

void TemporaryEndScreenHook::Awake() {
  for (uint32_t id : kListened) EventManager::AddListener(this, id);
  registered_ = true;
}

void TemporaryEndScreenHook::OnDestroy() {
  if (!registered_) return;
  for (uint32_t id : kListened) EventManager::RemoveListener(this, id);
  registered_ = false;
}

void TemporaryEndScreenHook::OnEvent(const EventPtr& baseEvent) {
  switch (baseEvent->id) {
    case LevelCompletedEvent::ID:
      pendingPress_ = WinScreenContinueEvent::ID;
      pause_.Start(pauseSeconds);
      break;
    case LevelFailedEvent::ID:
      pendingPress_ = LoseScreenRetryEvent::ID;
      pause_.Start(pauseSeconds);
      break;
    case LoadingLevelEvent::ID:
      // Something else replaced the level during the pause: nothing is left to press.
      if (pendingPress_ != 0 && !As<LoadingLevelEvent>(baseEvent).newSceneLoaded) {
        engine::core::Log::Info("TemporaryEndScreenHook: OnEvent: a level load started first; no button pressed");
        pendingPress_ = 0;
        pause_.Stop();
      }
      break;
    default:
      break;
  }
}

void TemporaryEndScreenHook::Update() {
  if (pendingPress_ == 0) return;
  // Unscaled, so the pause still runs out while the time scale is 0.
  pause_.UpdateUnscaled();
  if (!pause_.Elapsed()) return;
  pause_.Stop();
  uint32_t press = pendingPress_;
  // Cleared before queuing, so each recorded press is posted once.
  pendingPress_ = 0;
  if (press == WinScreenContinueEvent::ID) {
    EventManager::Queue(std::make_shared<WinScreenContinueEvent>());
  } else {
    EventManager::Queue(std::make_shared<LoseScreenRetryEvent>());
  }
}

}  // namespace game::flow
