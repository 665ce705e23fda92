/*
 * Turns UI nodes into screen-space vertices and the batches that cover them. Build(world) collects
 * the nodes and passes them to the other Build, which has each graphic fill local_, then moves
 * those vertices to the screen and appends them.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
bool SameClip(const UiBatch& b, const UiNode& n) {
  if (b.clipped != n.clipped) return false;
  if (!b.clipped) return true;
  // Exact comparison works because graphics under the same mask carry copies of one rectangle.
  return b.clip.x == n.clip.x && b.clip.y == n.clip.y && b.clip.width == n.clip.width && b.clip.height == n.clip.height;
}
}  // namespace

void UiDrawList::Build(scene::World& world) {
  UiTree::Collect(world, nodes_);
  Build(nodes_);
}

void UiDrawList::Build(const std::vector<UiNode>& nodes) {
  vertices_.clear();
  batches_.clear();
  for (const UiNode& node : nodes) {
    if (!node.visible || node.alpha <= 0.0f) continue;
    if (node.clipped && (node.clip.width <= 0.0f || node.clip.height <= 0.0f)) continue;
    local_.clear();
    node.graphic->Populate(local_);
    if (local_.empty()) continue;
    const UiTexture* texture = node.graphic->texture();
    if (batches_.empty() || batches_.back().texture != texture || !SameClip(batches_.back(), node)) {
      batches_.push_back({texture, node.clipped, node.clip, vertices_.size(), 0});
    }
    const scene::Transform& t = node.graphic->transform();
    const glm::mat4 m = t.localToWorldMatrix();
    render::Camera* camera = node.canvas ? node.canvas->eventCamera() : nullptr;
    for (UiVertex v : local_) {
      glm::vec3 world(m * glm::vec4(v.position, 0.0f, 1.0f));
      // Without a camera, world units are already screen pixels.
      v.position = camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
      v.color.a *= node.alpha;
      vertices_.push_back(v);
    }
    // Counted from the batch's start, so earlier nodes stay included: first 6 and 18 vertices in
    // all give 12.
    batches_.back().count = vertices_.size() - batches_.back().first;
  }
}

}  // namespace engine::ui
