#pragma once
// Removes its object (or gives it back to its pool) after m_duration seconds of real time, so
// effects vanish on time also during slow motion.
#include "engine/scene/Component.h"
#include "game/core/ObjectHandle.h"
#include "game/core/Timer.h"

namespace game::core {

class DestroyTimer : public engine::scene::Component {
 public:
  float m_duration = 1.0f;
  bool m_autoStart = true;

  template <class V>
  void Reflect(V& v) {
    v("m_duration", m_duration);
    v("m_autoStart", m_autoStart);
  }

  // Starts the countdown unless it is already running.
  void StartTimer();
  // Starts the countdown with `time`, also when it is running.
  void SetTimer(float time);
  float GetTimer() const { return m_timer.TimeSpent(); }
  void CreateWithObjectHandle(const ObjectHandle& handle) { m_handle = handle; }

  void Start() override;
  void Update() override;

 private:
  Timer m_timer;
  ObjectHandle m_handle;
};

}  // namespace game::core
