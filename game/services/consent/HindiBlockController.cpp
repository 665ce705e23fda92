/*
 * Writes and reads the company name on a text label that is looked up by its path below the block
 * at each call, so no label pointer is kept between calls.
 */
#include "game/services/consent/HindiBlockController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game::services::consent {

engine::ui::Text* HindiBlockController::Label() const {
  // An empty path is not searched for and counts as no label.
  engine::scene::Transform* found = m_companyNameLabel.empty() ? nullptr : transform().Find(m_companyNameLabel);
  return found ? found->gameObject().GetComponent<engine::ui::Text>() : nullptr;
}

void HindiBlockController::SetCompanyName(const std::string& companyName) {
  if (engine::ui::Text* label = Label()) {
    label->text = companyName;
  } else {
    engine::core::Log::Warning("HindiBlockController: SetCompanyName: \"" + m_companyNameLabel + "\" names no label");
  }
}

std::string HindiBlockController::CompanyName() const {
  engine::ui::Text* label = Label();
  return label ? label->text : std::string();
}

}  // namespace game::services::consent
