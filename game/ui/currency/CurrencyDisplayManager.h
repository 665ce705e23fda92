#pragma once
// The value a currency counter shows, and the choreography that leads to it. The save data changes
// at once when coins or keys are added; what the player sees follows: after the addition's delay the
// flyers leave for the counter, and when the first of them arrive the counter counts up to the new
// balance, ticking (sound and a light vibration) about every m_vibrationWithSoundDeltaTime seconds.
// Spending, or an addition with flyers switched off, counts after the delay without flyers; a
// count-down is silent. Everything runs on unscaled time, so slow motion and pause stretch nothing.
//
// Two live on the game manager's side, one for coins and one for keys; the counters on screen
// (UICoinDisplay, UIKeyDisplay) only read CurrentValue. Additions wait while the flyer data is not
// valid (no coin counter has given its end point yet), so nothing is lost before the HUD exists.
//
//   { "type": "CurrencyDisplayManager", "m_textUpdateDuration": 1, "m_flyerSpawnEnabled": true,
//     "m_flyerSpawner": "", "m_flyerSpawnerData": { ... UIFlyerSpawnerData ... },
//     "m_vibrationCurrencyAdded": "LightImpact", "m_vibrationWithSoundDeltaTime": 0.05,
//     "m_vibrationEnabled": true, "m_soundId": "currency_added_tick" }
//
// m_flyerSpawner is a path below this object to the UIFlyerSpawner ("": the one on this object).
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/Timer.h"
#include "game/data/ISettings.h"
#include "game/data/configs/GameConfig.h"
#include "game/ui/currency/UIFlyerSpawner.h"
#include "game/ui/currency/UIFlyerSpawnerData.h"
#include "game/ui/currency/UINumberTextAnimator.h"
#include "sdk/haptics/IHaptics.h"

namespace game::ui::currency {

class CurrencyDisplayManager : public engine::scene::Component {
 public:
  static constexpr float kEpsilon = 0.001f;

  // An addition waiting for its flyers.
  struct CurrencyEvent {
    int64_t newAmount = 0;
    int64_t amountAdded = 0;
    float delay = 0.0f;
    std::optional<core::Timer> flyerSpawnTimer;  // none until first processed
    std::optional<glm::vec3> startScreenPos;
  };

  float m_textUpdateDuration = 1.0f;
  bool m_flyerSpawnEnabled = true;
  engine::scene::Ref<UIFlyerSpawner> m_flyerSpawner;
  UIFlyerSpawnerData m_flyerSpawnerData;
  // Raised when a count starts.
  engine::ui::ClickEvent m_eventAddedCurrency;
  sdk::haptics::HapticType m_vibrationCurrencyAdded = sdk::haptics::HapticType::MediumImpact;
  float m_vibrationWithSoundDeltaTime = 0.05f;
  bool m_vibrationEnabled = true;
  std::string m_soundId = "currency_added_tick";

  // Once at start-up, with the saved balance and the switches (vibration) to respect.
  void Create(int64_t initialValue, const data::ISettings* settings);
  // Shows `initialValue` at once; waiting additions are dropped and no count or tick is pending.
  void ResetCurrencyValue(int64_t initialValue);
  // One change of the balance, as the save data reported it.
  void AddCurrencyEvent(int64_t newAmount, int64_t amountAdded, float delay,
                        std::optional<glm::vec3> startScreenPos = std::nullopt);

  // The value the counters show.
  int64_t CurrentValue() const { return currentValue_; }
  // Where the count is going (truncated).
  int64_t TargetValue() const { return static_cast<int64_t>(m_textAnimator.TargetValue()); }
  const UINumberTextAnimator& textAnimator() const { return m_textAnimator; }
  const std::vector<CurrencyEvent>& pendingEvents() const { return m_events; }
  // Where the haptic pulses go; none: no vibration.
  void SetHaptics(sdk::haptics::IHaptics* haptics) { haptics_ = haptics; }

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_textUpdateDuration", m_textUpdateDuration);
    v("m_flyerSpawnEnabled", m_flyerSpawnEnabled);
    v("m_flyerSpawner", flyerSpawnerPath_);
    v("m_flyerSpawnerData", m_flyerSpawnerData);
    v("m_vibrationCurrencyAdded", m_vibrationCurrencyAdded);
    v("m_vibrationWithSoundDeltaTime", m_vibrationWithSoundDeltaTime);
    v("m_vibrationEnabled", m_vibrationEnabled);
    v("m_soundId", m_soundId);
  }

 private:
  bool FlyersUsable() const;
  void ProcessEvents();
  void Tick();

  UINumberTextAnimator m_textAnimator;
  core::Timer m_textUpdateTimer;
  core::Timer m_vibrationTimer;
  const data::ISettings* m_settings = nullptr;
  sdk::haptics::IHaptics* haptics_ = nullptr;
  std::vector<CurrencyEvent> m_events;
  int64_t m_newAmount = 0;
  int64_t currentValue_ = 0;
  std::string flyerSpawnerPath_;
};

}  // namespace game::ui::currency
