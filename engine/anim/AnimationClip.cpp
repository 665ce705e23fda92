/*
 * Moves values between curves and transforms: a track's property is read as a vector, overwritten
 * axis by axis with the curve values, and stored through the matching setter. The read and write
 * switches must stay in step, or a blend would start from one property and land on another.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/scene/Transform.h"

namespace engine::anim {

glm::vec3 ClipTrack::Sample(float time, const glm::vec3& current) const {
  // Starting from the current value matters because an empty curve evaluates to 0, which would
  // reset an axis the track leaves alone.
  glm::vec3 value = current;
  if (!x.empty()) value.x = x.Evaluate(time);
  if (!y.empty()) value.y = y.Evaluate(time);
  if (!z.empty()) value.z = z.Evaluate(time);
  return value;
}

glm::vec3 ReadTrackProperty(const scene::Transform& transform, TrackProperty property) {
  switch (property) {
    case TrackProperty::LocalPosition: return transform.localPosition();
    case TrackProperty::LocalEulerAngles: return transform.localEulerAngles();
    case TrackProperty::LocalScale: return transform.localScale();
  }
  return glm::vec3(0.0f);
}

void WriteTrackProperty(scene::Transform& transform, TrackProperty property, const glm::vec3& value) {
  switch (property) {
    case TrackProperty::LocalPosition: transform.SetLocalPosition(value); break;
    case TrackProperty::LocalEulerAngles: transform.SetLocalEulerAngles(value); break;
    case TrackProperty::LocalScale: transform.SetLocalScale(value); break;
  }
}

}  // namespace engine::anim
