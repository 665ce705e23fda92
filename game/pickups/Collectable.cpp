/*
 * Turns a touch or a cut into a single reward. The trigger callback and the listener that Awake
 * puts on the object's Slicable both end in Collect, and m_destroyed lets only the first call
 * through. Collect pays out first, then starts the effects, and leaves removal either to the
 * animation, which calls DestroySelf, or to a delayed destroy. The particle and the drop point are
 * looked up by path in Awake, so Collect relies on Awake having run to find them.
 */
#include "game/pickups/Collectable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/combat/CombatServices.h"
#include "game/combat/Slicable.h"
#include "game/flow/CameraTarget.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"
#include "game/pickups/DroppedObject.h"

namespace game::pickups {

using engine::core::Log;
using engine::scene::GameObject;

namespace {
// A pick-up without an animation of its own is hidden at once and removed after this long, so an
// effect below it can play out.
constexpr float kUnanimatedRemoveDelay = 1.0f;
}  // namespace

void Collectable::CheckFields(engine::content::JsonReader& reader) {
  // Reflect calls this after its last field, so m_amount already holds the authored value or its
  // default. An authored -3 is reported under the component's own path and becomes 1.
  if (m_amount < 1) {
    reader.Error(reader.path() + "/m_amount", "must be at least 1, got " + std::to_string(m_amount));
    m_amount = 1;
  }
}

// Null has two causes, and callers treat them alike: an empty path means the feature is unused and
// stays silent, while a path that matches nothing is logged with the field's name so the content
// can be corrected.
GameObject* Collectable::FindBelow(const std::string& path, const char* field) {
  if (path.empty()) return nullptr;
  if (engine::scene::Transform* found = transform().Find(path)) return &found->gameObject();
  Log::Warning("Collectable: Awake: " + std::string(field) + " \"" + path + "\" is not below " + gameObject().name());
  return nullptr;
}

// One event serves every collectable. Being a function-local static, it is built on the first
// call, so a listener can be added before any pick-up exists.
combat::CombatEvent<>& Collectable::OnKeyCollected() {
  static combat::CombatEvent<> event;
  return event;
}

void Collectable::Awake() {
  particle_ = FindBelow(m_particleOnColelct, "m_particleOnColelct");
  dropSpawn_ = FindBelow(m_droppedObjSpawnTrans, "m_droppedObjSpawnTrans");
  if (auto* slicable = gameObject().GetComponent<combat::Slicable>()) {
    m_slicable = slicable;
    // The Slicable holds this listener, so it captures a Ref instead of `this` and checks it
    // before calling Collect.
    engine::scene::Ref<Collectable> self(this);
    slicedListener_ = slicable->OnSlicedEvent.Add([self] {
      if (Collectable* collectable = self.Get()) collectable->Collect();
    });
  }
}

void Collectable::OnDestroy() {
  // The Ref is typed as a plain Component, hence the cast. A pick-up without a Slicable gives null
  // here and has no listener to remove.
  if (auto* slicable = dynamic_cast<combat::Slicable*>(m_slicable.Get())) slicable->OnSlicedEvent.Remove(slicedListener_);
}

void Collectable::OnTriggerEnter(engine::physics::Collider& /*other*/) { Collect(); }

void Collectable::Collect() {
  if (m_destroyed) return;
  // Set before anything is paid out, so a second collider, or a cut that arrives together with the
  // touch, cannot collect again.
  m_destroyed = true;

  flow::LevelManager* level = flow::LevelManager::Instance();
  // Dropping objects takes precedence over the currency: m_currencyType and m_amount play no part
  // in this branch.
  if (m_dropObjects) {
    const data::GameConfig& config = combat::CombatServices::Config();
    const int count = engine::core::Random::Range(config.m_droppedObjectsMin, config.m_droppedObjectsMax);
    GameObject* spawn = dropSpawn_.Get();
    DroppedObject::Spawn(world(), count, spawn ? spawn->transform().position() : transform().position());
  } else if (m_currencyType == core::CurrencyType::Key) {
    if (level) level->CollectedKeys += m_amount;
    // Raised after the tally has changed, so listeners can read the new count. It fires once even
    // when m_amount is 3, and also when there is no level.
    OnKeyCollected().Invoke();
  } else if (level) {
    level->AddCoinsDuringLevel(m_amount, 0.0f);
  } else {
    Log::Warning("Collectable: Collect: no level to add " + std::to_string(m_amount) + " coins to");
  }

  if (m_slowMotionOnCollect) {
    if (flow::TimeScaleManager* timeScale = flow::TimeScaleManager::Instance()) timeScale->StartDefaultSlowMotion(true, 0.0f);
  }
  if (auto* animator = gameObject().GetComponent<engine::anim::Animator>()) {
    animator->SetTrigger("split");  // its animation calls DestroySelf
  } else {
    // Nothing would ever remove it: a collected coin must not stay floating in the level.
    for (auto* renderer : gameObject().GetComponentsInChildren<engine::render::MeshRenderer>()) {
      // Only the renderers and colliders are switched off. Deactivating the whole object would
      // take the effect below it down as well.
      renderer->SetEnabled(false);
    }
    for (auto* collider : gameObject().GetComponentsInChildren<engine::physics::Collider>()) collider->SetEnabled(false);
    world().Destroy(&gameObject(), kUnanimatedRemoveDelay);
  }
  if (GameObject* particle = particle_.Get()) particle->SetActive(true);
  combat::CombatServices::PlaySound(m_soundID);
  // A collected object stays in the level until its animation or the delay ends. With its targets
  // still enabled, the first-person camera could go on looking at it.
  for (flow::CameraTarget* target : gameObject().GetComponentsInChildren<flow::CameraTarget>()) target->SetEnabled(false);
}

void Collectable::DestroySelf() { world().Destroy(&gameObject()); }

}  // namespace game::pickups
