/*
 * Waits until the particle system on its object has finished, then releases one thing: a valid
 * handle, else the chosen object, else its own object.
 */
#include "game/core/AutoDestroyParticle.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game::core {

void AutoDestroyParticle::Start() {
  m_particleSystem = gameObject().GetComponent<engine::render::ParticleSystem>();
  if (auto* system = m_particleSystem.Get()) {
    system->looping = false;  // so that it ends
  } else {
    engine::core::Log::Warning("AutoDestroyParticle: Start: " + gameObject().name() + " has no particle system");
  }
}

void AutoDestroyParticle::Update() {
  // Without a particle system this does not return, so the release comes on the first update.
  if (auto* system = m_particleSystem.Get(); system && system->IsAlive()) return;
  if (m_handle.IsValid()) {
    m_handle.Free();
  } else if (engine::scene::GameObject* target = m_objectToDestroy.Get()) {
    world().Destroy(target);
  } else {
    world().Destroy(&gameObject());
  }
}

}  // namespace game::core
