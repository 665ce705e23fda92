/*
 * Turns remote configuration text into game variables, with the preferences as the fallback for
 * numbers. Update polls until the configuration is ready or the timer runs out, then Apply runs
 * the derived class's ApplyValues, which is where the MapValue and MapStringValue calls belong. A
 * mapping checks the key, fetches its text, writes the target and adds a line to DebugLogString.
 * With no configuration set, the timeout alone ends the wait.
 */
#include "game/services/GameAnalyticsABTestBase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"

namespace game::services {

using engine::core::Format;
using engine::core::Log;

namespace {
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Writes value only when the entire trimmed text is a number that fits T. Read as an int, "0.5"
// stops at the dot and "12abc" at the a, so both return false and leave value alone.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  std::string_view trimmed = TrimSpaces(text);
  // from_chars accepts a leading minus but not a plus, so the plus is dropped here.
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  if (trimmed.empty()) return false;
  T parsed{};
  auto [rest, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), parsed);
  if (error != std::errc() || rest != trimmed.data() + trimmed.size()) return false;
  value = parsed;
  return true;
}

std::string ValueText(int value) { return std::to_string(value); }
std::string ValueText(float value) { return Format("{0}", value); }
}  // namespace

bool ParseInvariant(const std::string& text, int& value) { return ParseWhole(text, value); }
bool ParseInvariant(const std::string& text, float& value) { return ParseWhole(text, value); }

engine::platform::Preferences& GameAnalyticsABTestBase::Prefs() const {
  return preferences_ ? *preferences_ : engine::platform::Preferences::Shared();
}

void GameAnalyticsABTestBase::Start() { m_timeoutTimer.Start(std::max(0.0f, m_timeout)); }

void GameAnalyticsABTestBase::Update() {
  m_timeoutTimer.UpdateUnscaled();
  if (m_variablesApplied) return;
  // Readiness counts before the timeout: a configuration that is ready in the frame the time runs
  // out is still used, without the warning.
  const bool ready = config_ && config_->IsReady();
  if (!ready && !m_timeoutTimer.Elapsed()) return;
  if (!ready) Log::Warning("GameAnalyticsABTestBase: Update: no remote configuration in time; cached values or defaults apply");
  Apply();
}

void GameAnalyticsABTestBase::Apply() {
  m_variablesApplied = true;
  m_timeoutTimer.Stop();
  ApplyValues();
  // One save covers all the cache entries the mappings have just set.
  Prefs().Save();
  if (engine::ui::Text* label = TM_debug_label.Get()) label->text = DebugLogString;
  // Queued last, when the targets already hold their final values.
  core::EventManager::Queue(std::make_shared<core::Event_ABTestVariablesApplied>());
}

bool GameAnalyticsABTestBase::IsSourceStringValid(const std::string& sourceString) const {
  if (TrimSpaces(sourceString).empty()) {
    Log::Error("invalid string");
    return false;
  }
  // The limit counts the bytes of the untrimmed key: 12 pass, 13 are refused.
  if (sourceString.size() > KEY_MAX_LENGTH) {
    Log::Error(Format("game analytics key limit is 12 characters. '{0}' is {1} characters long.", sourceString,
                      sourceString.size()));
    return false;
  }
  return true;
}

// Empty text stands alike for no configuration, a key without a value and an empty value;
// MapNumber then turns to the cache.
std::string GameAnalyticsABTestBase::RemoteText(const std::string& key) const {
  if (!config_) return {};
  return config_->GetValue(key).value_or(std::string());
}

namespace {
template <class T>
void MapNumber(GameAnalyticsABTestBase& self, engine::platform::Preferences& prefs, const std::string& key,
               const std::string& text, T& target, std::string& log) {
  const std::string cacheKey = "max" + key;
  const char* source;
  if (text.empty()) {
    source = "fromCache :  ";
    // With no cached entry the target keeps the default it came in with.
    if (prefs.HasKey(cacheKey)) {
      if constexpr (std::is_same_v<T, int>) {
        target = prefs.GetInt(cacheKey, target);
      } else {
        target = prefs.GetFloat(cacheKey, target);
      }
    }
  } else {
    source = "fromServer :  ";
    T parsed{};
    if (!ParseInvariant(text, parsed)) {
      Log::Warning(Format("GameAnalyticsABTestBase: MapValue: '{0}' = '{1}' is not a number; 0 is used", key, text));
      parsed = T{};
    }
    target = parsed;
    if constexpr (std::is_same_v<T, int>) {
      prefs.SetInt(cacheKey, target);
    } else {
      prefs.SetFloat(cacheKey, target);
    }
  }
  (void)self;
  log += "\n";
  log += source + key + " : " + ValueText(target);
}
}  // namespace

void GameAnalyticsABTestBase::MapValue(const std::string& sourceString, int& targetVariable) {
  if (!IsSourceStringValid(sourceString)) return;
  MapNumber(*this, Prefs(), sourceString, RemoteText(sourceString), targetVariable, DebugLogString);
}

void GameAnalyticsABTestBase::MapValue(const std::string& sourceString, float& targetVariable) {
  if (!IsSourceStringValid(sourceString)) return;
  MapNumber(*this, Prefs(), sourceString, RemoteText(sourceString), targetVariable, DebugLogString);
}

void GameAnalyticsABTestBase::MapStringValue(const std::string& sourceString, std::string& targetValue) {
  if (!IsSourceStringValid(sourceString)) return;
  // Strings are not cached: without a server value the target is overwritten with an empty string.
  targetValue = RemoteText(sourceString);
  DebugLogString += "\nfromServer :  " + sourceString + (targetValue.empty() ? " : <empty string>" : " : " + targetValue);
}

}  // namespace game::services
