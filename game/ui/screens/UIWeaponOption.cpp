/*
 * Fills a weapon tile and switches its highlight. Create looks up the references itself if Awake
 * has not yet done so, so the window can fill a tile straight after instantiating it. A reference
 * that was not found is skipped.
 */
#include "game/ui/screens/UIWeaponOption.h"

#include "game/flow/GameManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void UIWeaponOption::Awake() { Resolve(); }

void UIWeaponOption::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  constexpr const char* kWho = "UIWeaponOption";
  ResolveBelow(*this, m_textName, textNamePath_, kWho, "m_textName");
  ResolveBelow(*this, m_icon, iconPath_, kWho, "m_icon");
  ResolveBelow(*this, m_highlight, highlightPath_, kWho, "m_highlight");
}

void UIWeaponOption::Create(const flow::WeaponOption& option, const data::GameConfig* config) {
  Resolve();
  m_option = option;
  const data::WeaponData& weapon = (config ? *config : flow::GameManager::Data()).GetWeaponData(option.type);
  if (engine::ui::Text* name = m_textName.Get()) name->text = weapon.name;
  if (engine::ui::Image* icon = m_icon.Get()) icon->sprite = weapon.icon;
}

// The highlight object's own active flag is the only record of the state; a tile without that
// object reads as not highlighted, whatever was set.
bool UIWeaponOption::Highlighted() const {
  engine::scene::GameObject* highlight = m_highlight.Get();
  return highlight && highlight->activeSelf();
}

void UIWeaponOption::SetHighlighted(bool highlighted) {
  if (engine::scene::GameObject* highlight = m_highlight.Get()) highlight->SetActive(highlighted);
}

}  // namespace game::ui::screens
