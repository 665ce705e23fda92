#pragma once
// The size of a UI rectangle (its size delta), in canvas units. UI classes implement it so tweens
// can animate them; when the implementer is also a scene object or component, the tween is tied to
// its life.
#include <glm/vec2.hpp>

namespace engine::anim::tween {

class ISizeTarget {
 public:
  virtual ~ISizeTarget() = default;
  virtual glm::vec2 GetSize() const = 0;
  virtual void SetSize(const glm::vec2& size) = 0;
};

}  // namespace engine::anim::tween
