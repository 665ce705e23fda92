/*
 * Builds the tweens that move, rotate, scale and punch a Transform. The public functions choose a
 * pair of accessors for Make, which guards them with a Ref to the owning GameObject and makes that
 * object the tween's target. MoveAxis and ScaleAxis narrow this to one component, and Rotate picks
 * between angles and quaternions. The punch functions build an ordinary tween first, then let
 * Punch replace its ease and interpolation.
 */
#include "engine/anim/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine::anim::tween {
namespace {

using scene::GameObject;
using scene::Ref;
using scene::Transform;

// Every accessor goes through a Ref, so a tween that outlives its object changes nothing.
template <class V, class Get, class Set>
std::shared_ptr<Tweener<V>> Make(Transform& transform, const V& to, float duration, Get get, Set set) {
  // The Ref is to the GameObject and the transform is fetched from it on each call, so the tween
  // keeps no Transform reference.
  Ref<GameObject> ref(&transform.gameObject());
  auto tweener = Tweener<V>::Create(
      [ref, get]() -> V {
        GameObject* o = ref.Get();
        return o ? get(o->transform()) : V{};
      },
      [ref, set](const V& value) {
        if (GameObject* o = ref.Get()) set(o->transform(), value);
      },
      to, duration);
  tweener->SetTarget(&transform.gameObject());
  return tweener;
}

// Reads the whole vector, changes one component and writes it back, so the other axes keep their
// values of that moment and an X and a Y tween can run on one object together.
template <int Axis>
FloatTweenerPtr MoveAxis(Transform& transform, float to, float duration, bool local) {
  if (local) {
    return Make<float>(
        transform, to, duration, [](Transform& t) { return t.localPosition()[Axis]; },
        [](Transform& t, float v) {
          glm::vec3 p = t.localPosition();
          p[Axis] = v;
          t.SetLocalPosition(p);
        });
  }
  return Make<float>(
      transform, to, duration, [](Transform& t) { return t.position()[Axis]; },
      [](Transform& t, float v) {
        glm::vec3 p = t.position();
        p[Axis] = v;
        t.SetPosition(p);
      });
}

template <int Axis>
FloatTweenerPtr ScaleAxis(Transform& transform, float to, float duration) {
  return Make<float>(
      transform, to, duration, [](Transform& t) { return t.localScale()[Axis]; },
      [](Transform& t, float v) {
        glm::vec3 s = t.localScale();
        s[Axis] = v;
        t.SetLocalScale(s);
      });
}

// Expects a tween whose end value is the size of the punch, not a destination. The interpolator
// adds that vector to the start, scaled by PunchOffset, which is 0 at both ends, so the value
// returns to where it began.
Vector3TweenerPtr Punch(Vector3TweenerPtr tweener, int vibrato, float elasticity) {
  vibrato = std::max(vibrato, 1);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  // The punch shape is the easing, so the tween itself runs linear.
  tweener->SetEase(Ease::Linear);
  tweener->SetInterpolator([vibrato, elasticity](const glm::vec3& start, const glm::vec3& punch, float t) {
    return start + punch * PunchOffset(t, vibrato, elasticity);
  });
  return tweener;
}

// FastBeyond360 animates the angles themselves, so a target such as 720 keeps its full turns.
// Other modes convert to a quaternion, in which 360 degrees is the same orientation as 0 and whole
// turns are lost. The branches produce different tweener types, hence the plain TweenPtr.
TweenPtr Rotate(Transform& transform, const glm::vec3& euler, float duration, RotateMode mode, bool local) {
  if (mode == RotateMode::FastBeyond360) {
    if (local) {
      return Make<glm::vec3>(
          transform, euler, duration, [](Transform& t) { return t.localEulerAngles(); },
          [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); });
    }
    return Make<glm::vec3>(
        transform, euler, duration, [](Transform& t) { return t.eulerAngles(); },
        [](Transform& t, const glm::vec3& v) { t.SetEulerAngles(v); });
  }
  const glm::quat to = scene::EulerToQuat(euler);
  return local ? DoLocalRotateQuaternion(transform, to, duration) : DoRotateQuaternion(transform, to, duration);
}

}  // namespace

// A sine of `vibrato` half-waves under a factor that falls from 1 to 0. With vibrato 2 and
// elasticity 0.5, t = 0.25 gives 1 * 0.75 = 0.75, and t = 0.75 gives -1 * 0.5 * 0.25 = -0.125.
// Elasticity 0 removes the backward swing.
float PunchOffset(float t, int vibrato, float elasticity) {
  t = std::clamp(t, 0.0f, 1.0f);
  float swing = std::sin(3.14159265f * static_cast<float>(std::max(vibrato, 1)) * t);
  if (swing < 0.0f) swing *= elasticity;
  return swing * (1.0f - t);
}

Vector3TweenerPtr DoMove(Transform& transform, const glm::vec3& to, float duration) {
  return Make<glm::vec3>(
      transform, to, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, const glm::vec3& v) { t.SetPosition(v); });
}
// The template argument 0, 1 or 2 picks x, y or z, and false selects position() over
// localPosition().
FloatTweenerPtr DoMoveX(Transform& transform, float to, float duration) { return MoveAxis<0>(transform, to, duration, false); }
FloatTweenerPtr DoMoveY(Transform& transform, float to, float duration) { return MoveAxis<1>(transform, to, duration, false); }
FloatTweenerPtr DoMoveZ(Transform& transform, float to, float duration) { return MoveAxis<2>(transform, to, duration, false); }

Vector3TweenerPtr DoLocalMove(Transform& transform, const glm::vec3& to, float duration) {
  return Make<glm::vec3>(
      transform, to, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
}
FloatTweenerPtr DoLocalMoveX(Transform& transform, float to, float duration) { return MoveAxis<0>(transform, to, duration, true); }
FloatTweenerPtr DoLocalMoveY(Transform& transform, float to, float duration) { return MoveAxis<1>(transform, to, duration, true); }
FloatTweenerPtr DoLocalMoveZ(Transform& transform, float to, float duration) { return MoveAxis<2>(transform, to, duration, true); }

TweenPtr DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  return Rotate(transform, eulerDegrees, duration, mode, false);
}
TweenPtr DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  return Rotate(transform, eulerDegrees, duration, mode, true);
}
RotationTweenerPtr DoRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
  return Make<glm::quat>(
      transform, to, duration, [](Transform& t) { return t.rotation(); },
      [](Transform& t, const glm::quat& q) { t.SetRotation(q); });
}
RotationTweenerPtr DoLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
  return Make<glm::quat>(
      transform, to, duration, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); });
}

Vector3TweenerPtr DoScale(Transform& transform, const glm::vec3& to, float duration) {
  return Make<glm::vec3>(
      transform, to, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}
// Spreads one number over the three axes, so a non-uniform scale ends up uniform.
Vector3TweenerPtr DoScale(Transform& transform, float uniform, float duration) {
  return DoScale(transform, glm::vec3(uniform), duration);
}
FloatTweenerPtr DoScaleX(Transform& transform, float to, float duration) { return ScaleAxis<0>(transform, to, duration); }
FloatTweenerPtr DoScaleY(Transform& transform, float to, float duration) { return ScaleAxis<1>(transform, to, duration); }
FloatTweenerPtr DoScaleZ(Transform& transform, float to, float duration) { return ScaleAxis<2>(transform, to, duration); }

// `punch` is added to the starting scale: from 1, with a punch of 0.2 and vibrato 2, a quarter of
// the way in gives 1 + 0.2 * 0.75 = 1.15, and the end is 1 again.
Vector3TweenerPtr DoPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(DoScale(transform, punch, duration), vibrato, elasticity);
}
// Built on the local move, so the punch is an offset to localPosition().
Vector3TweenerPtr DoPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
  return Punch(DoLocalMove(transform, punch, duration), vibrato, elasticity);
}
// Builds its own Euler tween because Punch needs a vec3 tweener, while DoLocalRotate returns a
// plain TweenPtr that may hold a quaternion one.
Vector3TweenerPtr DoPunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
  auto tweener = Make<glm::vec3>(
      transform, punch, duration, [](Transform& t) { return t.localEulerAngles(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); });
  return Punch(tweener, vibrato, elasticity);
}

}  // namespace engine::anim::tween
