#pragma once
// TEMPORARY: to be removed when the win and lose screens arrive. Until then it presses their one
// button for the user: a short pause of real time after LevelCompletedEvent it posts
// WinScreenContinueEvent (the game manager loads the next level), and after LevelFailedEvent it posts
// LoseScreenRetryEvent (the level is played again). A level load that starts during the pause drops
// the press, as the screen it stands in for would have gone with the level.
//
// Wiring: one persistent object next to the game manager; it registers on the bus when it wakes.
#include "engine/scene/Component.h"
#include "game/core/EventManager.h"
#include "game/core/Timer.h"

namespace game::flow {

class TemporaryEndScreenHook : public engine::scene::Component, public core::IEventListener {
 public:
  static constexpr float kDefaultPauseSeconds = 1.0f;

  // Real seconds between the end of a level and the press of the screen's button.
  float pauseSeconds = kDefaultPauseSeconds;

  // The event id that the next press will post; 0 when none is due.
  uint32_t PendingPress() const { return pendingPress_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnEvent(const core::EventPtr& baseEvent) override;

 private:
  core::Timer pause_;
  uint32_t pendingPress_ = 0;
  bool registered_ = false;
};

}  // namespace game::flow
