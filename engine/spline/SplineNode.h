#pragma once
// One authored point of a path. Handles are offsets from the node's position, so a path written
// with positions only is made of straight segments:
//
//   { "position": [0, 0, 0], "handleOut": [0, 0, 2] }
//
// The in handle mirrors the out handle (a smooth node) unless `mirrored` is false, in which case
// `handleIn` is used as written (a corner).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::spline {

struct SplineNode {
  glm::vec3 position{0.0f};
  glm::vec3 handleOut{0.0f};  // offset to the control point that leaves this node, world units; default none
  glm::vec3 handleIn{0.0f};   // offset to the control point that enters this node; used only when !mirrored
  bool mirrored = true;       // true: the in handle is -handleOut
  glm::vec3 up{0.0f, 1.0f, 0.0f};  // blended along the curves into the samples' up vectors
  glm::vec2 scale{1.0f, 1.0f};     // blended along the curves, for meshes bent along the path
  float roll = 0.0f;               // degrees about the tangent, blended along the curves

  glm::vec3 OutControlPoint() const { return position + handleOut; }
  glm::vec3 InControlPoint() const { return position + (mirrored ? -handleOut : handleIn); }

  template <class V>
  void Reflect(V& v) {
    v("position", position);
    v("handleOut", handleOut);
    v("handleIn", handleIn);
    v("mirrored", mirrored);
    v("up", up);
    v("scale", scale);
    v("roll", roll);
  }
};

}  // namespace engine::spline
