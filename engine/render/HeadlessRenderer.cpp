#include "engine/render/HeadlessRenderer.h"

namespace engine::render {

void HeadlessRenderer::Render() {
  queue_.Build(world_, width_, height_);
  last_ = queue_.Stats();
  ++frames_;
  totalDrawCalls_ += last_.drawCalls;
}

}  // namespace engine::render
