/*
 * Instantiates the copies once, then lends them out by switching them on and off instead of
 * creating and destroying them. Init must run first: until then there are no slots and an acquire
 * yields an empty handle. Acquiring stamps the slot and the handle with the same fresh number, and
 * a handle can free its slot only while the two still match. Scene changes and level unloads take
 * back all copies at once.
 */
#include "game/core/ObjectPool.h"

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/events/LevelEvents.h"

namespace game::core {

using engine::core::Log;

void ObjectHandle::Free() {
  // The pool compares this handle's fields with its slot, so it has to see them before they are
  // cleared below.
  if (ObjectPool* owner = pool.Get()) owner->FreeObject(*this);
  obj = nullptr;
  pool = nullptr;
  // Index 0 is a real slot, but acquisition 0 matches no slot in use because the numbering starts
  // at 1.
  indexInPool = 0;
  acquisition = 0;
}

void ObjectPool::Init() {
  if (initialized_) return;
  // Set before any loading, so a failed load is not retried by a later Init.
  initialized_ = true;
  if (!m_prefab && !m_prefabAddress.empty()) {
    std::string error;
    if (auto* store = engine::content::ContentStore::Current()) m_prefab = store->LoadTemplate(m_prefabAddress, error);
    if (!m_prefab) Log::Error("ObjectPool: Init: " + gameObject().name() + ": " + (error.empty() ? "no content store" : error));
  }
  if (m_prefab) {
    m_objects.reserve(static_cast<size_t>(std::max(m_capacity, 0)));
    for (int i = 0; i < m_capacity; ++i) {
      engine::scene::GameObject* copy = engine::content::TemplateInstantiator::Instantiate(*m_prefab, world(), &gameObject());
      // A failed copy ends the loop, so the pool can hold fewer slots than m_capacity.
      if (!copy) break;
      if (i == 0) {
        m_prefabDefaultRotation = copy->transform().localRotation();
        m_prefabDefaultScale = copy->transform().localScale();
      }
      copy->SetActive(false);
      m_objects.push_back(Slot{copy, false, 0});
    }
  }
  sceneChangeListener_ = world().AddSceneChangeListener([this] { FreeAllObjects(); });
  EventManager::AddListener(this, LoadingLevelEvent::ID);
  registered_ = true;
}

ObjectHandle ObjectPool::AcquireObject(const glm::vec3& position, std::optional<glm::quat> rotation,
                                       std::optional<glm::vec3> scale) {
  ObjectHandle handle;
  handle.pool = this;
  handle.indexInPool = -1;
  for (size_t i = 0; i < m_objects.size(); ++i) {
    Slot& slot = m_objects[i];
    engine::scene::GameObject* copy = slot.object.Get();
    // Copies destroyed elsewhere are passed over. The lowest free slot wins: with 0 and 2 taken,
    // the next is 1.
    if (slot.inUse || !copy) continue;
    slot.inUse = true;
    slot.acquisition = nextAcquisition_++;
    copy->SetActive(true);
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation.value_or(m_prefabDefaultRotation));
    copy->transform().SetLocalScale(scale.value_or(m_prefabDefaultScale));
    handle.obj = copy;
    handle.indexInPool = static_cast<int>(i);
    handle.acquisition = slot.acquisition;
    return handle;
  }
  Log::Warning(engine::core::Format("ObjectPool {0} capacity {1} reached!", gameObject().name(), m_capacity));
  return handle;
}

void ObjectPool::FreeObject(const ObjectHandle& handle) {
  // A handle from a full pool, an old handle or a copy of a freed one must not touch a slot that is
  // free or handed to someone else.
  if (handle.indexInPool < 0 || handle.indexInPool >= static_cast<int>(m_objects.size())) return;
  Slot& slot = m_objects[static_cast<size_t>(handle.indexInPool)];
  // Say a handle holds acquisition 5 and its slot was freed and lent again as 6: the numbers
  // differ, so the new holder keeps the copy.
  if (!slot.inUse || slot.acquisition != handle.acquisition || slot.object != handle.obj) return;
  slot.inUse = false;
  slot.acquisition = 0;
  if (engine::scene::GameObject* copy = slot.object.Get()) copy->SetActive(false);
}

// Handles still held go stale: freeing one later changes no slot, although its IsValid stays true
// while the copy exists.
void ObjectPool::FreeAllObjects() {
  for (Slot& slot : m_objects) {
    slot.inUse = false;
    slot.acquisition = 0;
    if (engine::scene::GameObject* copy = slot.object.Get()) copy->SetActive(false);
  }
}

int ObjectPool::InUseCount() const {
  int count = 0;
  for (const Slot& slot : m_objects) count += slot.inUse ? 1 : 0;
  return count;
}

void ObjectPool::OnEvent(const EventPtr& baseEvent) {
  if (baseEvent->id == LoadingLevelEvent::ID && !As<LoadingLevelEvent>(baseEvent).newSceneLoaded) FreeAllObjects();
}

void ObjectPool::OnDestroy() {
  // The bus must never call a pool that is gone.
  if (registered_) EventManager::RemoveListener(this, LoadingLevelEvent::ID);
  registered_ = false;
  // The callback captures this pool, so it must not outlive it; 0 stands for no listener.
  if (sceneChangeListener_) world().RemoveSceneChangeListener(sceneChangeListener_);
  sceneChangeListener_ = 0;
}

}  // namespace game::core
