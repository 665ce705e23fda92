#pragma once
// The "Level N" label of the lobby and the HUD. N is the number of levels completed over the whole
// game plus one, so it keeps rising after the level list starts again from its first level.
//
//   { "type": "CurrentLevelLabel", "label": "Text", "format": "LEVEL {0}" }
//
// label is a path below this object to a Text ("": the Text on this object).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game::ui::screens {

class CurrentLevelLabel : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::ui::Text> label;
  std::string format = "LEVEL {0}";

  // Writes the saved level count + 1 into the label.
  void UpdateLabelInfo();
  // The label's text for `levelCount` completed levels.
  std::string TextFor(int levelCount) const;

  void Awake() override { Resolve(); }

  template <class V>
  void Reflect(V& v) {
    v("label", labelPath_);
    v("format", format);
  }

 private:
  // The label, found when first needed: the window that owns this label may use it before this
  // object wakes.
  void Resolve();

  std::string labelPath_;
  bool resolved_ = false;
};

}  // namespace game::ui::screens
