#pragma once
// `hewn preview --level NAME --out FILE.png`: an overview picture of one level, for checking a
// level's layout at a glance. The level is built as the game builds it (without player or game
// manager), seen by an oblique camera from above that frames everything the level draws, with its
// path drawn over it as a bright magenta ribbon, a green ball at the start and a gold one at the end.
// Fog is left out so the far end reads as clearly as the near one.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "engine/mesh/Bounds.h"
#include "engine/mesh/Mesh.h"
#include "engine/spline/BezierSpline.h"

namespace engine::content {
class ContentStore;
}

namespace app {

struct PreviewColors {
  static constexpr glm::vec4 kPath{1.0f, 0.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kStart{0.1f, 1.0f, 0.25f, 1.0f};
  static constexpr glm::vec4 kEnd{1.0f, 0.78f, 0.0f, 1.0f};
};

// Where the overview camera stands and how it looks.
struct PreviewFraming {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

// The camera that looks down at `pitchDegrees` below the horizon, heading along `heading` (its
// horizontal part; none: +z), from just far enough that every corner of `bounds` shows inside
// `fill` of the picture, for a vertical field of view `fovDegrees` and width / height `aspect`.
PreviewFraming FrameBounds(const engine::mesh::Bounds& bounds, glm::vec3 heading, float pitchDegrees, float fovDegrees,
                           float aspect, float fill = 0.9f);

// A flat strip `width` wide along the path, `lift` above it, seen from either side.
engine::mesh::MeshPtr PathRibbon(const engine::spline::BezierSpline& path, float width, float lift);

// The level names a preview can show: the level list's names that the content has, then any other
// level template under levels/.
std::vector<std::string> KnownLevels(const engine::content::ContentStore& content);

// The exit status: 0 with the picture written; 1 for an unknown level, a level that cannot be built,
// no display or a picture that could not be written (with the reason on stderr).
int RunPreview(const RunOptions& options);

}  // namespace app
