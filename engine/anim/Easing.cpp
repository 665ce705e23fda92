/*
 * Turns linear progress into eased progress. Evaluate clamps its input, describes most families by
 * one accelerating curve in a small lambda, and switches on the shape. Out and InOut derive the
 * other variants by mirroring that curve, so a family's formula stands in one place. Elastic has
 * its own in and out functions, and Bounce goes the other way, from its out curve to the in form.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four equally steep parabolas that meet at 1. With d = 2.75 the first lands at t = 0.364, and the
// later ones dip to 0.75, 0.9375 and 0.984375. Shifting t puts each lowest point in the middle of
// its stretch.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The elastic wobble decays as 2^(-10 t); amplitude above 1 shifts the phase so the curve still
// starts and ends exactly on its end values.
float ElasticPhase(float amplitude, float period) {
  if (amplitude <= 1.0f) return period / 4.0f;
  return period / (2.0f * kPi) * std::asin(1.0f / amplitude);
}

float InElastic(float t, float amplitude, float period) {
  // The decay factor is still 2^-10 at t = 0, so the end values are returned directly.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  const float a = std::max(amplitude, 1.0f);
  const float s = ElasticPhase(amplitude, period);
  t -= 1.0f;
  return -(a * std::exp2(10.0f * t) * std::sin((t - s) * 2.0f * kPi / period));
}

float OutElastic(float t, float amplitude, float period) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  const float a = std::max(amplitude, 1.0f);
  const float s = ElasticPhase(amplitude, period);
  return a * std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

template <class In>
float InOut(float t, In in) {
  return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}
template <class In>
float Out(float t, In in) {
  return 1.0f - in(1.0f - t);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto power = [](int n) { return [n](float x) { return std::pow(x, static_cast<float>(n)); }; };
  auto sine = [](float x) { return 1.0f - std::cos(x * kPi / 2.0f); };
  // The formula gives about 0.001 at x = 0, so zero is pinned to avoid a small jump.
  auto expo = [](float x) { return x <= 0.0f ? 0.0f : std::exp2(10.0f * x - 10.0f); };
  auto circ = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
  auto back = [overshoot](float x) { return x * x * ((overshoot + 1.0f) * x - overshoot); };
  auto bounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return Out(t, sine);
    case Ease::InOutSine: return InOut(t, sine);
    case Ease::InQuad: return power(2)(t);
    case Ease::OutQuad: return Out(t, power(2));
    case Ease::InOutQuad: return InOut(t, power(2));
    case Ease::InCubic: return power(3)(t);
    case Ease::OutCubic: return Out(t, power(3));
    case Ease::InOutCubic: return InOut(t, power(3));
    case Ease::InQuart: return power(4)(t);
    case Ease::OutQuart: return Out(t, power(4));
    case Ease::InOutQuart: return InOut(t, power(4));
    case Ease::InQuint: return power(5)(t);
    case Ease::OutQuint: return Out(t, power(5));
    case Ease::InOutQuint: return InOut(t, power(5));
    case Ease::InExpo: return t >= 1.0f ? 1.0f : expo(t);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : Out(t, expo);
    case Ease::InOutExpo: return t <= 0.0f || t >= 1.0f ? t : InOut(t, expo);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return Out(t, circ);
    case Ease::InOutCirc: return InOut(t, circ);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return Out(t, back);
    case Ease::InOutBack: {
      // The classic InOutBack overshoots by the same distance on both halves.
      const float s = overshoot * 1.525f;
      // InOut halves the output, so the dip has to be twice as deep: 1.70158 becomes about 2.595,
      // which dips by 0.2 and comes out as 0.1.
      auto halfBack = [s](float x) { return x * x * ((s + 1.0f) * x - s); };
      return InOut(t, halfBack);
    }
    case Ease::InElastic: return InElastic(t, overshoot, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, overshoot, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: {
      const float p = period > 0.0f ? period : 0.45f;
      // Each half runs a complete elastic curve on its own 0..1 progress, and both meet at 0.5.
      if (t < 0.5f) return InElastic(t * 2.0f, overshoot, p) * 0.5f;
      return OutElastic(t * 2.0f - 1.0f, overshoot, p) * 0.5f + 0.5f;
    }
    case Ease::InBounce: return bounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, bounce);
  }
  return t;
}

// Looks the value up in the EnumNames table, so a new shape needs an entry there as well as a case
// in Evaluate.
const char* Easing::Name(Ease ease) {
  for (const auto& [name, value] : content::EnumNames<Ease>::names) {
    if (value == ease) return name;
  }
  return "?";
}

}  // namespace engine::anim
