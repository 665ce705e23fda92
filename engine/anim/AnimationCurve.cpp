/*
 * Builds, edits and evaluates keyed curves. Evaluation folds the time into the keyed range by the
 * wrap modes, finds the two keys around it by binary search and joins them with a cubic. Both the
 * wrapping and the search rely on keys_ being sorted by time, so code that changes the keys has to
 * restore that order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at one time have no slope between them; a single key with the end value avoids the
  // division by zero.
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
  return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, value, 0.0f, 0.0f}});
  return AnimationCurve({Keyframe{t0, value, 0.0f, 0.0f}, Keyframe{t1, value, 0.0f, 0.0f}});
}

void AnimationCurve::SortKeys() {
  // A stable sort keeps keys that share a time in their given order, and Evaluate then starts the
  // following segment from the later one.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float time) { return k.time < time; });
  if (at != keys_.end() && at->time == key.time) return -1;
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return -1;
  // The clash test runs before the erase so that a refused move leaves the curve unchanged. Key
  // `index` itself is skipped, which lets it change value while keeping its time.
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (static_cast<int>(i) != index && keys_[i].time == key.time) return -1;
  }
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < static_cast<int>(keys_.size())) keys_.erase(keys_.begin() + index);
}

// Needs at least one key. A time inside the keyed range comes back as it is, since the wrap modes
// apply only outside it.
float AnimationCurve::WrapTime(float time) const {
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  const float range = end - start;
  if (range <= 0.0f) return start;
  const WrapMode mode = time < start ? preWrapMode_ : time > end ? postWrapMode_ : WrapMode::Clamp;
  switch (mode) {
    case WrapMode::Clamp: return std::clamp(time, start, end);
    case WrapMode::Loop: {
      float local = std::fmod(time - start, range);
      // fmod keeps the sign of its first argument: with keys from 0 to 2, time -0.5 gives -0.5,
      // and adding the range gives 1.5.
      if (local < 0.0f) local += range;
      return start + local;
    }
    case WrapMode::PingPong: {
      // A full cycle is there and back, so twice the range. With keys from 0 to 2, time 3 leaves
      // 3, which is past the range and mirrors to 4 - 3 = 1.
      float local = std::fmod(time - start, 2.0f * range);
      if (local < 0.0f) local += 2.0f * range;
      return start + (local <= range ? local : 2.0f * range - local);
    }
  }
  return std::clamp(time, start, end);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
  time = WrapTime(time);
  // Finds the first key strictly after the time, so a time exactly on a key begins the segment to
  // its right, and the last key's time finds none.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite tangent marks a step: hold the left value until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // The tangents are slopes per second while s runs from 0 to 1, hence the factor dt. On a line
  // from (0, 0) to (2, 4) with slope 2, time 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine::anim
