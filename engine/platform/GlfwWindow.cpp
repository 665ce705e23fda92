/*
 * Turns GLFW callbacks into an ordered event queue and replays it into the input state and the
 * World on each Poll. Open starts the library, creates the window and context, then hooks up
 * callbacks that find their object through the window's user pointer. Those callbacks only append
 * to events_; Poll converts coordinates and calls out, so input and World handlers do not run
 * inside a GLFW callback. Close undoes Open, and without a window the size queries give 0 while
 * Poll and Present do nothing.
 */
#include "engine/platform/GlfwWindow.h"

#include <cstring>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/scene/World.h"

namespace engine::platform {
namespace {

// Text of the latest GLFW error, kept because glfwInit and glfwCreateWindow themselves report
// failure only as a false or null result. Open clears it so that an earlier failure is not quoted.
std::string g_lastGlfwError;

void OnGlfwError(int code, const char* description) {
  g_lastGlfwError = description ? description : "unknown error";
  core::Log::Warning("GlfwWindow: GLFW error " + std::to_string(code) + ": " + g_lastGlfwError);
}

// GLFW returns a function pointer while the loader type wants void*, so the bits are copied
// instead of cast between the two kinds of pointer. The lookup needs a current context, which Open
// provides.
void* LoadGlProc(const char* name) {
  GLFWglproc proc = glfwGetProcAddress(name);
  void* address = nullptr;
  static_assert(sizeof(proc) == sizeof(address));
  std::memcpy(&address, &proc, sizeof(address));
  return address;
}

}  // namespace

GlfwWindow::~GlfwWindow() { Close(); }

GlfwWindow* GlfwWindow::From(GLFWwindow* window) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window)); }

bool GlfwWindow::Open(const GlfwWindowOptions& options, std::string& error) {
  // Reopening drops the previous window first, so its handle is not lost and each successful
  // glfwInit stays paired with one glfwTerminate.
  Close();
  // GLFW allows this call before glfwInit, and it has to come first for the reason of a failed
  // init to be captured.
  glfwSetErrorCallback(&OnGlfwError);
  g_lastGlfwError.clear();
  if (!glfwInit()) {
    error = "cannot start the window system (" + (g_lastGlfwError.empty() ? std::string("no display?") : g_lastGlfwError) + ")";
    return false;
  }
  // GLFW hints persist from one window creation to the next, so each attempt starts from the
  // defaults. The sample count is a parameter because it is the one thing the retry changes.
  auto hints = [&](int samples) {
    glfwDefaultWindowHints();
    if (options.openGlEs) {
      glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
      glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
      glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
      glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    glfwWindowHint(GLFW_SAMPLES, samples);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
  };
  // GLFW rejects a width or height that is not positive, so such values fall back to the default
  // size, each on its own: 800 x 0 opens as 800 x 960.
  int width = options.width > 0 ? options.width : 540;
  int height = options.height > 0 ? options.height : 960;
  hints(options.samples);
  window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
  if (!window_ && options.samples > 0) {
    hints(0);
    window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
  }
  if (!window_) {
    error = std::string("cannot open a window with an ") + (options.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context (" +
            (g_lastGlfwError.empty() ? std::string("the driver refused it") : g_lastGlfwError) +
            "); software rendering may help: LIBGL_ALWAYS_SOFTWARE=1";
    // Close returns early when window_ is null, so a failed Open has to shut the library down
    // itself.
    glfwTerminate();
    return false;
  }
  // The callbacks reach this object through the stored address, so it must be set before they can
  // fire and the object must stay in place while the window is open.
  glfwSetWindowUserPointer(window_, this);
  glfwMakeContextCurrent(window_);
  // The swap interval applies to the current context, so this has to follow
  // glfwMakeContextCurrent.
  glfwSwapInterval(options.vsync ? 1 : 0);
  glfwSetCursorPosCallback(window_, &OnCursor);
  glfwSetMouseButtonCallback(window_, &OnButton);
  glfwSetKeyCallback(window_, &OnKey);
  glfwSetWindowFocusCallback(window_, &OnFocus);
  glfwSetWindowIconifyCallback(window_, &OnIconify);
  // A hidden window does not receive focus, so it is counted as focused; otherwise a hidden run
  // would start out looking like a game in the background.
  focused_ = !options.visible || glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE;
  iconified_ = false;
  double x = 0.0, y = 0.0;
  glfwGetCursorPos(window_, &x, &y);
  // GLFW reports the cursor only when it moves, so the starting position is queued by hand to give
  // the first Poll a pointer position even if the mouse stays still.
  events_.push_back({Event::Kind::Cursor, x, y, 0, false});
  return true;
}

void GlfwWindow::Close() {
  if (!window_) return;
  glfwDestroyWindow(window_);
  window_ = nullptr;
  // Events left from this window must not be replayed into the next one after another Open.
  events_.clear();
  glfwTerminate();
}

// No window counts as closed, so a main loop that tests this also ends after a failed Open or a
// Close.
bool GlfwWindow::ShouldClose() const { return !window_ || glfwWindowShouldClose(window_); }

void GlfwWindow::RequestClose() {
  if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

int GlfwWindow::windowWidth() const {
  int w = 0, h = 0;
  if (window_) glfwGetWindowSize(window_, &w, &h);
  return w;
}
int GlfwWindow::windowHeight() const {
  int w = 0, h = 0;
  if (window_) glfwGetWindowSize(window_, &w, &h);
  return h;
}
int GlfwWindow::framebufferWidth() const {
  int w = 0, h = 0;
  if (window_) glfwGetFramebufferSize(window_, &w, &h);
  return w;
}
int GlfwWindow::framebufferHeight() const {
  int w = 0, h = 0;
  if (window_) glfwGetFramebufferSize(window_, &w, &h);
  return h;
}

render::gl::ProcLoader GlfwWindow::procLoader() const { return &LoadGlProc; }

void GlfwWindow::Present() {
  if (window_) glfwSwapBuffers(window_);
}

input::KeyCode GlfwWindow::MapKey(int key) {
  using input::KeyCode;
  // The offset arithmetic relies on KeyCode listing its letters, digits and function keys without
  // gaps and in GLFW's order. GLFW_KEY_C is 2 past GLFW_KEY_A, so it becomes KeyCode::A + 2.
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
  switch (key) {
    case GLFW_KEY_ESCAPE: return KeyCode::Escape;
    case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
    case GLFW_KEY_SPACE: return KeyCode::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return KeyCode::Return;
    case GLFW_KEY_TAB: return KeyCode::Tab;
    case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
    case GLFW_KEY_UP: return KeyCode::UpArrow;
    case GLFW_KEY_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

void GlfwWindow::OnCursor(GLFWwindow* window, double x, double y) {
  if (GlfwWindow* self = From(window)) self->events_.push_back({Event::Kind::Cursor, x, y, 0, false});
}
void GlfwWindow::OnButton(GLFWwindow* window, int button, int action, int) {
  if (action == GLFW_REPEAT) return;
  if (GlfwWindow* self = From(window)) self->events_.push_back({Event::Kind::Button, 0, 0, button, action == GLFW_PRESS});
}
void GlfwWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
  // A held key makes GLFW send repeats; dropping them leaves one press and one release per stroke
  // in the queue.
  if (action == GLFW_REPEAT) return;
  if (GlfwWindow* self = From(window)) self->events_.push_back({Event::Kind::Key, 0, 0, key, action == GLFW_PRESS});
}
void GlfwWindow::OnFocus(GLFWwindow* window, int focused) {
  if (GlfwWindow* self = From(window)) self->events_.push_back({Event::Kind::Focus, 0, 0, 0, focused == GLFW_TRUE});
}
void GlfwWindow::OnIconify(GLFWwindow* window, int iconified) {
  if (GlfwWindow* self = From(window)) self->events_.push_back({Event::Kind::Iconify, 0, 0, 0, iconified == GLFW_TRUE});
}

void GlfwWindow::Poll(input::InputState& state, int64_t, double) {
  if (!window_) return;
  // The callbacks run inside this call and fill events_. The sizes are read afterwards, so a
  // resize handled here already counts for the whole batch.
  glfwPollEvents();
  // Cursor positions come in screen units from the top-left; the game wants framebuffer pixels from
  // the bottom-left (they differ on high-density screens).
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window_, &ww, &wh);
  glfwGetFramebufferSize(window_, &fw, &fh);
  // With a 540 x 960 window on a 1080 x 1920 framebuffer both scales are 2, so a cursor at (100,
  // 200) becomes (200, (960 - 200) * 2) = (200, 1520). A zero window size gives scale 1 instead of
  // a division by zero.
  double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0, sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
  std::vector<Event> events;
  // The batch is moved out before any handler runs, so a handler that closes the window or causes
  // new events cannot change the vector being walked. New events wait for the next Poll.
  events.swap(events_);
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Kind::Cursor:
        state.SetPointerPosition({static_cast<float>(e.x * sx), static_cast<float>((wh - e.y) * sy)});
        break;
      case Event::Kind::Button:
        state.SetPointerButton(e.code, e.on);
        break;
      case Event::Kind::Key:
        state.SetKey(MapKey(e.code), e.on);
        break;
      case Event::Kind::Focus:
        // An event that matches the stored state is dropped, so the World hears only of real
        // changes. Iconify below works the same way.
        if (focused_ == e.on) break;
        focused_ = e.on;
        if (!e.on) state.Reset();  // a button held while focus left would otherwise stay down
        if (world_) world_->NotifyApplicationFocus(e.on);
        break;
      case Event::Kind::Iconify:
        if (iconified_ == e.on) break;
        iconified_ = e.on;
        if (world_) world_->NotifyApplicationPause(e.on);
        break;
    }
  }
}

}  // namespace engine::platform
