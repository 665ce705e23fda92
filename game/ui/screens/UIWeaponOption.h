#pragma once
// One tile of the weapon selection: the weapon's name and icon from the game configuration's weapon
// table, and a highlight object that the window's preview and roll switch on and off.
//
//   { "type": "UIWeaponOption", "m_textName": "Name", "m_icon": "Icon", "m_highlight": "Highlight" }
//
// Paths below the tile's object; the name label may be left out.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/configs/GameConfig.h"
#include "game/flow/WeaponOption.h"

namespace game::ui::screens {

class UIWeaponOption : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::ui::Text> m_textName;
  engine::scene::Ref<engine::ui::Image> m_icon;
  engine::scene::Ref<engine::scene::GameObject> m_highlight;

  template <class V>
  void Reflect(V& v) {
    v("m_textName", textNamePath_);
    v("m_icon", iconPath_);
    v("m_highlight", highlightPath_);
  }

  // Stores the option and shows its weapon's name and icon (the running game's table when null).
  void Create(const flow::WeaponOption& option, const data::GameConfig* config = nullptr);
  const flow::WeaponOption& Option() const { return m_option; }
  bool Highlighted() const;
  void SetHighlighted(bool highlighted);

  void Awake() override;

 private:
  void Resolve();

  flow::WeaponOption m_option;
  std::string textNamePath_, iconPath_, highlightPath_;
  bool resolved_ = false;
};

}  // namespace game::ui::screens
