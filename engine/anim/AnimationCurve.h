#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite interpolation: the
// shape designers author for slow motion, window scale-ins, flyer paths and procedural clips.
//
// JSON: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...],
//        "preWrapMode": "Clamp", "postWrapMode": "Loop"}
#include <array>
#include <utility>
#include <vector>

#include "engine/content/JsonReader.h"

namespace engine::anim {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key, value units per second
  float outTangent = 0.0f;  // slope leaving the key

  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

// What the curve does outside its first and last key.
enum class WrapMode {
  Clamp,     // hold the end value
  Loop,      // repeat the keyed range
  PingPong,  // repeat it forwards, then backwards
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shape from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // A flat line at `value` between t0 and t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  // The value at `time`; 0 for an empty curve, the key's value for a single key.
  float Evaluate(float time) const;

  // Inserts a key in time order and returns its index; -1 (nothing added) when a key already sits
  // at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  // Replaces key `index` and returns its new index after re-sorting; -1 for a bad index or when
  // another key already sits at the new time (the curve is then unchanged).
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  const std::vector<Keyframe>& keys() const { return keys_; }
  size_t length() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }

  WrapMode preWrapMode() const { return preWrapMode_; }
  WrapMode postWrapMode() const { return postWrapMode_; }
  void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
  void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

  template <class V>
  void Reflect(V& v) {
    v("keys", keys_);
    v("preWrapMode", preWrapMode_);
    v("postWrapMode", postWrapMode_);
    SortKeys();  // authored keys may come in any order
  }

 private:
  void SortKeys();
  float WrapTime(float time) const;

  std::vector<Keyframe> keys_;
  WrapMode preWrapMode_ = WrapMode::Clamp;
  WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace engine::anim

template <>
struct engine::content::EnumNames<engine::anim::WrapMode> {
  static constexpr std::array names{
      std::pair{"Clamp", engine::anim::WrapMode::Clamp},
      std::pair{"Loop", engine::anim::WrapMode::Loop},
      std::pair{"PingPong", engine::anim::WrapMode::PingPong},
  };
};
