/*
 * Fills a message box from its authored paths and turns clicks into answers. Awake resolves the
 * labels and buttons, and the setters write through those references, so a title or message set
 * before Awake is lost. Button clicks, the public click methods and the back key all end in
 * OnClicked, which runs the caller's callback, queues the clicked event and closes the box itself
 * when it had no callback.
 */
#include "game/ui/MessageBoxWindow.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/ui/UIManager.h"

namespace game::ui {

using engine::core::Log;

namespace {
template <class T>
engine::scene::Ref<T> FindAt(engine::scene::GameObject& root, const std::string& path, const char* field) {
  // An empty path gives null without an error; only a path that was authored but leads nowhere is
  // logged.
  if (path.empty()) return nullptr;
  engine::scene::Transform* found = root.transform().Find(path);
  T* component = found ? found->gameObject().GetComponent<T>() : nullptr;
  if (!component) {
    Log::Error("MessageBoxWindow: Awake: " + root.name() + ": " + field + " \"" + path + "\" names nothing usable");
  }
  return component;
}
}  // namespace

void MessageBoxWindow::Awake() {
  UIWindow::Awake();
  // The box plays its own opening sound (MessageBoxEvent).
  SoundsEnabled = false;
  textTitle_ = FindAt<engine::ui::Text>(gameObject(), m_textTitle, "m_textTitle");
  textMessage_ = FindAt<engine::ui::Text>(gameObject(), m_textMessage, "m_textMessage");
  if (m_buttons.size() > static_cast<size_t>(kButtonCount)) {
    Log::Warning("MessageBoxWindow: Awake: " + gameObject().name() +
                 " names more than four buttons; the rest are unused");
  }
  for (int i = 0; i < kButtonCount; ++i) {
    // With fewer than four paths the remaining references stay empty, and ButtonFor answers null
    // for them.
    if (static_cast<size_t>(i) >= m_buttons.size()) break;
    buttons_[i] = FindAt<engine::ui::Button>(gameObject(), m_buttons[i], "m_buttons");
    if (engine::ui::Button* button = buttons_[i].Get()) {
      // Button i stands for the answer whose value is bit i, so i = 2 gives 4, which has to be
      // Yes. The order of m_buttons, the enum's values and ButtonIndex must therefore agree.
      const auto response = static_cast<MessageBoxResponse>(1 << i);
      button->onClick.AddListener([this, response] { OnClicked(response); });
    }
  }
}

std::string MessageBoxWindow::Title() const {
  engine::ui::Text* text = textTitle_.Get();
  return text ? text->text : std::string();
}

void MessageBoxWindow::SetTitle(const std::string& title) {
  if (engine::ui::Text* text = textTitle_.Get()) text->text = title;
}

std::string MessageBoxWindow::Message() const {
  engine::ui::Text* text = textMessage_.Get();
  return text ? text->text : std::string();
}

void MessageBoxWindow::SetMessage(const std::string& message) {
  if (engine::ui::Text* text = textMessage_.Get()) text->text = message;
}

void MessageBoxWindow::SetButtonTypeMask(int mask) {
  m_buttonTypeMask = mask;
  std::vector<engine::ui::RectTransform*> shown;
  for (int i = 0; i < kButtonCount; ++i) {
    engine::ui::Button* button = buttons_[i].Get();
    if (!button) continue;
    const bool show = (mask & (1 << i)) != 0;
    button->gameObject().SetActive(show);
    auto* rect = button->gameObject().GetComponent<engine::ui::RectTransform>();
    if (show && rect) shown.push_back(rect);
  }
  // The shown buttons share their row, centred, side by side.
  float total = kButtonGap * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  for (const auto* rect : shown) total += rect->sizeDelta.x;
  // Two buttons 200 wide with the gap of 44 make a total of 444. The row starts at -222, the first
  // button lands at -122, x moves on to 22 and the second lands at 122.
  float x = -total * 0.5f;
  for (auto* rect : shown) {
    rect->anchoredPosition.x = x + rect->sizeDelta.x * 0.5f;
    x += rect->sizeDelta.x + kButtonGap;
  }
}

// Only a single answer has an index. A combination such as Yes | No matches no case and gives -1,
// which callers must check before indexing buttons_.
int MessageBoxWindow::ButtonIndex(MessageBoxResponse response) {
  switch (response) {
    case MessageBoxResponse::OK:
      return 0;
    case MessageBoxResponse::Cancel:
      return 1;
    case MessageBoxResponse::Yes:
      return 2;
    case MessageBoxResponse::No:
      return 3;
  }
  return -1;
}

engine::ui::Button* MessageBoxWindow::ButtonFor(MessageBoxResponse response) const {
  int index = ButtonIndex(response);
  return index < 0 ? nullptr : buttons_[static_cast<size_t>(index)].Get();
}

void MessageBoxWindow::SetButtonText(MessageBoxResponse response, const std::string& text) {
  engine::ui::Button* button = ButtonFor(response);
  if (!button) {
    Log::Warning("MessageBoxWindow: SetButtonText: no button for answer " + std::to_string(static_cast<int>(response)));
    return;
  }
  if (auto* label = button->gameObject().GetComponentInChildren<engine::ui::Text>(true)) {
    label->text = text;
  } else {
    Log::Warning("MessageBoxWindow: SetButtonText: " + button->gameObject().name() + " has no label");
  }
}

void MessageBoxWindow::SetInteractable(bool interactable) {
  Interactable = interactable;
  for (const auto& ref : buttons_) {
    if (engine::ui::Button* button = ref.Get()) button->interactable = interactable;
  }
}

bool MessageBoxWindow::HandleBack() {
  // A BackButtonResponse that is not one single answer declines the press, so it goes on to the
  // elements below.
  if (ButtonIndex(BackButtonResponse) < 0) return false;
  OnClicked(BackButtonResponse);
  return true;
}

void MessageBoxWindow::OnClicked(MessageBoxResponse response) {
  // Read before the call, because the callback may clear OnClickedCallback; a test made afterwards
  // would then close a box the callback was meant to handle.
  const bool hasCallback = static_cast<bool>(OnClickedCallback);
  if (hasCallback) {
    OnMessageBoxCallback callback = OnClickedCallback;  // the callback may replace itself
    callback(response, *this, UserData);
  }
  auto event = std::make_shared<core::UIMessageBoxClickedEvent>();
  event->response = static_cast<int>(response);
  core::EventManager::Queue(event);
  // Nobody is there to close it: any answer does.
  if (!hasCallback) {
    if (UIManager* manager = UIManager::Instance()) {
      manager->CloseMessageBox(this);
    } else {
      StartClose(FinalAction::DestroySelf);
    }
  }
}

}  // namespace game::ui
