/*
 * Turns the World into flat draw lists for one frame. Build empties the old lists, copies the
 * settings and takes the view from the main camera, then fills each list and sorts those whose
 * order matters. Layer culling and depths need the camera, so without one the lists stay empty.
 * Materials, trails, particle systems and effects are held as raw pointers, so the lists must be
 * used before those objects go away.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffect.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::render {

// The static keeps one address for good, which matters because MeshDraw stores only a pointer to
// its material.
const Material& RenderQueue::DefaultMaterial() {
  static const Material material = [] {
    Material m;
    m.name = "Default";
    return m;
  }();
  return material;
}

// Alpha 0.998 blends, while 0.9995 still counts as opaque.
bool RenderQueue::IsTransparent(const Material& material) { return material.GetColor("_Color").a < 0.999f; }

void RenderQueue::Clear() {
  // This also drops the camera pointer, so hasCamera() is false when Build returns early.
  view_ = ViewSetup{};
  opaque_.clear();
  transparent_.clear();
  outlines_.clear();
  trails_.clear();
  particleSystems_.clear();
  postEffects_.clear();
}

void RenderQueue::Build(scene::World& world, int width, int height) {
  Clear();
  // Copied before the early return because the renderer takes its clear colour from here even
  // without a camera.
  settings_ = RenderSettings::Current();
  view_.width = width;
  view_.height = height;
  Camera* camera = Camera::Main(world);
  if (!camera || width <= 0 || height <= 0) return;
  camera->pixelWidth = width;
  camera->pixelHeight = height;
  view_.camera = camera;
  view_.view = camera->worldToCameraMatrix();
  view_.projection = camera->projectionMatrix();
  view_.viewProjection = view_.projection * view_.view;
  const scene::Transform& ct = camera->transform();
  view_.cameraPosition = ct.position();
  view_.cameraRight = ct.right();
  view_.cameraUp = ct.up();
  view_.cameraForward = ct.forward();

  for (Light* light : world.FindObjectsOfType<Light>()) {
    // The first active directional light found becomes the key light; the loop stops there.
    if (!light->isActiveAndEnabled() || light->type != LightType::Directional) continue;
    view_.hasLight = true;
    view_.lightDirection = light->transform().forward();
    view_.lightColor = glm::vec3(light->color) * light->intensity;
    break;
  }

  for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->isActiveAndEnabled()) continue;
    scene::GameObject& object = renderer->gameObject();
    // Bit n of the mask shows layer n. The & 31 keeps the shift inside 32 bits, so layer 33 tests
    // bit 1.
    if (((camera->cullingMask >> (object.layer() & 31)) & 1) == 0) continue;
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->positions.empty()) continue;
    glm::mat4 model = object.transform().localToWorldMatrix();
    // Column 3 of the matrix is the object's origin, so all its submeshes share one depth. With
    // the camera at z 2 looking along +z, an object at z 7 gets 5; one behind the camera gets a
    // negative depth.
    float depth = glm::dot(glm::vec3(model[3]) - view_.cameraPosition, view_.cameraForward);
    bool any = false;
    for (size_t s = 0; s < filter->mesh->submeshes.size(); ++s) {
      if (filter->mesh->submeshes[s].size() < 3) continue;
      const Material* material = renderer->MaterialFor(s);
      if (!material) material = &DefaultMaterial();
      MeshDraw draw{filter->mesh, s, material, model, depth};
      (IsTransparent(*material) ? transparent_ : opaque_).push_back(std::move(draw));
      any = true;
    }
    // An object with no drawable submesh gets no outline either.
    if (any && renderer->outlineEnabled && renderer->outlineWidth > 0.0f) {
      outlines_.push_back({filter->mesh, model, renderer->outlineColor, renderer->outlineWidth});
    }
  }
  // Front to back saves shading hidden pixels; blended surfaces need back to front. Draws of one
  // mesh and shader stay together where depths tie.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

  for (TrailRenderer* trail : world.FindObjectsOfType<TrailRenderer>()) {
    // Two points make one segment, and DrawTrails divides by the point count minus one.
    if (trail->isActiveAndEnabled() && trail->points().size() >= 2) trails_.push_back(trail);
  }
  for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
    if (system->isActiveAndEnabled() && system->particleCount() > 0) particleSystems_.push_back(system);
  }
  for (ImageEffect* effect : camera->gameObject().GetComponents<ImageEffect>()) {
    if (effect->isActiveAndEnabled()) postEffects_.push_back(effect);
  }
  // Effects of equal order keep the sequence in which GetComponents returned them.
  std::stable_sort(postEffects_.begin(), postEffects_.end(), [](const ImageEffect* a, const ImageEffect* b) { return a->order < b->order; });
}

RenderStats RenderQueue::Stats() const {
  RenderStats stats;
  if (!hasCamera()) return stats;
  stats.skyDraws = 1;
  stats.meshDraws = static_cast<int>(opaque_.size() + transparent_.size());
  stats.outlineDraws = static_cast<int>(outlines_.size());
  stats.trailDraws = static_cast<int>(trails_.size());
  stats.particleDraws = static_cast<int>(particleSystems_.size());
  stats.drawCalls = stats.skyDraws + stats.meshDraws + stats.outlineDraws + stats.trailDraws + stats.particleDraws;
  for (const auto* list : {&opaque_, &transparent_}) {
    for (const MeshDraw& d : *list) stats.triangles += d.mesh->submeshes[d.submesh].size() / 3;
  }
  for (const OutlineDraw& o : outlines_) stats.triangles += o.mesh->triangleCount();
  for (const ParticleSystem* p : particleSystems_) stats.particles += p->particleCount();
  return stats;
}

}  // namespace engine::render
