/*
 * Finds a text component once and writes a level number into it on request. Awake and
 * UpdateLabelInfo both go through Resolve, so either may come first.
 */
#include "game/ui/screens/CurrentLevelLabel.h"

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void CurrentLevelLabel::Resolve() {
  if (resolved_) return;
  // Set before the search, so a missing label is looked for and warned about once, not on every
  // update.
  resolved_ = true;
  if (label) return;
  label = labelPath_.empty() ? gameObject().GetComponent<engine::ui::Text>()
                             : FindComponentBelow<engine::ui::Text>(*this, labelPath_, "CurrentLevelLabel", "label");
  if (!label) engine::core::Log::Warning("CurrentLevelLabel: Awake: " + gameObject().name() + " has no label");
}

// Four completed levels give "LEVEL 5" with the default format.
std::string CurrentLevelLabel::TextFor(int levelCount) const { return engine::core::Format(format, levelCount + 1); }

void CurrentLevelLabel::UpdateLabelInfo() {
  Resolve();
  if (engine::ui::Text* text = label.Get()) text->text = TextFor(SavedLevelCount());
}

}  // namespace game::ui::screens
