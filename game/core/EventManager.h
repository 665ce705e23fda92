#pragma once
// The process-wide event bus. Posters queue events for the next drain or deliver them at once;
// listeners register per event id and hear events of that id, the most recent registration first.
//
// Delivery walks the id's listener list in place from the last entry to the first, so listeners may
// register, unregister and post (queued or immediate) from inside OnEvent. Each registration is called
// at most once per event: when a listener removes an entry below its own position, the walk does not
// call the listener that slid into its place a second time.
//
// The game manager drains the queue once per frame with Process(1/180 s); the budget is checked after
// each delivery, so every drain that finds an event with listeners delivers at least one.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "game/core/events/BaseEvent.h"

namespace game::core {

class EventManager {
 public:
  // The real-time budget of the per-frame drain: the float nearest to 1/180 s.
  static constexpr float kFrameBudgetSeconds = 1.0f / 180.0f;

  static void AddListener(IEventListener* listener, uint32_t eventId);
  static void RemoveListener(IEventListener* listener, uint32_t eventId);
  // Queued for the next drain; false (and dropped) if the id never had a listener.
  static bool QueueEvent(EventPtr baseEvent);
  // Delivered at once; false (and not delivered) if the id never had a listener.
  static bool ProcessEventNow(const EventPtr& baseEvent);
  // Drains the queue that was active until this call, within `maxTime` seconds of real time.
  static void Process(float maxTime);

  template <class E>
  static bool Queue(std::shared_ptr<E> event) {
    return QueueEvent(std::move(event));
  }
  template <class E>
  static bool Now(std::shared_ptr<E> event) {
    return ProcessEventNow(event);
  }

  // Test and tool support: the real-time source for the drain budget (monotonic seconds by default),
  // how many events wait, how many registrations an id has, and a full reset between tests.
  static void SetRealTimeSource(std::function<double()> now);
  static size_t QueuedCount();
  static size_t ListenerCount(uint32_t eventId);
  static bool HasList(uint32_t eventId);
  static void ResetForTests();

 private:
  struct Registration {
    IEventListener* listener;
    uint64_t serial;  // unique per registration, so a slid entry is recognised
  };
  struct State {
    std::unordered_map<uint32_t, std::vector<Registration>> listenerMap;
    std::deque<EventPtr> eventQueues[2];
    int activeQueueIndex = 0;
    uint64_t nextSerial = 1;
    std::function<double()> now;
    std::recursive_mutex lock;
  };
  static State& TheState();
  static void Deliver(State& state, const EventPtr& event);
};

}  // namespace game::core
