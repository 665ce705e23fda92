/*
 * Hands each Object a slot and generation on construction and takes the slot back on destruction.
 * Freed slots are reused, last freed first, and the generation tells the new occupant from the old
 * one. Resolve accepts a handle only while both numbers match.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace engine::scene {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zeroed Ref is null
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

// Built on first use, inside the first Object's constructor, so it also outlives Objects with
// static storage.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& registry = TheRegistry();
  if (registry.freeSlots.empty()) {
    slot_ = static_cast<uint32_t>(registry.slots.size());
    registry.slots.push_back(Slot{});
  } else {
    slot_ = registry.freeSlots.back();
    registry.freeSlots.pop_back();
  }
  registry.slots[slot_].object = this;
  generation_ = registry.slots[slot_].generation;
  ++registry.live;
}

Object::~Object() {
  Registry& registry = TheRegistry();
  Slot& slot = registry.slots[slot_];
  slot.object = nullptr;
  // If slot 5 was at generation 1, its next occupant gets (5, 2), and a handle still holding (5,
  // 1) resolves to null.
  ++slot.generation;
  registry.freeSlots.push_back(slot_);
  --registry.live;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  Registry& registry = TheRegistry();
  if (slot == 0 || slot >= registry.slots.size()) return nullptr;
  const Slot& entry = registry.slots[slot];
  return entry.generation == generation ? entry.object : nullptr;
}

size_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace engine::scene
