/*
 * Announces cuts and runs the timed removal of an object. Slice stops a running shrink before it
 * raises the events, so listeners see the object at the scale it had reached. StartDestroy chains
 * wait, shrink and destroy into one tween, which OnDestroy kills if the object goes first.
 */
#include "game/combat/Slicable.h"

#include "engine/anim/tween/TransformTweens.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game::combat {

CombatEvent<Slicable&>& Slicable::OnAnyObjectSliced() {
  static CombatEvent<Slicable&> event;
  return event;
}

void Slicable::Slice() {
  if (m_tween) {
    m_tween->Kill(false);
    m_tween.reset();
  }
  OnSlicedEvent.Invoke();
  OnAnyObjectSliced().Invoke(*this);
}

void Slicable::StartDestroy(float delay) {
  if (m_destroying) return;
  m_destroying = true;
  using namespace engine::anim::tween;
  auto sequence = Sequence::Create();
  // The callback holds a Ref, not a raw pointer, so it does nothing if the component is gone by
  // then.
  engine::scene::Ref<Slicable> self(this);
  sequence->AppendInterval(delay > 0.0f ? delay : 0.0f)
      .Append(DoScale(transform(), 0.0f, kShrinkDuration))
      .AppendCallback([self] {
        if (Slicable* slicable = self.Get()) slicable->DestroyMe();
      });
  sequence->SetLink(engine::scene::Ref<engine::scene::GameObject>(&gameObject()));
  m_tween = sequence;
}

void Slicable::DestroyMe() { world().Destroy(&gameObject()); }

void Slicable::OnDestroy() {
  if (m_tween) m_tween->Kill(false);
  m_tween.reset();
  OnSlicedEvent.Clear();
}

}  // namespace game::combat
