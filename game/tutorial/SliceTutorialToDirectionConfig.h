#pragma once
// How the cut hint is turned and mirrored for one swing direction: the hint is drawn for a swing to
// the right, and each direction's record turns its root, scales it (a negative axis mirrors it) and
// scales the hand so the finger still points the right way.
//
//   { "sliceDirection": [-1, 0, 0], "rootRotation": [0, 0, 0], "rootScale": [-1, 1, 1],
//     "fingerImageScale": [-1, 1, 1] }
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game::tutorial {

struct SliceTutorialToDirectionConfig {
  glm::vec3 sliceDirection{1.0f, 0.0f, 0.0f};
  glm::vec3 rootRotation{0.0f};  // Euler angles, degrees
  glm::vec3 rootScale{1.0f};
  glm::vec3 fingerImageScale{1.0f};

  const glm::vec3& SliceDirection() const { return sliceDirection; }
  glm::quat RootRotation() const { return glm::quat(glm::radians(rootRotation)); }
  const glm::vec3& RootScale() const { return rootScale; }
  const glm::vec3& FingerImageScale() const { return fingerImageScale; }

  // The direction this record is for, within a squared difference below 1e-10.
  bool IsFor(const glm::vec3& direction) const {
    const glm::vec3 d = sliceDirection - direction;
    return glm::dot(d, d) < 1e-10f;
  }

  template <class V>
  void Reflect(V& v) {
    v("sliceDirection", sliceDirection);
    v("rootRotation", rootRotation);
    v("rootScale", rootScale);
    v("fingerImageScale", fingerImageScale);
  }
};

}  // namespace game::tutorial
