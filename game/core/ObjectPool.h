#pragma once
// A fixed number of inactive copies of one template, handed out and taken back by handle. All copies
// are taken back when a level is about to be unloaded.
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "game/core/EventManager.h"
#include "game/core/ObjectHandle.h"

namespace game::core {

class ObjectPool : public engine::scene::Component, public IEventListener {
 public:
  // Authored: the template's address (or set m_prefab directly) and the number of copies.
  std::string m_prefabAddress;
  engine::content::TemplatePtr m_prefab;
  int m_capacity = 100;

  template <class V>
  void Reflect(V& v) {
    v("m_prefab", m_prefabAddress);
    v("m_capacity", m_capacity);
  }

  // Once: makes the copies as inactive children and registers for level unloads.
  void Init();
  bool Initialized() const { return initialized_; }
  ObjectHandle AcquireObject(const glm::vec3& position, std::optional<glm::quat> rotation = std::nullopt,
                             std::optional<glm::vec3> scale = std::nullopt);
  void FreeObject(const ObjectHandle& handle);
  void FreeAllObjects();
  int Capacity() const { return m_capacity; }
  int InUseCount() const;

  void OnEvent(const EventPtr& baseEvent) override;
  void OnDestroy() override;

 private:
  struct Slot {
    engine::scene::Ref<engine::scene::GameObject> object;
    bool inUse = false;
    uint64_t acquisition = 0;
  };
  std::vector<Slot> m_objects;
  glm::quat m_prefabDefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_prefabDefaultScale{1.0f};
  uint64_t nextAcquisition_ = 1;
  bool initialized_ = false;
  bool registered_ = false;
  int sceneChangeListener_ = 0;
};

}  // namespace game::core
