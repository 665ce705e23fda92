/*
 * Turns reported balance changes into a delayed count of the shown value. AddCurrencyEvent either
 * queues an addition for flyers or starts the count timer directly; Update then takes up queued
 * additions through ProcessEvents, starts the count once the timer has elapsed, advances the
 * animator and ticks while the value rises. Both routes share m_textUpdateTimer and m_newAmount,
 * so a change taken up while the timer is pending restarts it, and a single count goes to the
 * latest balance.
 */
#include "game/ui/currency/CurrencyDisplayManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/ui/currency/UIFlyerSpawner.h"

namespace game::ui::currency {

using engine::core::Log;

void CurrencyDisplayManager::Awake() {
  if (!m_flyerSpawner) {
    if (flyerSpawnerPath_.empty()) {
      m_flyerSpawner = gameObject().GetComponent<UIFlyerSpawner>();
    } else if (engine::scene::Transform* found = transform().Find(flyerSpawnerPath_)) {
      m_flyerSpawner = found->gameObject().GetComponent<UIFlyerSpawner>();
    }
    if (!m_flyerSpawner && m_flyerSpawnEnabled) {
      Log::Warning("CurrencyDisplayManager: Awake: " + gameObject().name() + " has no flyer spawner at \"" +
                   flyerSpawnerPath_ + "\"; additions count without flyers");
    }
  }
  if (!m_flyerSpawnerData.startTransform && !m_flyerSpawnerData.startTransformPath.empty()) {
    if (engine::scene::Transform* found = transform().Find(m_flyerSpawnerData.startTransformPath)) {
      m_flyerSpawnerData.startTransform = &found->gameObject();
    } else {
      Log::Warning("CurrencyDisplayManager: Awake: the flyers' start \"" + m_flyerSpawnerData.startTransformPath +
                   "\" is not below " + gameObject().name());
    }
  }
}

void CurrencyDisplayManager::Create(int64_t initialValue, const data::ISettings* settings) {
  m_settings = settings;
  ResetCurrencyValue(initialValue);
}

void CurrencyDisplayManager::ResetCurrencyValue(int64_t initialValue) {
  m_textAnimator.Reset(static_cast<double>(initialValue), true, m_textUpdateDuration, kEpsilon);
  currentValue_ = initialValue;
  m_newAmount = initialValue;
  m_events.clear();
  m_textUpdateTimer.Stop();
  m_vibrationTimer.Stop();
}

// newAmount is the whole balance, not a difference: adding 20 to 100 arrives as newAmount 120 and
// amountAdded 20. A zero change returns before m_newAmount is touched.
void CurrencyDisplayManager::AddCurrencyEvent(int64_t newAmount, int64_t amountAdded, float delay,
                                              std::optional<glm::vec3> startScreenPos) {
  if (amountAdded == 0) return;
  m_newAmount = newAmount;
  if (m_flyerSpawnEnabled && amountAdded > 0) {
    CurrencyEvent waiting;
    waiting.newAmount = newAmount;
    waiting.amountAdded = amountAdded;
    waiting.delay = delay;
    waiting.startScreenPos = startScreenPos;
    // The count timer is not started here, because ProcessEvents has to add the flight time to the
    // delay when it takes the addition up.
    m_events.push_back(std::move(waiting));
    return;
  }
  m_textUpdateTimer.Start(delay);
}

bool CurrencyDisplayManager::FlyersUsable() const { return m_flyerSpawnEnabled && m_flyerSpawnerData.IsValid(); }

void CurrencyDisplayManager::ProcessEvents() {
  // Newest first: of the additions taken up in one frame, the oldest restarts the count last.
  for (size_t i = m_events.size(); i-- > 0;) {
    CurrencyEvent& waiting = m_events[i];
    if (!waiting.flyerSpawnTimer) {
      waiting.flyerSpawnTimer.emplace();
      // With a delay of 0.2 and a flight of 1 second, the flyers are sent after 0.2 seconds and
      // the count starts after 1.2.
      waiting.flyerSpawnTimer->Start(waiting.delay);
      // The count starts when the first flyers arrive.
      m_textUpdateTimer.Start(waiting.delay + m_flyerSpawnerData.FlyerDuration());
    }
    waiting.flyerSpawnTimer->UpdateUnscaled();
    if (!waiting.flyerSpawnTimer->Elapsed()) continue;
    // The start position belongs to this addition alone, so it goes into a copy and leaves the
    // shared data unchanged.
    UIFlyerSpawnerData data = m_flyerSpawnerData.Clone();
    data.startScreenPos = waiting.startScreenPos;
    if (UIFlyerSpawner* spawner = m_flyerSpawner.Get()) {
      spawner->Spawn(data);
    } else {
      Log::Warning("CurrencyDisplayManager: Update: " + gameObject().name() + " has no flyer spawner; " +
                   std::to_string(waiting.amountAdded) + " added without flyers");
    }
    // Erasing at i shifts only entries already visited, so the backward walk skips none. The count
    // was scheduled at take-up and runs even without a spawner.
    m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CurrencyDisplayManager::Update() {
  if (FlyersUsable()) ProcessEvents();

  m_textUpdateTimer.UpdateUnscaled();
  if (m_textUpdateTimer.Elapsed()) {
    m_textUpdateTimer.Stop();
    // If 20 and 30 are added to 100 before the timer elapses, this is one count to 150.
    m_textAnimator.SetTargetValue(static_cast<double>(m_newAmount));
    m_eventAddedCurrency.Invoke();
  }

  m_textAnimator.Advance();
  // Truncated, so 119.9 on the way to 120 still shows 119.
  currentValue_ = static_cast<int64_t>(m_textAnimator.CurrentValue());

  // Counting up ticks; counting down is silent.
  if (!m_textAnimator.IsDone() && m_vibrationTimer.State() == core::TimerState::Disabled &&
      m_textAnimator.TargetValue() >= m_textAnimator.CurrentValue()) {
    // Started again only after the previous tick has stopped it, so a frame gives at most one
    // tick.
    m_vibrationTimer.Start(m_vibrationWithSoundDeltaTime);
  }
  m_vibrationTimer.UpdateUnscaled();
  if (m_vibrationTimer.Elapsed()) {
    m_vibrationTimer.Stop();
    Tick();
  }
}

// The sound ignores the vibration switches. Without settings, vibration counts as allowed.
void CurrencyDisplayManager::Tick() {
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(m_soundId);
  const bool allowed = !m_settings || m_settings->IsVibrationOn();
  if (m_vibrationEnabled && allowed && haptics_) haptics_->Play(m_vibrationCurrencyAdded);
}

}  // namespace game::ui::currency
