#pragma once
// A copy handed out by an ObjectPool. Handles are plain values; each remembers which acquisition of
// its slot it belongs to, so an old or copied handle can never free a copy that someone else holds now.
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game::core {

class ObjectPool;

class ObjectHandle {
 public:
  engine::scene::Ref<engine::scene::GameObject> obj;  // empty when the pool was full
  engine::scene::Ref<ObjectPool> pool;
  int indexInPool = -1;     // -1 when the pool was full
  uint64_t acquisition = 0; // which hand-out of the slot this handle belongs to

  // The handle has an object that has not been destroyed.
  bool IsValid() const { return static_cast<bool>(obj); }
  // Gives the object back to its pool (if the pool still exists) and empties the handle.
  void Free();
};

}  // namespace game::core
