#pragma once
// One tutorial as the tutorial data lists it: its id, how many levels must be completed before it may
// show, and whether it is switched off. Kept with the tutorial data; the game does not act on it.
#include <cstdint>
#include <string>

namespace game::tutorial {

struct TutorialObjData {
  std::string id;
  int32_t minCompletedLevels = 0;
  bool m_disabled = false;

  template <class V>
  void Reflect(V& v) {
    v("id", id);
    v("minCompletedLevels", minCompletedLevels);
    v("m_disabled", m_disabled);
  }
};

}  // namespace game::tutorial
