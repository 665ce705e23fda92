#pragma once
// The fill amount (0..1) of an image that fills radially or along an axis. UI classes implement it
// so tweens can animate them; when the implementer is also a scene object or component, the tween
// is tied to its life.

namespace engine::anim::tween {

class IFillTarget {
 public:
  virtual ~IFillTarget() = default;
  virtual float GetFillAmount() const = 0;
  virtual void SetFillAmount(float amount) = 0;
};

}  // namespace engine::anim::tween
