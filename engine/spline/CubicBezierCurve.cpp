/*
 * Evaluates one cubic segment and converts between Bezier time and travelled distance. The
 * constructor integrates speed over equal time steps into cumulative_ and stores the location at
 * each step. Distance queries find their interval in that table and integrate only inside it,
 * while projection uses the stored locations to find a starting region. Both end in GetSample,
 * which builds the full frame from a single time. Arc-length arithmetic runs in double, and
 * results are stored as float.
 */
#include "engine/spline/CubicBezierCurve.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::spline {
namespace {

// 5-point Gauss-Legendre on [-1, 1].
constexpr std::array<double, 5> kGaussX{0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                        0.9061798459386640};
// Weights pair with kGaussX by index and sum to 2, the width of [-1, 1].
constexpr std::array<double, 5> kGaussW{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                        0.2369268850561891, 0.2369268850561891};

// Needs a unit v, or the subtraction would not leave a perpendicular. Switching axis at 0.9 keeps
// the chosen axis well away from parallel, so the normalize never meets a near-zero vector.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  glm::vec3 axis = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(axis - v * glm::dot(axis, v));
}

}  // namespace

CubicBezierCurve::CubicBezierCurve(const SplineNode& start, const SplineNode& end)
    : start_(start),
      end_(end),
      p_{start.position, start.OutControlPoint(), end.InControlPoint(), end.position} {
  cumulative_.resize(kTableIntervals + 1);
  tableLocations_.resize(kTableIntervals + 1);
  double total = 0.0;
  cumulative_[0] = 0.0f;
  tableLocations_[0] = p_[0];
  for (int i = 1; i <= kTableIntervals; ++i) {
    double t0 = double(i - 1) / kTableIntervals, t1 = double(i) / kTableIntervals;
    total += IntegrateSpeed(t0, t1);
    cumulative_[i] = float(total);
    tableLocations_[i] = GetLocation(float(t1));
  }
  // Rounded from the same total as the last table entry, so the two are equal and a distance below
  // length_ falls inside the table.
  length_ = float(total);
}

glm::vec3 CubicBezierCurve::GetLocation(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  float u = 1.0f - t;
  return p_[0] * (u * u * u) + p_[1] * (3.0f * u * u * t) + p_[2] * (3.0f * u * t * t) + p_[3] * (t * t * t);
}

glm::vec3 CubicBezierCurve::Derivative(float t) const {
  float u = 1.0f - t;
  return (p_[1] - p_[0]) * (3.0f * u * u) + (p_[2] - p_[1]) * (6.0f * u * t) + (p_[3] - p_[2]) * (3.0f * t * t);
}

// Repeats the derivative in double, because float rounding would disturb the small length errors
// that GetTimeAtDistance works with.
double CubicBezierCurve::Speed(double t) const {
  double u = 1.0 - t;
  double a = 3.0 * u * u, b = 6.0 * u * t, c = 3.0 * t * t;
  double d[3];
  for (int k = 0; k < 3; ++k) {
    d[k] = (double(p_[1][k]) - p_[0][k]) * a + (double(p_[2][k]) - p_[1][k]) * b + (double(p_[3][k]) - p_[2][k]) * c;
  }
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

double CubicBezierCurve::IntegrateSpeed(double t0, double t1) const {
  double half = 0.5 * (t1 - t0), mid = 0.5 * (t0 + t1), sum = 0.0;
  // Maps the points from [-1, 1] to [t0, t1]: for 0.5 to 0.75, mid is 0.625 and half is 0.125. The
  // final factor half rescales the weights to that width.
  for (size_t k = 0; k < kGaussX.size(); ++k) sum += kGaussW[k] * Speed(mid + half * kGaussX[k]);
  return sum * half;
}

glm::vec3 CubicBezierCurve::GetTangent(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  glm::vec3 chord = p_[3] - p_[0];
  // The curve's own size sets the threshold for a vanishing derivative, so tiny and huge curves
  // behave alike. The 1e-20 keeps it above zero when all points coincide.
  float scale = std::max({glm::length(chord), glm::length(p_[1] - p_[0]), glm::length(p_[2] - p_[3]), 1e-20f});
  glm::vec3 d = Derivative(t);
  if (glm::length(d) > 1e-6f * scale) return glm::normalize(d);
  // A zero handle stops the curve at its end; near there B'(t) ~ B''(t) (t - t_end), so the second
  // derivative gives the direction, reversed at the far end.
  float u = 1.0f - t;
  glm::vec3 dd = (p_[2] - p_[1] * 2.0f + p_[0]) * (6.0f * u) + (p_[3] - p_[2] * 2.0f + p_[1]) * (6.0f * t);
  // For zero handles on a line from x = 0 to x = 4, dd at t = 1 is -24 along x, and the sign flip
  // gives the true direction, +x.
  if (glm::length(dd) > 1e-6f * scale) return glm::normalize(t < 0.5f ? dd : -dd);
  if (glm::length(chord) > 0.0f) return glm::normalize(chord);
  return {0.0f, 0.0f, 1.0f};
}

float CubicBezierCurve::GetDistanceAtTime(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  // t = 0.51 falls in interval 32, so only 0.5 to 0.51 is integrated. The min keeps t = 1 in the
  // last interval.
  int i = std::min(int(t * kTableIntervals), kTableIntervals - 1);
  double t0 = double(i) / kTableIntervals;
  return float(cumulative_[i] + IntegrateSpeed(t0, t));
}

float CubicBezierCurve::GetTimeAtDistance(float distance) const {
  // Written as a negated comparison so that NaN also returns 0.
  if (!(distance > 0.0f) || length_ <= 0.0f) return 0.0f;
  if (distance >= length_) return 1.0f;
  int i = int(std::upper_bound(cumulative_.begin(), cumulative_.end(), distance) - cumulative_.begin()) - 1;
  i = std::clamp(i, 0, kTableIntervals - 1);
  const double start = double(i) / kTableIntervals;
  double lo = start, hi = double(i + 1) / kTableIntervals;
  double base = cumulative_[i], span = double(cumulative_[i + 1]) - base;
  double target = distance - base;
  // First guess by linear interpolation: if interval 10 covers lengths 2.0 to 2.4, distance 2.1
  // starts a quarter of the way in, at 10.25 / 64.
  double t = span > 0.0 ? lo + (hi - lo) * (target / span) : lo;
  // Newton on the arc length, kept inside the bracket; bisects where the speed vanishes.
  for (int iteration = 0; iteration < 8; ++iteration) {
    double error = IntegrateSpeed(start, t) - target;
    if (std::abs(error) < 1e-7 * std::max(1.0, double(length_))) break;
    double speed = Speed(t);
    // Speed is the derivative of arc length, so error / speed is the Newton step.
    double next = speed > 1e-12 ? t - error / speed : 0.5 * (lo + hi);
    // A positive error means t lies too far along and becomes the upper bound; otherwise it
    // becomes the lower one.
    if (error > 0.0) hi = t; else lo = t;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    t = next;
  }
  return float(t);
}

CurveSample CubicBezierCurve::GetSample(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  CurveSample sample;
  sample.timeInCurve = t;
  sample.location = GetLocation(t);
  sample.tangent = GetTangent(t);
  sample.distanceInCurve = GetDistanceAtTime(t);
  sample.scale = start_.scale + (end_.scale - start_.scale) * t;
  sample.roll = start_.roll + (end_.roll - start_.roll) * t;

  glm::vec3 up = start_.up + (end_.up - start_.up) * t;
  up -= sample.tangent * glm::dot(up, sample.tangent);
  // Opposite up vectors cancel halfway, as (0, 1, 0) and (0, -1, 0) do at t = 0.5, so a substitute
  // perpendicular is needed there.
  up = glm::length(up) > 1e-6f ? glm::normalize(up) : AnyPerpendicular(sample.tangent);
  if (sample.roll != 0.0f) up = glm::angleAxis(glm::radians(sample.roll), sample.tangent) * up;
  sample.up = up;
  sample.rotation = glm::quatLookAtLH(sample.tangent, up);
  return sample;
}

CurveSample CubicBezierCurve::GetProjectionSample(const glm::vec3& point) const {
  auto squared = [&](float t) {
    glm::vec3 d = GetLocation(t) - point;
    return glm::dot(d, d);
  };
  // Coarse pass over the table; a later entry wins only when strictly nearer.
  int best = 0;
  glm::vec3 d0 = tableLocations_[0] - point;
  float bestSquared = glm::dot(d0, d0);
  for (int i = 1; i <= kTableIntervals; ++i) {
    glm::vec3 d = tableLocations_[i] - point;
    float s = glm::dot(d, d);
    if (s < bestSquared) {
      bestSquared = s;
      best = i;
    }
  }
  float bestTime = float(best) / kTableIntervals;
  // Golden-section search between the neighbouring table entries.
  double lo = double(std::max(best - 1, 0)) / kTableIntervals;
  // Best entry 10 searches times 9/64 to 11/64; at either end of the curve the range is cut to one
  // interval.
  double hi = double(std::min(best + 1, kTableIntervals)) / kTableIntervals;
  constexpr double kInvPhi = 0.6180339887498949;
  // Golden-ratio spacing makes one old probe land on a new probe position, so each step evaluates
  // only one new point. On [0, 1] the probes are 0.382 and 0.618; keeping [0, 0.618] turns 0.382
  // into the upper probe.
  double a = hi - (hi - lo) * kInvPhi, b = lo + (hi - lo) * kInvPhi;
  float fa = squared(float(a)), fb = squared(float(b));
  for (int iteration = 0; iteration < 48; ++iteration) {
    if (fa <= fb) {
      hi = b; b = a; fb = fa;
      a = hi - (hi - lo) * kInvPhi;
      fa = squared(float(a));
    } else {
      lo = a; a = b; fa = fb;
      b = lo + (hi - lo) * kInvPhi;
      fb = squared(float(b));
    }
  }
  float refined = float(fa <= fb ? a : b);
  // Probes stay inside the range, so a nearest point exactly at the curve's start or end is found
  // only by the table. The refined time therefore has to be strictly nearer to replace it.
  if (squared(refined) < bestSquared) bestTime = refined;
  return GetSample(bestTime);
}

}  // namespace engine::spline
