#include "game/core/EventManager.h"

#include <algorithm>

#include "engine/time/Clock.h"
#include "game/core/UHAssert.h"

namespace game::core {

EventManager::State& EventManager::TheState() {
  static State state;
  return state;
}

void EventManager::AddListener(IEventListener* listener, uint32_t eventId) {
  UHAssert::Check(eventId != 0, "EventManager: AddListener with event id 0");
  State& state = TheState();
  std::lock_guard guard(state.lock);
  state.listenerMap[eventId].push_back({listener, state.nextSerial++});
}

void EventManager::RemoveListener(IEventListener* listener, uint32_t eventId) {
  UHAssert::Check(eventId != 0, "EventManager: RemoveListener with event id 0");
  State& state = TheState();
  std::lock_guard guard(state.lock);
  auto it = state.listenerMap.find(eventId);
  if (it == state.listenerMap.end()) return;
  auto& list = it->second;
  // The most recent of duplicate registrations goes first.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].listener == listener) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

bool EventManager::QueueEvent(EventPtr baseEvent) {
  if (!baseEvent) return false;
  UHAssert::Check(baseEvent->id != 0, "EventManager: QueueEvent with event id 0");
  State& state = TheState();
  std::lock_guard guard(state.lock);
  if (!state.listenerMap.count(baseEvent->id)) return false;
  state.eventQueues[state.activeQueueIndex].push_back(std::move(baseEvent));
  return true;
}

bool EventManager::ProcessEventNow(const EventPtr& baseEvent) {
  if (!baseEvent) return false;
  UHAssert::Check(baseEvent->id != 0, "EventManager: ProcessEventNow with event id 0");
  State& state = TheState();
  std::lock_guard guard(state.lock);
  if (!state.listenerMap.count(baseEvent->id)) return false;
  Deliver(state, baseEvent);
  return true;
}

void EventManager::Deliver(State& state, const EventPtr& event) {
  // Looked up once: lists are never removed from the map, and unordered_map references stay valid
  // when other ids are added during the delivery.
  std::vector<Registration>& list = state.listenerMap[event->id];
  // A list is ordered by registration serial, and the walk goes down it, so a registration may be
  // called only if its serial is below the last one called. That skips entries that slid down after
  // a removal (already called) and entries registered during the delivery (not meant to hear it).
  uint64_t below = state.nextSerial;
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;
    Registration entry = list[i];
    if (entry.serial >= below) continue;
    below = entry.serial;
    entry.listener->OnEvent(event);
  }
}

void EventManager::Process(float maxTime) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  auto now = state.now ? state.now : [] { return engine::time::MonotonicSeconds(); };
  double t0 = now();
  int q = state.activeQueueIndex;
  state.activeQueueIndex = 1 - q;
  std::deque<EventPtr>& queue = state.eventQueues[q];
  while (!queue.empty()) {
    EventPtr event = std::move(queue.front());
    queue.pop_front();
    if (!state.listenerMap.count(event->id)) continue;
    Deliver(state, event);
    if (now() - t0 > maxTime) break;
  }
}

void EventManager::SetRealTimeSource(std::function<double()> now) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  state.now = std::move(now);
}

size_t EventManager::QueuedCount() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.eventQueues[0].size() + state.eventQueues[1].size();
}

size_t EventManager::ListenerCount(uint32_t eventId) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  auto it = state.listenerMap.find(eventId);
  return it == state.listenerMap.end() ? 0 : it->second.size();
}

bool EventManager::HasList(uint32_t eventId) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.listenerMap.count(eventId) != 0;
}

void EventManager::ResetForTests() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  state.listenerMap.clear();
  state.eventQueues[0].clear();
  state.eventQueues[1].clear();
  state.activeQueueIndex = 0;
  state.now = nullptr;
}

}  // namespace game::core
