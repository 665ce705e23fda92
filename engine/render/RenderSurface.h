#pragma once
// What the GL renderer needs from a window, so engine/render never calls the windowing library:
// the framebuffer size, a way to look up GL entry points, and presenting the finished frame.
#include "engine/render/GlFunctions.h"

namespace engine::render {

class IRenderSurface {
 public:
  virtual ~IRenderSurface() = default;
  virtual int framebufferWidth() const = 0;
  virtual int framebufferHeight() const = 0;
  // Valid while the surface's GL context is current.
  virtual gl::ProcLoader procLoader() const = 0;
  virtual void Present() = 0;
};

}  // namespace engine::render
