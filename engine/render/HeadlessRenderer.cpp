/*
 * Builds a frame's draw data without drawing it and counts the result. Render fills the queue,
 * runs the post effects against a step that records each submission, then batches the UI, adding
 * both counts to the queue's statistics.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/PostStep.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::render {
namespace {

class RecordingStep final : public PostStep {
 public:
  RecordingStep(const Camera& camera, int width, int height, const ImageEffect& effect, size_t step, bool toWindow,
                std::vector<PostDrawRecord>& out)
      : PostStep(camera, width, height), effect_(effect), step_(step), toWindow_(toWindow), out_(out) {}

 protected:
  void Submit(const ShaderInfo& shader, const Material& material, int pass, const PixelRect& rect,
              bool whole) override {
    out_.push_back({&effect_, effect_.gameObject().name(), step_, shader.name, material, pass, rect, whole, toWindow_});
  }

 private:
  const ImageEffect& effect_;
  size_t step_;
  bool toWindow_;
  std::vector<PostDrawRecord>& out_;
};

}  // namespace

void HeadlessRenderer::RunPostEffects() {
  const auto& effects = queue_.postEffects();
  // The step below dereferences the view's camera, so without one no effect runs.
  if (!queue_.hasCamera()) return;
  for (size_t i = 0; i < effects.size(); ++i) {
    RecordingStep step(*queue_.view().camera, width_, height_, *effects[i], i, i + 1 == effects.size(), postDraws_);
    effects[i]->OnRenderImage(step);
    // Records a plain copy if the effect drew nothing, so each effect leaves at least one record.
    step.Finish();
  }
}

void HeadlessRenderer::Render() {
  queue_.Build(world_, width_, height_);
  // Overwrites the previous frame's totals, so it must precede the additions below.
  last_ = queue_.Stats();
  postDraws_.clear();
  RunPostEffects();
  last_.postPasses = static_cast<int>(postDraws_.size());
  last_.drawCalls += last_.postPasses;
  // The canvas is laid out and batched as the window would draw it; only the drawing is skipped.
  ui::Canvas::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
  ui_.Build(world_);
  last_.uiBatches = static_cast<int>(ui_.batches().size());
  last_.drawCalls += last_.uiBatches;
  ++frames_;
  totalDrawCalls_ += last_.drawCalls;
}

}  // namespace engine::render
