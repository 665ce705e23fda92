#pragma once
// The renderer's twin for runs without a GPU: it gathers each frame exactly as the GL renderer does
// and counts what would be drawn, so tests and headless runs can check what a frame contains. The
// camera's post effects run here as in the window, and each draw they make is recorded with the
// material as it was drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/loop/FrameSystem.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UiDrawList.h"

namespace engine::scene {
class World;
}

namespace engine::render {

// One draw of a post effect in the last frame.
struct PostDrawRecord {
  const ImageEffect* effect = nullptr;  // the effect whose step it belongs to; valid while it lives
  std::string object;                   // the name of the effect's object
  size_t step = 0;                      // the effect's place among the frame's effects
  std::string shader;                   // the shader drawn with ("Copy" where the material's cannot)
  Material material;                    // a copy, as drawn
  int pass = 0;
  PixelRect rect;
  bool whole = true;      // the rectangle is the whole picture
  bool toWindow = false;  // the last step writes the window
};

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
  const std::vector<PostDrawRecord>& lastPostDraws() const { return postDraws_; }
  int64_t framesRendered() const { return frames_; }
  int64_t totalDrawCalls() const { return totalDrawCalls_; }

 private:
  void RunPostEffects();

  scene::World& world_;
  int width_;
  int height_;
  RenderQueue queue_;
  ui::UiDrawList ui_;
  RenderStats last_;
  std::vector<PostDrawRecord> postDraws_;
  int64_t frames_ = 0;
  int64_t totalDrawCalls_ = 0;
};

}  // namespace engine::render
