#pragma once
// The object-specific half of a slice tutorial: what is outlined while the hint shows, what is reset
// when the player dies during the tutorial, and whether the object itself starts the tutorial (a
// shooting enemy starts it when it releases a projectile). This base does nothing; the trigger takes
// it from the object its sliceTutorialObjectReloader names.
//
// Kinds: SliceTutorialSliceObjectReloader (things to cut), SliceTutorialEnemyShootReloader (a shooting
// enemy whose projectiles are to be deflected).
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "game/combat/CombatEvent.h"

namespace game::tutorial {

class SliceTutorialObjectReloader : public engine::scene::Component {
 public:
  // Raised with the swing direction to show when the object starts the tutorial itself.
  combat::CombatEvent<glm::vec3> OnStartSliceTutorial;

  virtual bool IsTutorialStartsFromObject() const { return false; }
  // Outlines on; the first call only, until HideTutorialView.
  virtual void ShowTutorialView() {}
  virtual void HideTutorialView() {}
  // Puts the object back as it was before the tutorial, for another try.
  virtual void ReloadObject() {}

  void StartSliceTutorial(const glm::vec3& sliceDirection) { OnStartSliceTutorial.Invoke(sliceDirection); }
};

}  // namespace game::tutorial
