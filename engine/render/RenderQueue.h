#pragma once
// What one frame draws, gathered from the World without touching the GPU: the camera's view, the key
// light, the mesh draws (opaque front to back, then transparent back to front), outlines, trails,
// particle systems and the camera's post effects. The GL renderer draws it; the headless renderer only
// counts it, so both agree on what a frame contains.
#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine::scene {
class World;
}

namespace engine::render {

class Camera;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class ImageEffect;

// Draw calls of one frame by kind. drawCalls is the sum and matches the GL renderer's count. Post
// passes are the draws the effects make, known only once they ran: the renderers count them.
struct RenderStats {
  int drawCalls = 0;
  int skyDraws = 0;
  int meshDraws = 0;
  int outlineDraws = 0;
  int trailDraws = 0;
  int particleDraws = 0;
  int postPasses = 0;
  int uiBatches = 0;  // canvas draws: one per texture and clip run
  size_t triangles = 0;
  size_t particles = 0;
};

struct MeshDraw {
  mesh::MeshPtr mesh;
  size_t submesh = 0;
  const Material* material = nullptr;  // never null: a default white Lit material stands in
  glm::mat4 model{1.0f};
  float depth = 0.0f;  // along the camera's forward, for sorting
};

struct OutlineDraw {
  mesh::MeshPtr mesh;  // the whole mesh, all submeshes in one draw
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  float width = 0.03f;
};

struct ViewSetup {
  Camera* camera = nullptr;
  int width = 0;
  int height = 0;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
  glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
  glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
  bool hasLight = false;
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  glm::vec3 lightColor{0.0f};                    // colour times intensity
};

class RenderQueue {
 public:
  // Gathers the frame for the main camera drawing to a screen of width x height pixels (which also
  // updates that camera's pixel size). Without a camera the frame only clears.
  void Build(scene::World& world, int width, int height);

  const ViewSetup& view() const { return view_; }
  const RenderSettings& settings() const { return settings_; }
  const std::vector<MeshDraw>& opaque() const { return opaque_; }
  const std::vector<MeshDraw>& transparent() const { return transparent_; }
  const std::vector<OutlineDraw>& outlines() const { return outlines_; }
  const std::vector<const TrailRenderer*>& trails() const { return trails_; }
  const std::vector<const ParticleSystem*>& particleSystems() const { return particleSystems_; }
  // The enabled effects of the main camera's object, in the order they run.
  const std::vector<ImageEffect*>& postEffects() const { return postEffects_; }
  bool hasCamera() const { return view_.camera != nullptr; }

  // Every count but postPasses.
  RenderStats Stats() const;

  static const Material& DefaultMaterial();
  // A material is drawn blended when its main colour is see-through.
  static bool IsTransparent(const Material& material);

 private:
  void Clear();
  ViewSetup view_;
  RenderSettings settings_;
  std::vector<MeshDraw> opaque_;
  std::vector<MeshDraw> transparent_;
  std::vector<OutlineDraw> outlines_;
  std::vector<const TrailRenderer*> trails_;
  std::vector<const ParticleSystem*> particleSystems_;
  std::vector<ImageEffect*> postEffects_;
};

}  // namespace engine::render
