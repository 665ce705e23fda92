#pragma once
// A button that tints many images and labels at once instead of only its own graphic: on every change
// of its state (normal, highlighted, pressed, disabled) it blends every collected image (masks left
// out, and its own image unless the settings say otherwise) and, when asked, every label from its
// current colour towards its original colour times the state's tint, over m_fadeDuration real
// seconds (at once when the state is first seen).
//
// What is collected, on the first frame: with UIMultipleImageButtonSettings::m_findChildren (the
// default) the images and labels of the button's own subtree, otherwise those of its parent's whole
// subtree (siblings included); inactive ones too.
//
//   { "type": "UIMultipleImageButton", "colors": { "pressedColor": [0.8, 0.8, 0.8, 1] }, "m_fadeDuration": 0.1 },
//   { "type": "UIMultipleImageButtonSettings", "m_ignoreButtonSelfImage": true, "m_findChildren": true,
//     "m_fadeTexts": true }
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Timer.h"

namespace game::ui {

class UIMultipleImageButtonSettings : public engine::scene::Component {
 public:
  bool m_ignoreButtonSelfImage = true;
  bool m_findChildren = true;
  bool m_fadeTexts = true;

  template <class V>
  void Reflect(V& v) {
    v("m_ignoreButtonSelfImage", m_ignoreButtonSelfImage);
    v("m_findChildren", m_findChildren);
    v("m_fadeTexts", m_fadeTexts);
  }
};

class UIMultipleImageButton : public engine::ui::Button {
 public:
  static constexpr float kDefaultFadeDuration = 0.1f;
  float m_fadeDuration = kDefaultFadeDuration;  // real seconds of a state's colour blend

  template <class V>
  void Reflect(V& v) {
    engine::ui::Button::Reflect(v);
    v("m_fadeDuration", m_fadeDuration);
  }

  // The state changed (the button calls this; instant: no blend).
  void DoStateTransition(engine::ui::SelectionState state, bool instant);
  // The tint the state asks for.
  glm::vec4 TintFor(engine::ui::SelectionState state) const;
  const glm::vec4& EndColor() const { return m_endColor; }
  size_t ImageCount() const { return m_images.size(); }
  size_t TextCount() const { return m_texts.size(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Collect();
  void Blend(float progress);

  core::Timer m_timer;
  glm::vec4 m_endColor{1.0f};
  engine::ui::ColorBlock tints_;  // the authored colours; the base button's own tint is kept neutral
  std::vector<engine::scene::Ref<engine::ui::Image>> m_images;
  std::vector<bool> m_imagesHasMask;
  std::vector<glm::vec4> m_imagesOriginalColors;
  std::vector<engine::scene::Ref<engine::ui::Text>> m_texts;
  std::vector<glm::vec4> m_textsOriginalColors;
  engine::scene::Ref<engine::ui::Image> m_selfImage;
  engine::scene::Ref<UIMultipleImageButtonSettings> m_settings;
  UIMultipleImageButtonSettings defaultSettings_;
  std::optional<engine::ui::SelectionState> lastState_;
  bool collected_ = false;
};

}  // namespace game::ui
