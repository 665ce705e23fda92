#pragma once
// The tint colour (RGBA, 0..1) of a graphic. UI classes implement it so tweens can animate them;
// when the implementer is also a scene object or component, the tween is tied to its life.
#include <glm/vec4.hpp>

namespace engine::anim::tween {

class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual glm::vec4 GetColor() const = 0;
  virtual void SetColor(const glm::vec4& color) = 0;
};

}  // namespace engine::anim::tween
