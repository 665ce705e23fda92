#pragma once
// Base of everything a Ref can point at (scene objects and components). Each object holds a slot in
// a process-wide table; the slot's generation changes when the object goes, so old handles read null.
#include <cstddef>
#include <cstdint>

namespace engine::scene {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t RefSlot() const { return slot_; }
  uint32_t RefGeneration() const { return generation_; }

  // Looks up a live object by slot and generation; null once it has been destroyed.
  static Object* Resolve(uint32_t slot, uint32_t generation);
  // Number of live objects, for leak checks in tests and the soak.
  static size_t LiveCount();

 private:
  uint32_t slot_;
  uint32_t generation_;
};

}  // namespace engine::scene
