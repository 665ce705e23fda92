#pragma once
// Marks a bonus level object (one whose name carries "Bonus_"): there, enemies scatter coins when they
// die, which arrives with the combat work. It has no fields.
//
//   { "type": "BonusLevel" }
#include "engine/scene/Component.h"

namespace game::flow {

class BonusLevel : public engine::scene::Component {};

}  // namespace game::flow
