#pragma once
// Marks an object the blade may cut, with its own overrides of the cut's tuning. Halves of cut
// objects carry one too (IsSlicedPart), made by SwordCollisionHandler::SetupSlicedPart, and shrink
// away after a while (StartDestroy). Collectables and enemies listen to their own object's
// OnSlicedEvent; OnAnyObjectSliced hears every cut.
//
//   { "type": "Slicable", "m_particle": "SliceSparks", "m_sliceForceOverride": 14,
//     "m_sliceDelayOverride": 0.3 }
#include <string>

#include "engine/anim/tween/Sequence.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/combat/CombatEvent.h"

namespace game::combat {

class Slicable : public engine::scene::Component {
 public:
  // Seconds a half takes to shrink to nothing once its wait is over.
  static constexpr float kShrinkDuration = 0.3f;

  std::string m_particle;  // template spawned at the contact point of a cut; "": none
  // Material of the cut face; null: the material of the object's renderer.
  engine::render::MaterialPtr m_crossSectionMaterial;
  float m_sliceForceOverride = 0.0f;  // used instead of the configured slice force when positive
  float m_sliceDelayOverride = 0.0f;  // seconds; used instead of the configured slice delay when positive

  // Raised when this object is cut.
  CombatEvent<> OnSlicedEvent;
  // Raised for every cut, after the object's own event.
  static CombatEvent<Slicable&>& OnAnyObjectSliced();

  // Unscaled seconds of the cut that made this half; 0 for authored objects.
  float timeLastSlice() const { return timeLastSlice_; }
  void SetTimeLastSlice(float seconds) { timeLastSlice_ = seconds; }
  bool IsSlicedPart() const { return isSlicedPart_; }
  void SetIsSlicedPart(bool on) { isSlicedPart_ = on; }
  bool IsDestroying() const { return m_destroying; }

  // Stops a running shrink (without finishing it) and raises the events.
  void Slice();
  // Waits `delay` seconds of game time, shrinks the object to nothing over kShrinkDuration, then
  // destroys it. Ignored while already under way.
  void StartDestroy(float delay);
  void DestroyMe();

  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_particle", m_particle);
    v("m_sliceForceOverride", m_sliceForceOverride);
    v("m_sliceDelayOverride", m_sliceDelayOverride);
  }

 private:
  float timeLastSlice_ = 0.0f;
  bool isSlicedPart_ = false;
  bool m_destroying = false;
  engine::anim::tween::TweenPtr m_tween;
};

}  // namespace game::combat
