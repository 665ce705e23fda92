#pragma once
// Waits at start-up for the analytics service's remote configuration (at most m_timeout seconds of
// real time), then applies the values once (ApplyValues, by the derived class) and queues
// Event_ABTestVariablesApplied, on which the game manager begins its staged start-up. A value from the
// server is kept in the preferences under "max" + key, so a later start without an answer uses the
// last value received instead of the built-in default. Values that arrive late reach the game on the
// next start, through that cache.
//
// Numbers are read in the invariant format ("30", "-2", "0.5"); a value that does not parse becomes 0
// and is cached as such (the server may use it to switch something off).
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Timer.h"
#include "sdk/remoteconfig/IRemoteConfig.h"

namespace game::services {

class GameAnalyticsABTestBase : public engine::scene::Component {
 public:
  static constexpr size_t KEY_MAX_LENGTH = 12;

  engine::scene::Ref<engine::ui::Text> TM_debug_label;  // optional
  float m_timeout = 10.0f;
  std::string DebugLogString;

  template <class V>
  void Reflect(V& v) {
    v("m_timeout", m_timeout);
  }

  void SetRemoteConfig(const sdk::remoteconfig::IRemoteConfig* config) { config_ = config; }
  // The store the cache lives in (the shared preferences when unset).
  void SetPreferences(engine::platform::Preferences* preferences) { preferences_ = preferences; }

  bool VariablesApplied() const { return m_variablesApplied; }

  bool IsSourceStringValid(const std::string& sourceString) const;
  void MapValue(const std::string& sourceString, int& targetVariable);
  void MapValue(const std::string& sourceString, float& targetVariable);
  void MapStringValue(const std::string& sourceString, std::string& targetValue);

  void Start() override;
  void Update() override;

 protected:
  virtual void ApplyValues() = 0;
  engine::platform::Preferences& Prefs() const;

 private:
  void Apply();
  std::string RemoteText(const std::string& key) const;

  const sdk::remoteconfig::IRemoteConfig* config_ = nullptr;
  engine::platform::Preferences* preferences_ = nullptr;
  bool m_variablesApplied = false;
  core::Timer m_timeoutTimer;
};

// Parses a whole number or decimal in the invariant format, spaces around allowed; false otherwise.
bool ParseInvariant(const std::string& text, int& value);
bool ParseInvariant(const std::string& text, float& value);

}  // namespace game::services
