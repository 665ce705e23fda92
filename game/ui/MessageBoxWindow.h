#pragma once
// A question with up to four answers (OK, Cancel, Yes, No): a title, a message and the buttons that
// its response mask shows. A click reports the answer to the caller's callback and then on the bus
// (UIMessageBoxClickedEvent); the callback normally closes the box through
// UIManager::CloseMessageBox. A box without a callback closes itself after any click. The back key
// presses the button named by BackButtonResponse (shown or not) when the box is the topmost
// interactable element.
//
// Its opening sound comes from MessageBoxEvent, so the generic window sounds are off.
//
// Authored fields: paths below the window's object.
//   { "type": "MessageBoxWindow", "m_textTitle": "Panel/Title", "m_textMessage": "Panel/Message",
//     "m_buttons": ["Panel/Buttons/OK", "Panel/Buttons/Cancel", "Panel/Buttons/Yes", "Panel/Buttons/No"] }
#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/events/UiEvents.h"
#include "game/ui/UIWindow.h"

namespace game::ui {

using core::MessageBoxResponse;

class MessageBoxWindow : public UIWindow {
 public:
  using OnMessageBoxCallback =
      std::function<void(MessageBoxResponse response, MessageBoxWindow& messageBoxWindow, const std::any& userData)>;
  static constexpr int kButtonCount = 4;
  // Space between two shown buttons, in canvas units.
  static constexpr float kButtonGap = 44.0f;
  // Yes and No.
  static constexpr int kYesNoMask =
      static_cast<int>(MessageBoxResponse::Yes) | static_cast<int>(MessageBoxResponse::No);

  // Authored paths of the title and message labels and of the four buttons (OK, Cancel, Yes, No).
  std::string m_textTitle;
  std::string m_textMessage;
  std::vector<std::string> m_buttons;

  template <class V>
  void Reflect(V& v) {
    UIWindow::Reflect(v);
    v("m_textTitle", m_textTitle);
    v("m_textMessage", m_textMessage);
    v("m_buttons", m_buttons);
  }

  OnMessageBoxCallback OnClickedCallback;
  std::any UserData;
  bool IsError = false;
  MessageBoxResponse BackButtonResponse = MessageBoxResponse::Yes;

  std::string Title() const;
  void SetTitle(const std::string& title);
  std::string Message() const;
  void SetMessage(const std::string& message);
  int ResponseMask() const { return m_buttonTypeMask; }
  // Shows button i exactly when bit i of `mask` is set; the shown ones are centred side by side.
  void SetButtonTypeMask(int mask);
  // The label inside the answer's button; an answer that names no single button is logged.
  void SetButtonText(MessageBoxResponse response, const std::string& text);
  // The button of an answer; null for a value that is not one answer, or a button not authored.
  engine::ui::Button* ButtonFor(MessageBoxResponse response) const;

  void OnClickedOK() { OnClicked(MessageBoxResponse::OK); }
  void OnClickedCancel() { OnClicked(MessageBoxResponse::Cancel); }
  void OnClickedYes() { OnClicked(MessageBoxResponse::Yes); }
  void OnClickedNo() { OnClicked(MessageBoxResponse::No); }

  // Switches only the four answer buttons.
  void SetInteractable(bool interactable) override;
  bool HandleBack() override;
  void Awake() override;

 private:
  void OnClicked(MessageBoxResponse response);
  static int ButtonIndex(MessageBoxResponse response);

  engine::scene::Ref<engine::ui::Text> textTitle_;
  engine::scene::Ref<engine::ui::Text> textMessage_;
  std::array<engine::scene::Ref<engine::ui::Button>, kButtonCount> buttons_;
  int m_buttonTypeMask = 0;
};

}  // namespace game::ui
