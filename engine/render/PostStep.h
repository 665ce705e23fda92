#pragma once
// One step of the post-processing as the renderers carry it out, with the rules both share so the GL
// renderer and its headless twin agree draw for draw:
//   - a material whose shader is not a post shader is drawn with "Copy" instead (logged once per name);
//   - a pass the shader does not have draws nothing (logged once per shader and pass);
//   - a rectangle is clipped to the picture; one left empty draws nothing;
//   - when the first draw of a step covers only a rectangle, the incoming picture is copied first, so
//     the rest of the destination carries it on rather than an older frame;
//   - an effect that drew nothing passes the picture on with one "Copy" draw (Finish).
// The renderer's own Submit does the drawing of each draw that passes these rules.
#include <string>

#include "engine/render/PostEffect.h"
#include "engine/render/ShaderLibrary.h"

namespace engine::render {

class PostStep : public PostPass {
 public:
  PostStep(const Camera& camera, int width, int height) : camera_(camera), width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  const Camera& camera() const override { return camera_; }
  void Blit(const Material& material, int pass = 0) override;
  void DrawRect(const Material& material, int pass, const PixelRect& rect) override;

  // Called once the effect is done with the step.
  void Finish();
  int draws() const { return draws_; }

  // The passes a material can draw with: its shader's, or 1 when it falls back to "Copy".
  static int PassCount(const Material& material);
  // The material that carries the picture on unchanged.
  static const Material& CopyMaterial();

 protected:
  // Draws `material` with `shader` (already checked) over `rect` of the destination; `whole` when the
  // rectangle is the whole picture.
  virtual void Submit(const ShaderInfo& shader, const Material& material, int pass, const PixelRect& rect,
                      bool whole) = 0;

 private:
  void Draw(const Material& material, int pass, const PixelRect& rect, bool whole);

  const Camera& camera_;
  int width_;
  int height_;
  int draws_ = 0;
};

}  // namespace engine::render
