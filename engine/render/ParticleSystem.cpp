/*
 * Simulates particles on the CPU: Play resets the cycle and emits a burst, then Update moves and
 * expires particles before emitting new ones. Stop ends emission only; particles already out live
 * on.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine::render {

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0.0f;
  emissionDebt_ = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::IsAlive() const { return playing_ || !particles_.empty(); }

void ParticleSystem::Emit(int count) {
  glm::vec3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    glm::vec3 direction = core::Random::OnUnitSphere();
    // Folds the lower half of the sphere upwards, so no particle starts downwards.
    direction.y = std::abs(direction.y);
    particles_.push_back({origin, direction * startSpeed, 0.0f, startLifetime});
  }
}

void ParticleSystem::Update() {
  float dt = useUnscaledTime ? time::Time::unscaledDeltaTime() : time::Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  cycleTime_ += dt;
  if (emissionRate > 0.0f) {
    // Carries fractions between frames: at 25 per second and 0.1 s steps, 2.5 emits 2 and keeps
    // 0.5, then 3.0 emits 3.
    emissionDebt_ += emissionRate * dt;
    int whole = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(whole);
    Emit(whole);
  }
  if (cycleTime_ >= duration) {
    if (looping) {
      cycleTime_ = 0.0f;
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

}  // namespace engine::render
