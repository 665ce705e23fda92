#pragma once
// The game's event reporter, on the game manager's object. Every game event (level start and finish,
// ad interactions, skin unlocks, review answers, tutorial starts, tracked button taps) is built as a
// name with ordered parameters and queued; each frame the queue goes, in order, to the game-events
// analytics, which is then asked to send at once. It also initialises and activates the app with the
// social SDK's app activation (Setup: at start-up and on every resume from pause).
//
// Delivery does not wait for the app activation: the two services are independent, and an
// activation that never answers must not hold the game's events back. What is still queued when the
// component goes is delivered then.
//
// Wiring (before it wakes): SetServices for the analytics, activation and network; SetAdReadiness for
// the ad manager's answer whether an ad of a kind is ready. It listens on the bus from Awake and
// installs itself as the ad placements' reporter while it lives.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/analytics/AdEventReporter.h"
#include "game/core/events/BaseEvent.h"
#include "game/core/events/LevelEvents.h"
#include "sdk/Services.h"

namespace game::analytics {

enum class LevelFinishResultType { Win = 0, Lose = 1, Restart = 2, GameClose = 3 };

class FacebookManager : public engine::scene::Component, public core::IEventListener, public IAdEventReporter {
 public:
  struct AppEvent {
    std::string appEventId;
    sdk::analytics::Parameters parameters;
  };

  static FacebookManager* Instance() { return s_instance; }
  static void ResetForTests() { s_instance = nullptr; }

  void SetServices(sdk::Services* services) { services_ = services; }
  // Whether the ad manager has an ad of the kind ready (true: rewarded). Unset: none is ready.
  void SetAdReadiness(std::function<bool(bool rewarded)> isAdReady) { isAdReady_ = std::move(isAdReady); }

  // IAdEventReporter.
  void LogAppEvent(const std::string& eventName, const sdk::analytics::Parameters& parameters = {}) override;
  void SendAdEvent(AdEventType type, AdEventAction action, AdEventResult result, const std::string& placement,
                   std::optional<bool> overrideIsReady = std::nullopt) override;

  // Initialises the app activation, or activates the app when it is initialised already.
  void Setup();
  // The eight level keys of level `levelIndex`, appended in order; nothing for a negative index.
  void AddLevelInfos(sdk::analytics::Parameters& parameters, int levelIndex) const;
  // "level_finish" for the level, then the finish counter and a save.
  void SendLevelFinish(int levelIndex, LevelFinishResultType type);
  // Called by the game manager on a won level, before it counts the level.
  void OnLevelCompleted(const core::LevelCompletedEvent& evt);
  // The HUD's restart button.
  void OnLevelRestart(int levelIndex);

  bool IsInitialized() const { return m_initialized; }
  const std::deque<AppEvent>& PendingEvents() const { return m_eventQueue; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnEvent(const core::EventPtr& baseEvent) override;

 private:
  void OnGameplayStart();
  // Hands every queued event to the analytics in order; asks it to send when there was any.
  void DeliverQueue();
  // The saved level index for the current level list.
  int CurrentLevelIndex() const;
  // The current player's progress along its path, 0 without one.
  static float PlayerPathProgress();
  static const std::vector<uint32_t>& ListenedEvents();

  static FacebookManager* s_instance;

  sdk::Services* services_ = nullptr;
  std::function<bool(bool)> isAdReady_;
  bool m_initialized = false;
  std::deque<AppEvent> m_eventQueue;
  int m_continueCount = 0;
  double m_timeLevelStarted = 0.0;  // unscaled seconds since start-up
  int gameplayStartListener_ = -1;
  bool registered_ = false;
};

}  // namespace game::analytics
