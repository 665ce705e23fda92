#pragma once
// One frame of UI as the renderer draws it: all triangles in screen pixels in one vertex array, cut
// into batches that share a texture and a clip rectangle. Neighbouring graphics with the same texture
// and clip go into one batch; draw order is kept, so a different texture in between starts a new one.
// Build reuses the arrays, so a steady frame allocates nothing.
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine::scene {
class World;
}

namespace engine::ui {

struct UiBatch {
  const UiTexture* texture = nullptr;  // null: white
  bool clipped = false;
  Rect clip;
  size_t first = 0;  // vertex range
  size_t count = 0;
};

class UiDrawList {
 public:
  void Build(scene::World& world);
  // Builds from nodes already collected.
  void Build(const std::vector<UiNode>& nodes);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  const std::vector<UiNode>& nodes() const { return nodes_; }

 private:
  std::vector<UiNode> nodes_;
  std::vector<UiVertex> vertices_;
  std::vector<UiVertex> local_;
  std::vector<UiBatch> batches_;
};

}  // namespace engine::ui
