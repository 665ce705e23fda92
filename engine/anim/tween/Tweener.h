#pragma once
// A tween of one value reached through a getter and a setter. The start value is read from the
// getter when the tween first moves (after its delay), unless From() gave one.
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/tween/Tween.h"
#include "engine/anim/tween/TweenRunner.h"

namespace engine::anim::tween {

template <class V>
class Tweener final : public Tween {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(const V&)>;
  // Maps (start, end, eased progress) to a value; the default is a straight blend (a slerp for
  // rotations). Eased progress overshoots 0..1 for Back and Elastic.
  using Interpolator = std::function<V(const V& start, const V& end, float eased)>;

  // A new tweener on the current TweenRunner.
  static std::shared_ptr<Tweener> Create(Getter getter, Setter setter, const V& end, float duration) {
    auto tweener = std::make_shared<Tweener>(std::move(getter), std::move(setter), end, duration);
    TweenRunner::Register(tweener);
    return tweener;
  }

  Tweener(Getter getter, Setter setter, const V& end, float duration)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration > 0.0f ? duration : 0.0f) {}

  // Starts from `start` instead of the current value, and shows it at once.
  Tweener& From(const V& start) {
    start_ = start;
    captured_ = true;
    if (setter_ && TargetAlive()) setter_(start_);
    return *this;
  }
  // The end value is an offset from the start value.
  Tweener& SetRelative(bool relative = true) {
    relative_ = relative;
    return *this;
  }
  Tweener& SetInterpolator(Interpolator interpolator) {
    interpolator_ = std::move(interpolator);
    return *this;
  }

  float Duration() const override { return duration_; }
  const V& startValue() const { return start_; }
  const V& endValue() const { return end_; }

 protected:
  void ApplyPosition(float position, bool /*forward*/) override {
    if (!setter_ || !TargetAlive()) return;
    Capture();
    const float t = duration_ > 0.0f ? position / duration_ : 1.0f;
    const float eased = EasedProgress(t);
    if (interpolator_) {
      setter_(interpolator_(start_, end_, eased));
    } else if constexpr (std::is_same_v<V, glm::quat>) {
      setter_(glm::slerp(start_, end_, eased));
    } else {
      setter_(start_ + (end_ - start_) * eased);
    }
  }

  void Rewind() override {
    if (captured_ && setter_ && TargetAlive()) setter_(start_);
  }

 private:
  void Capture() {
    if (captured_) return;
    captured_ = true;
    if (getter_) start_ = getter_();
    if (relative_) {
      if constexpr (std::is_same_v<V, glm::quat>) {
        end_ = start_ * end_;
      } else {
        end_ = start_ + end_;
      }
    }
  }

  Getter getter_;
  Setter setter_;
  Interpolator interpolator_;
  V start_{};
  V end_;
  float duration_;
  bool captured_ = false;
  bool relative_ = false;
};

using FloatTweener = Tweener<float>;
using Vector2Tweener = Tweener<glm::vec2>;
using Vector3Tweener = Tweener<glm::vec3>;
using ColorTweener = Tweener<glm::vec4>;
using RotationTweener = Tweener<glm::quat>;
using FloatTweenerPtr = std::shared_ptr<FloatTweener>;
using Vector2TweenerPtr = std::shared_ptr<Vector2Tweener>;
using Vector3TweenerPtr = std::shared_ptr<Vector3Tweener>;
using ColorTweenerPtr = std::shared_ptr<ColorTweener>;
using RotationTweenerPtr = std::shared_ptr<RotationTweener>;

}  // namespace engine::anim::tween
