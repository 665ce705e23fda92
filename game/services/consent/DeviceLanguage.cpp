/*
 * Reduces locale names and platform codes to one lower-case, dash-separated form, and finds the
 * API level in a system description. The environment path takes the first variable that is set,
 * strips its suffixes in FromLocaleName and ends in Normalize.
 */
#include "game/services/consent/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "game/services/consent/UserConsentLocalization.h"

namespace game::services::consent {

using engine::core::Log;

std::string DeviceLanguage::Normalize(const std::string& code) {
  size_t first = code.find('-');
  std::string kept = code;
  if (first != std::string::npos) {
    size_t second = code.find('-', first + 1);
    // Only a second dash cuts the code; "de-DE" keeps both parts.
    if (second != std::string::npos) kept = code.substr(0, second);
  }
  return ToLower(kept);
}

std::string DeviceLanguage::FromLocaleName(const std::string& localeName) {
  // language[_territory][.codeset][@modifier]
  std::string name = localeName.substr(0, localeName.find_first_of(".@"));
  // An empty name also arises from a value such as ".UTF-8", once the codeset is cut.
  if (name.empty() || name == "C" || name == "POSIX") return ToLower(UserConsentLocalization::EnglishIso);
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  return Normalize(name);
}

std::string DeviceLanguage::FromEnvironment(const Getenv& getenv) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(variable);
    // A variable set to an empty string counts as unset, so the next one is tried.
    if (value && *value) return FromLocaleName(value);
  }
  return ToLower(UserConsentLocalization::EnglishIso);
}

std::string DeviceLanguage::FromEnvironment() {
  return FromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

int DeviceLanguage::ParseApiLevel(const std::string& operatingSystem) {
  std::istringstream words(operatingSystem);
  std::string word;
  while (words >> word) {
    if (word.size() < 4 || ToLower(word.substr(0, 4)) != "api-") continue;
    int level = 0;
    size_t digits = 0;
    for (size_t i = 4; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i, ++digits) {
      level = level * 10 + (word[i] - '0');
      // Stops long before the int could overflow.
      if (level > 100000) return -1;
    }
    // A bare "api-" does not end the search; later words are still tried.
    if (digits > 0) {
      Log::Info("[Brisk User Consent Manager] Android system ver: " + std::to_string(level));
      return level;
    }
  }
  return -1;
}

}  // namespace game::services::consent
