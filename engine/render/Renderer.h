#pragma once
// The forward renderer on OpenGL 3.3 core (the GLES 3.0 subset): each frame it gathers the World
// through a RenderQueue and draws the sky gradient, opaque meshes, outlines (inverted hulls), blended
// meshes, trails and particles, then the camera's post effects (PostEffect.h: the scene goes to an
// offscreen target only while one is enabled, each effect reads one target and writes the other, the
// last writes the window), then the UI, and presents. A frame system: its Render hook does the work.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FrameSystem.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/UiDrawList.h"

namespace engine::scene {
class World;
}

namespace engine::render {

class Renderer final : public loop::FrameSystem {
 public:
  Renderer(scene::World& world, IRenderSurface& surface);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Loads GL and builds every shader; false with the reason. Until it succeeds Render does nothing.
  // GlslEs300 expects an OpenGL ES 3.0 context.
  bool Initialize(std::string& error, ShaderDialect dialect = ShaderDialect::Glsl330);
  bool ready() const { return ready_; }

  void Render() override;

  // Writes the next rendered frame to `path` as PNG, before it is presented.
  void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
  // Whether the last requested screenshot was written.
  bool screenshotWritten() const { return screenshotWritten_; }
  // Keeps a copy of the next rendered frame's pixels (bottom row first) for lastCapture().
  void RequestCapture() { captureRequested_ = true; }
  const std::vector<uint8_t>& lastCapture() const { return capture_; }
  int lastCaptureWidth() const { return captureWidth_; }
  int lastCaptureHeight() const { return captureHeight_; }
  // Waits for the GPU to finish the frame (benchmarks time whole frames with it).
  void Finish();
  // Draw calls actually issued in the last frame, by kind.
  const RenderStats& lastStats() const { return stats_; }
  const RenderQueue& lastQueue() const { return queue_; }
  const std::string& glVersion() const { return glVersion_; }

 private:
  struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;  // a texture; a renderbuffer in the multisampled scene target
    GLuint depth = 0;
  };
  ShaderProgram* Program(const std::string& name);
  void SetSceneUniforms(ShaderProgram& program);
  void BindMaterial(ShaderProgram& program, const Material& material, GLuint mainTexture);
  ShaderProgram& ProgramFor(const ShaderInfo& info);
  void DrawSky();
  void DrawMeshes(const std::vector<MeshDraw>& draws, bool blended);
  void DrawOutlines();
  void DrawTrails();
  void DrawParticles();
  class GlPostStep;
  void RunPostPasses(int width, int height);
  void DrawPost(const ShaderInfo& shader, const Material& material, const PixelRect& rect, bool whole, GLuint source);
  void StreamTriangles(const std::vector<float>& vertices);
  bool EnsureTargets(int width, int height);
  bool MakeSceneTarget(int width, int height);
  void ReleaseTargets();
  static void ReleaseTarget(Target& target, bool colorIsRenderbuffer);
  void ReadBack(int width, int height);
  void DrawUi(int width, int height);
  GLuint UiTexture(const ui::UiTexture* texture);

  scene::World& world_;
  IRenderSurface& surface_;
  bool ready_ = false;
  std::string glVersion_;
  std::vector<std::unique_ptr<ShaderProgram>> programs_;
  GpuMeshCache meshes_;
  RenderQueue queue_;
  RenderStats stats_;
  uint64_t frame_ = 0;
  GLuint emptyVao_ = 0;
  GLuint streamVao_ = 0;
  GLuint streamBuffer_ = 0;
  size_t streamCapacity_ = 0;
  GLuint whiteTexture_ = 0;
  Target targets_[2];
  // While post effects run, the scene is drawn here with the window's multisampling and resolved
  // into targets_[0], so edges look the same with and without effects. Unused without multisampling.
  Target sceneTarget_;
  int windowSamples_ = 0;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  std::vector<float> scratch_;
  struct UploadedTexture {
    GLuint id = 0;
    uint64_t version = 0;
  };
  ui::UiDrawList ui_;
  std::map<uint64_t, UploadedTexture> uiTextures_;
  GLuint uiVao_ = 0;
  GLuint uiBuffer_ = 0;
  size_t uiCapacity_ = 0;
  std::string screenshotPath_;
  bool screenshotWritten_ = false;
  bool captureRequested_ = false;
  std::vector<uint8_t> capture_;
  int captureWidth_ = 0;
  int captureHeight_ = 0;
  bool reportedTargetFailure_ = false;
};

}  // namespace engine::render
