#pragma once
// A skin object that needs no set-up: its template already looks the way it should everywhere.
#include "game/skins/SkinObjectBase.h"

namespace game::skins {

class SkinObject : public SkinObjectBase {
 public:
  void Create(int /*materialIndex*/, bool /*isInUI*/) override {}
};

}  // namespace game::skins
