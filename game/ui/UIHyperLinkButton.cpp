/*
 * Connects the click of the Button on its object to opening m_URL; without a Button it only warns,
 * and the address is read at each click, so it may change after Awake.
 */
#include "game/ui/UIHyperLinkButton.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"

namespace game::ui {

void UIHyperLinkButton::Awake() {
  m_button = gameObject().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* button = m_button.Get()) {
    button->onClick.AddListener([this] { OnClick(); });
  } else {
    engine::core::Log::Warning("UIHyperLinkButton: Awake: " + gameObject().name() + " has no button");
  }
}

void UIHyperLinkButton::OnClick() {
  if (m_URL.empty()) return;
  engine::platform::Application::OpenURL(m_URL);
}

}  // namespace game::ui
