#pragma once
// The renderer's twin for runs without a GPU: it gathers each frame exactly as the GL renderer does
// and counts what would be drawn, so tests and headless runs can check what a frame contains.
#include <cstdint>

#include "engine/loop/FrameSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UiDrawList.h"

namespace engine::scene {
class World;
}

namespace engine::render {

class HeadlessRenderer final : public loop::FrameSystem {
 public:
  HeadlessRenderer(scene::World& world, int width = 540, int height = 960) : world_(world), width_(width), height_(height) {}

  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void Render() override;

  const RenderStats& lastStats() const { return last_; }
  const RenderQueue& lastQueue() const { return queue_; }
  const ui::UiDrawList& lastUi() const { return ui_; }
  int64_t framesRendered() const { return frames_; }
  int64_t totalDrawCalls() const { return totalDrawCalls_; }

 private:
  scene::World& world_;
  int width_;
  int height_;
  RenderQueue queue_;
  ui::UiDrawList ui_;
  RenderStats last_;
  int64_t frames_ = 0;
  int64_t totalDrawCalls_ = 0;
};

}  // namespace engine::render
