/*
 * Runs the prompt from opening to removal: Awake resolves the authored paths and wires the
 * buttons, a star tap sets the rating, and confirming stores the answer and starts m_closeTimer,
 * which Update polls to remove the window. That timer doubles as the thank-you state, so while it
 * is not disabled a close request is ignored. Removal goes through the UI manager, or through the
 * window's own StartClose when there is none. The pause hold taken in OnEnable is given back in
 * StartClose and again in OnDestroy.
 */
#include "game/ui/UIReviewPrompt.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"
#include "game/ui/GamePause.h"
#include "game/ui/UIManager.h"

namespace game::ui {

using engine::core::Log;
using engine::platform::Preferences;

bool UIReviewPrompt::s_hasSeenReviewThisPlaySession = false;

namespace {
// An empty path counts as a field left out and gives null without a log line; a path that finds
// nothing is logged.
engine::scene::GameObject* FindPath(engine::scene::GameObject& root, const std::string& path, const char* field) {
  if (path.empty()) return nullptr;
  engine::scene::Transform* found = root.transform().Find(path);
  if (!found) Log::Error("UIReviewPrompt: Awake: " + root.name() + ": " + field + " \"" + path + "\" names nothing");
  return found ? &found->gameObject() : nullptr;
}

// Logs only when the object exists but carries no Button, as FindPath has already reported a path
// that leads nowhere.
engine::ui::Button* FindButton(engine::scene::GameObject& root, const std::string& path, const char* field) {
  engine::scene::GameObject* object = FindPath(root, path, field);
  engine::ui::Button* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
  if (object && !button) Log::Error("UIReviewPrompt: Awake: " + root.name() + ": " + field + " has no Button");
  return button;
}

// A case-sensitive test of the prefix plus at least one more character: the bare prefix has size 8
// and fails, size 9 passes, and an upper-case prefix fails.
bool IsPlainHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }
}  // namespace

bool UIReviewPrompt::HasDoneReview() { return Preferences::Shared().GetInt(m_playerPrefKeyReviewPrompt, 0) != 0; }

bool UIReviewPrompt::HasSeenReview() { return s_hasSeenReviewThisPlaySession || HasDoneReview(); }

engine::ui::Button* UIReviewPrompt::StarButton(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= starButtons_.size()) return nullptr;
  return starButtons_[static_cast<size_t>(index)].Get();
}

void UIReviewPrompt::Awake() {
  UIWindow::Awake();
  if (m_ratingURL_android.empty()) Log::Error("No Rating URL on android assigned!");
  engine::scene::GameObject& root = gameObject();
  for (size_t i = 0; i < m_starButtons.size(); ++i) {
    engine::ui::Button* star = FindButton(root, m_starButtons[i], "m_starButtons");
    // Added even when null, so that index i keeps standing for rating i + 1 when an earlier star
    // is missing.
    starButtons_.emplace_back(star);
    if (!star) continue;
    const int rating = static_cast<int>(i) + 1;
    star->onClick.AddListener([this, rating] { OnClickedStarButton(rating); });
  }
  // Read before a tap can recolour the star; without a first star or its graphic the default stays
  // white.
  if (engine::ui::Button* first = StarButton(0)) {
    if (engine::ui::Graphic* image = first->targetGraphic()) m_starDefaultColor = image->color;
  }
  mainParent_ = FindPath(root, m_mainParentObject, "m_mainParentObject");
  thankYou_ = FindPath(root, m_thankYouObject, "m_thankYouObject");
  if (engine::scene::GameObject* panel = mainParent_.Get()) panel->SetActive(true);
  if (engine::scene::GameObject* thanks = thankYou_.Get()) thanks->SetActive(false);
  OutOfBoundsReaction = WndOutOfBoundsReaction::Disable;
  confirmButton_ = FindButton(root, m_confirmRateButton, "m_confirmRateButton");
  closeButton_ = FindButton(root, m_closeButton, "m_closeButton");
  if (engine::ui::Button* confirm = confirmButton_.Get()) {
    confirm->onClick.AddListener([this] { OnClickedConfirmRate(); });
  }
  if (engine::ui::Button* close = closeButton_.Get()) close->onClick.AddListener([this] { OnClickedClose(); });
}

void UIReviewPrompt::OnEnable() {
  UIWindow::OnEnable();
  m_currentRating = 0;
  m_closeTimer.Stop();
  s_hasSeenReviewThisPlaySession = true;
  if (m_pauseGameTimeScaleZero) GamePause::Hold(this);
}

void UIReviewPrompt::OnClickedStarButton(int rating) {
  m_currentRating = rating;
  // Rating 3 gives indexes 0, 1 and 2 the clicked colour and the rest the default, so tapping a
  // lower star also turns the higher ones back.
  for (size_t i = 0; i < starButtons_.size(); ++i) {
    engine::ui::Button* star = starButtons_[i].Get();
    engine::ui::Graphic* image = star ? star->targetGraphic() : nullptr;
    if (image) image->color = static_cast<int>(i) < rating ? m_starClickedColor : m_starDefaultColor;
  }
}

void UIReviewPrompt::Update() {
  UIWindow::Update();
  m_closeTimer.UpdateUnscaled();
  if (engine::ui::Button* confirm = confirmButton_.Get()) confirm->interactable = Interactable && IsAbleToConfirm();
  if (m_closeTimer.Elapsed()) {
    // Stopped before the removal, so that later frames, while the window may still play its
    // closing animation, do not ask for it again.
    m_closeTimer.Stop();
    if (UIManager* manager = UIManager::Instance()) {
      manager->RemoveUIElement(this);
    } else {
      StartClose(FinalAction::DestroySelf);
    }
  }
}

bool UIReviewPrompt::HandleBack() {
  // Taken even during the thank-you, when closing is not possible: nothing under the prompt gets it.
  OnClickedClose();
  return true;
}

void UIReviewPrompt::OnClickedConfirmRate() {
  if (!IsAbleToConfirm()) return;
  Preferences& prefs = Preferences::Shared();
  // Stored and saved before the store page is asked for, so a page that fails to open still leaves
  // the review marked as done.
  prefs.SetInt(m_playerPrefKeyReviewPrompt, 1);
  prefs.Save();
  if (engine::scene::GameObject* panel = mainParent_.Get()) panel->SetActive(false);
  if (engine::scene::GameObject* thanks = thankYou_.Get()) thanks->SetActive(true);
  m_closeTimer.Start(m_autoCloseTimeAfterRating);
  // With the default minimum of 4, ratings 4 and 5 go on to the store page and 3 does not.
  if (m_currentRating >= m_minStarsToForwardToRealRating) OpenStorePage();
  auto event = std::make_shared<core::Event_ReviewPrompt>();
  event->rating = m_currentRating;
  core::EventManager::Queue(event);
}

void UIReviewPrompt::OpenStorePage() {
  if (m_ratingURL_android.empty()) {
    Log::Warning("UIReviewPrompt: OpenStorePage: no store address; nothing opened");
    return;
  }
  if (!IsPlainHttps(m_ratingURL_android)) {
    Log::Warning("UIReviewPrompt: OpenStorePage: the store address is not an https address; nothing opened");
    return;
  }
  UIManager* manager = UIManager::Instance();
  sdk::review::IStoreReview* store = manager ? manager->storeReview() : nullptr;
  if (!store) {
    Log::Warning("UIReviewPrompt: OpenStorePage: no store to open the address with");
    return;
  }
  if (!store->OpenStorePage(m_ratingURL_android)) {
    Log::Warning("UIReviewPrompt: OpenStorePage: the store page did not open");
  }
}

void UIReviewPrompt::OnClickedClose() {
  if (IsThankYouShowing()) return;
  auto event = std::make_shared<core::Event_ReviewPrompt>();
  event->rating = 0;
  core::EventManager::Queue(event);
  if (UIManager* manager = UIManager::Instance()) {
    manager->RemoveUIElement(this);
  } else {
    StartClose(FinalAction::DestroySelf);
  }
}

void UIReviewPrompt::StartClose(FinalAction finalAction) {
  UIWindow::StartClose(finalAction);
  // Released as soon as closing begins, so this prompt no longer holds the game during its closing
  // animation.
  if (m_pauseGameTimeScaleZero) GamePause::Release(this);
}

void UIReviewPrompt::OnDestroy() {
  // A prompt that goes without closing (its scene went) lets the game run again.
  GamePause::Release(this);
  UIWindow::OnDestroy();
}

}  // namespace game::ui
