#pragma once
// The component on the root of every skin object (the template a catalogue entry names). A holder
// that makes a copy of the skin object calls Create once, right after making it, with the material
// variant to wear (counted from 1) and whether the copy is shown in the shop.
#include "engine/scene/Component.h"

namespace game::skins {

class SkinObjectBase : public engine::scene::Component {
 public:
  virtual void Create(int materialIndex, bool isInUI) = 0;
};

}  // namespace game::skins
