#pragma once
// Ref<T>: a generation-checked handle to a scene object or component. It reads as null once its
// target has been destroyed, so code can keep references across frames without dangling pointers.
#include <cstdint>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine::scene {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit, like assigning a pointer
    if (target) {
      const Object* object = target;
      slot_ = object->RefSlot();
      generation_ = object->RefGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const {
    Object* object = Object::Resolve(slot_, generation_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine::scene
