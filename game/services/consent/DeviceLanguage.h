#pragma once
// The device's language code for the privacy notice ("de-de"). On the desktop it comes from the
// locale variables (LC_ALL, then LC_MESSAGES, then LANG); phones report it through the operating
// system, whose description carries the API level that decides where the locale is read.
#include <functional>
#include <string>

namespace game::services::consent {

class DeviceLanguage {
 public:
  // Reads an environment variable; empty or null for an unset one.
  using Getenv = std::function<const char*(const char*)>;

  // The lower-cased code of this process's locale ("en-us" when it names none, or "C"/"POSIX").
  static std::string FromEnvironment(const Getenv& getenv);
  static std::string FromEnvironment();
  // A locale name as the environment spells it ("pt_BR.UTF-8@euro") as a code ("pt-br").
  static std::string FromLocaleName(const std::string& localeName);
  // A code as the platform reports it: at most two dash-separated parts, lower-cased
  // ("zh-Hant-TW" gives "zh-hant").
  static std::string Normalize(const std::string& code);
  // The API level in an operating-system description: the number after the dash in the word that
  // starts with "api-" in any case ("Android OS 11 / API-30 (RP1A)" gives 30); -1 when there is none.
  static int ParseApiLevel(const std::string& operatingSystem);
};

}  // namespace game::services::consent
