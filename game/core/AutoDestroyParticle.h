#pragma once
// Removes an effect once its particle system has finished: gives it back to its pool, or destroys
// m_objectToDestroy, or its own object.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/ObjectHandle.h"

namespace game::core {

class AutoDestroyParticle : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::scene::GameObject> m_objectToDestroy;

  void CreateWithObjectHandle(const ObjectHandle& handle) { m_handle = handle; }

  void Start() override;
  void Update() override;

 private:
  engine::scene::Ref<engine::render::ParticleSystem> m_particleSystem;
  ObjectHandle m_handle;
};

}  // namespace game::core
