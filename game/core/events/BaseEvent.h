#pragma once
// Base of every event on the bus. Each event class fixes a constant ID and sets `id` to it; its other
// fields are filled in by the poster after construction.
#include <cstdint>
#include <memory>

namespace game::core {

struct BaseEvent {
  explicit BaseEvent(uint32_t eventId) : id(eventId) {}
  virtual ~BaseEvent() = default;
  uint32_t id;  // 0 is invalid
};

// Events are shared by the queue and every listener that receives them.
using EventPtr = std::shared_ptr<BaseEvent>;

class IEventListener {
 public:
  virtual ~IEventListener() = default;
  virtual void OnEvent(const EventPtr& baseEvent) = 0;
};

// Reads an event as its concrete class after switching on its id.
template <class E>
const E& As(const EventPtr& event) {
  return static_cast<const E&>(*event);
}

}  // namespace game::core
