/*
 * Compares the button's current state with the last one seen on every Update; a difference sets a
 * new end colour and restarts the fade timer, and until that timer is disabled Blend moves the
 * collected graphics towards their targets. Collect fills vectors that share an index, so an
 * image, its mask flag and its original colour must be added together.
 */
#include "game/ui/UIMultipleImageButton.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Mask.h"

namespace game::ui {

using engine::ui::SelectionState;

void UIMultipleImageButton::Awake() {
  // This button tints its images itself: the base's tint of its own graphic stays neutral.
  tints_ = colors;
  const glm::vec4 white{1.0f};
  colors = engine::ui::ColorBlock{white, white, white, white};
}

void UIMultipleImageButton::Start() { Collect(); }

// Forgetting the last state makes the next Update treat the current one as first seen, so it is
// applied with a zero-length fade.
void UIMultipleImageButton::OnEnable() { lastState_.reset(); }

// Original colours are read from the graphics as they are now, so this has to run before the first
// Blend; run after a fade, it would take tinted colours for originals.
void UIMultipleImageButton::Collect() {
  m_settings = gameObject().GetComponent<UIMultipleImageButtonSettings>();
  const UIMultipleImageButtonSettings& settings = m_settings ? *m_settings : defaultSettings_;
  engine::scene::GameObject* root = &gameObject();
  if (!settings.m_findChildren) {
    // A button without a parent falls back to its own subtree.
    if (engine::scene::Transform* parent = transform().parent()) root = &parent->gameObject();
  }
  m_images.clear();
  m_imagesHasMask.clear();
  m_imagesOriginalColors.clear();
  for (engine::ui::Image* image : root->GetComponentsInChildren<engine::ui::Image>(true)) {
    m_images.emplace_back(image);
    m_imagesHasMask.push_back(image->gameObject().GetComponent<engine::ui::Mask>() != nullptr);
    m_imagesOriginalColors.push_back(image->color);
  }
  m_texts.clear();
  m_textsOriginalColors.clear();
  for (engine::ui::Text* text : root->GetComponentsInChildren<engine::ui::Text>(true)) {
    m_texts.emplace_back(text);
    // The label's authored alpha is not kept: under a tint alpha of 0.5, a label authored at 0.2
    // fades to 0.5, not to 0.1.
    glm::vec4 original = text->color;
    original.a = 1.0f;
    m_textsOriginalColors.push_back(original);
  }
  m_selfImage = gameObject().GetComponent<engine::ui::Image>();
  collected_ = true;
}

glm::vec4 UIMultipleImageButton::TintFor(SelectionState state) const {
  switch (state) {
    case SelectionState::Normal:
      return tints_.normalColor;
    case SelectionState::Highlighted:
      return tints_.highlightedColor;
    case SelectionState::Pressed:
      return tints_.pressedColor;
    case SelectionState::Disabled:
      return tints_.disabledColor;
  }
  return m_endColor;
}

void UIMultipleImageButton::DoStateTransition(SelectionState state, bool instant) {
  m_timer.Start(instant ? 0.0f : m_fadeDuration);
  m_endColor = TintFor(state);
}

void UIMultipleImageButton::Update() {
  if (!collected_) Collect();
  const SelectionState state = currentState();
  if (!lastState_ || *lastState_ != state) {
    DoStateTransition(state, !lastState_.has_value());
    lastState_ = state;
  }
  m_timer.UpdateUnscaled();
  if (m_timer.State() == core::TimerState::Disabled) return;
  Blend(m_timer.Progress());
}

void UIMultipleImageButton::Blend(float progress) {
  const float p = std::max(progress, 0.0f);
  const UIMultipleImageButtonSettings& settings = m_settings ? *m_settings : defaultSettings_;
  engine::ui::Image* self = m_selfImage.Get();
  for (size_t i = 0; i < m_images.size(); ++i) {
    engine::ui::Image* image = m_images[i].Get();
    if (!image || m_imagesHasMask[i]) continue;
    if (settings.m_ignoreButtonSelfImage && image == self) continue;
    const glm::vec4 target = m_imagesOriginalColors[i] * m_endColor;
    // p applies to what is left between the current and the target colour, not to the distance at
    // the start: going from 1.0 to 0.8, progress 0.5 gives 0.9 and progress 1 then lands on 0.8.
    image->color += (target - image->color) * p;
  }
  if (!settings.m_fadeTexts) return;
  for (size_t i = 0; i < m_texts.size(); ++i) {
    engine::ui::Text* text = m_texts[i].Get();
    if (!text) continue;
    const glm::vec4 target = m_textsOriginalColors[i] * m_endColor;
    text->color += (target - text->color) * p;
  }
}

}  // namespace game::ui
