#pragma once
// A procedural clip: curves that drive the local position, rotation (Euler degrees) or scale of the
// animated object and of children found by path ("Blade/Tip"), plus named events at clip times.
//
// JSON: {"length": 0.4, "loop": false,
//        "tracks": [{"path": "Blade", "property": "LocalEulerAngles",
//                    "y": {"keys": [{"time": 0, "value": -60}, {"time": 0.4, "value": 60}]}}],
//        "events": [{"time": 0.2, "name": "hit"}]}
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/JsonReader.h"

namespace engine::scene {
class Transform;
}

namespace engine::anim {

enum class TrackProperty { LocalPosition, LocalEulerAngles, LocalScale };

// One property of one object; an axis without keys is left as it is.
struct ClipTrack {
  std::string path;  // below the animated object; "" for the object itself
  TrackProperty property = TrackProperty::LocalPosition;
  AnimationCurve x, y, z;

  template <class V>
  void Reflect(V& v) {
    v("path", path);
    v("property", property);
    v("x", x);
    v("y", y);
    v("z", z);
  }
  // Writes the value at `time` over `current`, axis by axis.
  glm::vec3 Sample(float time, const glm::vec3& current) const;
};

struct ClipEvent {
  float time = 0.0f;  // seconds into the clip
  std::string name;

  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("name", name);
  }
};

struct AnimationClip {
  float length = 1.0f;  // seconds; normalised time 1 is the end
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;

  template <class V>
  void Reflect(V& v) {
    v("length", length);
    v("loop", loop);
    v("tracks", tracks);
    v("events", events);
  }
};

// Reads and writes a track's property on a transform.
glm::vec3 ReadTrackProperty(const scene::Transform& transform, TrackProperty property);
void WriteTrackProperty(scene::Transform& transform, TrackProperty property, const glm::vec3& value);

}  // namespace engine::anim

template <>
struct engine::content::EnumNames<engine::anim::TrackProperty> {
  static constexpr std::array names{
      std::pair{"LocalPosition", engine::anim::TrackProperty::LocalPosition},
      std::pair{"LocalEulerAngles", engine::anim::TrackProperty::LocalEulerAngles},
      std::pair{"LocalScale", engine::anim::TrackProperty::LocalScale},
  };
};
