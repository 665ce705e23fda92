#include "engine/render/HeadlessRenderer.h"

#include "engine/ui/Canvas.h"

namespace engine::render {

void HeadlessRenderer::Render() {
  queue_.Build(world_, width_, height_);
  last_ = queue_.Stats();
  // The canvas is laid out and batched as the window would draw it; only the drawing is skipped.
  ui::Canvas::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
  ui_.Build(world_);
  last_.uiBatches = static_cast<int>(ui_.batches().size());
  last_.drawCalls += last_.uiBatches;
  ++frames_;
  totalDrawCalls_ += last_.drawCalls;
}

}  // namespace engine::render
