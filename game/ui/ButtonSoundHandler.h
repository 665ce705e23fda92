#pragma once
// Click sounds for the button or toggle on its object: "button_click" when the pointer goes down on
// it and "button_click_release" when it comes up again, through the 2D audio manager.
#include "engine/scene/Component.h"

namespace game::ui {

class ButtonSoundHandler : public engine::scene::Component {
 public:
  static constexpr const char* kDownSound = "button_click";
  static constexpr const char* kUpSound = "button_click_release";

  void OnEnable() override { wasDown_ = false; }
  void Update() override;

 private:
  bool wasDown_ = false;
  bool warned_ = false;
};

}  // namespace game::ui
