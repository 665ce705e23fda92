#pragma once
// The camera's post-processing. Effects are components on the main camera's object; each one that is
// enabled runs, in ascending `order` (in component order where orders tie), as one step that reads
// the picture so far and writes the next: the first reads the rendered scene, the last writes the
// window, and the UI is drawn over the result. With no effect enabled the scene goes straight to the
// window and post-processing costs nothing.
//
// ImageEffect is the base: its OnRenderImage gets the step's PostPass and draws through materials
// whose shaders are post shaders (ShaderKind::Post, reading the incoming picture as _MainTex). A step
// that draws nothing passes the picture on unchanged. PostEffect is the plain kind that templates
// author: one material drawn over the whole screen.
//
//   { "type": "PostEffect", "order": 0,
//     "material": { "shader": "Vignette", "colors": { "_Color": "#100828" }, "floats": { "_Falloff": 0.3 } } }
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine::render {

class Camera;

// A rectangle of the picture in pixels from the bottom-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// One step of the camera's post-processing as an effect sees it.
class PostPass {
 public:
  virtual ~PostPass() = default;
  // Pixel size of the picture.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The camera whose frame this is.
  virtual const Camera& camera() const = 0;
  // Draws the whole destination with pass `pass` of the material's shader.
  virtual void Blit(const Material& material, int pass = 0) = 0;
  // The same over one rectangle of the destination only (clipped to the picture).
  virtual void DrawRect(const Material& material, int pass, const PixelRect& rect) = 0;
};

class ImageEffect : public scene::Component {
 public:
  int order = 0;
  // Once per rendered frame while the effect is active and enabled, in the frame's render step.
  virtual void OnRenderImage(PostPass& pass) = 0;
};

class PostEffect final : public ImageEffect {
 public:
  // An invisible vignette until its material says otherwise.
  PostEffect() {
    material->shader = "Vignette";
    material->SetColor("_Color", {0.0f, 0.0f, 0.0f, 1.0f});
    material->SetFloat("_Falloff", 0.0f);
  }
  MaterialPtr material = std::make_shared<Material>();

  void OnRenderImage(PostPass& pass) override {
    if (material) pass.Blit(*material);
  }

  template <class V>
  void Reflect(V& v) {
    if (!material) material = std::make_shared<Material>();
    v("material", *material);
    v("order", order);
  }
};

}  // namespace engine::render
