#pragma once
// A CPU particle effect on a scene object: bursts or a loop of particles with a lifetime. The
// renderer draws live particles; headless runs simulate them the same way, without drawing.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine::render {

class ParticleSystem : public scene::Component {
 public:
  // Authored settings.
  bool looping = false;
  bool playOnAwake = true;
  float duration = 1.0f;        // seconds of emission per cycle
  float startLifetime = 0.6f;   // seconds a particle lives
  float startSpeed = 4.0f;
  float startSize = 0.15f;
  glm::vec4 startColor{1.0f, 0.9f, 0.4f, 1.0f};
  float gravity = 9.81f;         // downward acceleration, metres per second squared
  int burstCount = 20;           // particles emitted at once when the cycle starts
  float emissionRate = 0.0f;     // particles per second during the cycle
  bool useUnscaledTime = false;

  void Play();
  void Stop();
  // True while emitting or while any particle is still alive.
  bool IsAlive() const;
  bool isPlaying() const { return playing_; }
  size_t particleCount() const { return particles_.size(); }

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void Start() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("duration", duration);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravity", gravity);
    v("burstCount", burstCount);
    v("emissionRate", emissionRate);
    v("useUnscaledTime", useUnscaledTime);
  }

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emissionDebt_ = 0.0f;
};

}  // namespace engine::render
