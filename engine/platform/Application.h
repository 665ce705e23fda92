#pragma once
// What the game knows about the app it runs in: product name, the persistent data folder, the frame
// rate it asks for, reachability, opening addresses, quitting.
#include <filesystem>
#include <string>

namespace engine::platform {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrier = 1, ReachableViaLocalArea = 2 };

class Application {
 public:
  static const std::string& productName();
  static void SetProductName(std::string name);

  // The folder for the save file and preferences; created on first use. Defaults to
  // $XDG_DATA_HOME/<product> (or ~/.local/share/<product>); --data-dir overrides it.
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  static bool isDevelopmentBuild();
  static bool isHeadless();
  static void SetHeadless(bool headless);

  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Opens an http or https address in the system browser; anything else is refused and logged. In headless
  // runs the address is only logged. Returns whether it was handed on.
  static bool OpenURL(const std::string& url);
  static const std::string& lastOpenedUrl();

  static void Quit();
  static bool quitRequested();
  static void ResetForTests();
};

}  // namespace engine::platform
