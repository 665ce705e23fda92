/*
 * Holds the app-wide settings in one function-local static struct that the static getters and
 * setters read and write directly, with no lock around it. The data path is worked out on first
 * use, so a product name has to be set before the first persistentDataPath call to shape the
 * default folder. Quit just raises a flag for a caller that polls quitRequested.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <unistd.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

struct AppState {
  std::string productName = "Hewn";
  std::filesystem::path dataPath;
  int targetFrameRate = -1;
  bool headless = false;
  bool quit = false;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalArea;
  std::string lastUrl;
};

AppState& State() {
  static AppState state;
  return state;
}

// A variable that is set but empty counts as unset, since it would give a path relative to the
// working directory. With HOME=/home/u alone and the product Hewn the result is
// /home/u/.local/share/Hewn.
std::filesystem::path DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / State().productName;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / State().productName;
  }
  return std::filesystem::temp_directory_path() / State().productName;
}

bool IsSafeUrl(const std::string& url) {
  const size_t scheme = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  }
  return true;
}

}  // namespace

const std::string& Application::productName() { return State().productName; }
void Application::SetProductName(std::string name) { State().productName = std::move(name); }

const std::filesystem::path& Application::persistentDataPath() {
  AppState& state = State();
  // The first result is kept, so a later SetProductName does not move the folder. The folder is
  // created again on each call if it has gone, and a failure is logged while the path is still
  // returned.
  if (state.dataPath.empty()) state.dataPath = DefaultDataPath();
  std::error_code ec;
  std::filesystem::create_directories(state.dataPath, ec);
  if (ec) core::Log::Error("Application: persistentDataPath: cannot create " + state.dataPath.string() + ": " + ec.message());
  return state.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

bool Application::isDevelopmentBuild() {
#ifdef HEWN_DEV_BUILD
  return true;
#else
  return false;
#endif
}

bool Application::isHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

NetworkReachability Application::internetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

bool Application::OpenURL(const std::string& url) {
  if (!IsSafeUrl(url)) {
    core::Log::Warning("Application: OpenURL: refused an address that is not a plain http or https address");
    return false;
  }
  State().lastUrl = url;
  if (State().headless) {
    core::Log::Info("Application: OpenURL: " + url);
    return true;
  }
  // No shell: the address is one argument of xdg-open, so it cannot change the command.
  pid_t pid = fork();
  if (pid == 0) {
    execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails; _exit ends the child without running the exit handlers or
    // flushing the stdio buffers it copied from the parent.
    _exit(127);
  }
  return pid > 0;
}

const std::string& Application::lastOpenedUrl() { return State().lastUrl; }

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }

void Application::ResetForTests() {
  std::filesystem::path keep = State().dataPath;
  State() = AppState{};
  State().dataPath = keep;
}

}  // namespace engine::platform
