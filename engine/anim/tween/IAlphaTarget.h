#pragma once
// The alpha (0 transparent .. 1 opaque) of a graphic or canvas group, for fades. UI classes
// implement it so tweens can animate them; when the implementer is also a scene object or
// component, the tween is tied to its life.

namespace engine::anim::tween {

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine::anim::tween
