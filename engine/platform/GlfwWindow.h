#pragma once
// The desktop window on GLFW: a resizable window (portrait phone proportions by default) with an
// OpenGL 3.3 core context and vsync. It is an input source (pointer, left button as the first touch,
// keys) and the renderer's surface; focus and minimise changes reach the World as application focus
// and pause at the start of the next frame. The only place that calls GLFW.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/IInputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/render/RenderSurface.h"

struct GLFWwindow;

namespace engine::scene {
class World;
}

namespace engine::platform {

struct GlfwWindowOptions {
  int width = 540;   // window size in screen units
  int height = 960;
  std::string title = "Hewn";
  bool vsync = true;
  bool visible = true;    // hidden windows serve benchmarks and tests
  bool resizable = true;
  int samples = 4;        // multisampling; retried without when the system refuses it
  bool openGlEs = false;  // an OpenGL ES 3.0 context instead (what phones and browsers give)
};

class GlfwWindow final : public input::IInputSource, public render::IRenderSurface {
 public:
  GlfwWindow() = default;
  ~GlfwWindow() override;
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // False with the reason (no display, no OpenGL 3.3 core context) in `error`; never throws.
  bool Open(const GlfwWindowOptions& options, std::string& error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  // The user closed the window, or RequestClose was called.
  bool ShouldClose() const;
  void RequestClose();

  // Where focus and pause changes go (may be null).
  void SetWorld(scene::World* world) { world_ = world; }
  bool focused() const { return focused_; }
  bool iconified() const { return iconified_; }
  int windowWidth() const;
  int windowHeight() const;

  // input::IInputSource: pumps the window's events and feeds them in arrival order.
  void Poll(input::InputState& state, int64_t frame, double seconds) override;

  // render::IRenderSurface
  int framebufferWidth() const override;
  int framebufferHeight() const override;
  render::gl::ProcLoader procLoader() const override;
  void Present() override;

  // GLFW's key code to ours; KeyCode::None for keys the game does not use.
  static input::KeyCode MapKey(int glfwKey);

 private:
  struct Event {
    enum class Kind { Cursor, Button, Key, Focus, Iconify } kind;
    double x = 0.0, y = 0.0;
    int code = 0;
    bool on = false;
  };
  static void OnCursor(GLFWwindow* window, double x, double y);
  static void OnButton(GLFWwindow* window, int button, int action, int mods);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnIconify(GLFWwindow* window, int iconified);
  static GlfwWindow* From(GLFWwindow* window);

  GLFWwindow* window_ = nullptr;
  scene::World* world_ = nullptr;
  std::vector<Event> events_;
  bool focused_ = true;
  bool iconified_ = false;
};

}  // namespace engine::platform
