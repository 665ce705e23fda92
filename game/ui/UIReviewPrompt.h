#pragma once
// Asks the user for a star rating. Stars light up to the one tapped; confirming stores that the
// review is done (preference "review_prompt_done"), shows the thank-you and closes the prompt by
// itself a little later (real seconds); ratings at or above m_minStarsToForwardToRealRating also open
// the game's store page. Closing without a rating (the close button, the back key) reports rating 0;
// a tap outside only hides it. While open it holds the game still (GamePause).
//
// Only a plain https store address is ever opened; an empty one is logged when the prompt is made.
//
// Authored fields: paths below the prompt's object, and the settings.
//   { "type": "UIReviewPrompt", "m_starButtons": ["Panel/Stars/Star1", ...],
//     "m_confirmRateButton": "Panel/Confirm", "m_closeButton": "Panel/Close",
//     "m_mainParentObject": "Panel", "m_thankYouObject": "ThankYou",
//     "m_ratingURL_android": "https://...", "m_autoCloseTimeAfterRating": 1.5 }
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/Timer.h"
#include "game/ui/UIWindow.h"

namespace game::ui {

class UIReviewPrompt : public UIWindow {
 public:
  static constexpr const char* m_playerPrefKeyReviewPrompt = "review_prompt_done";

  std::vector<std::string> m_starButtons;  // star i gives rating i + 1
  std::string m_confirmRateButton;
  std::string m_closeButton;
  std::string m_mainParentObject;  // the rating panel
  std::string m_thankYouObject;    // may be empty
  bool m_pauseGameTimeScaleZero = true;
  std::string m_ratingURL_android;
  int m_minStarsToForwardToRealRating = 4;
  float m_autoCloseTimeAfterRating = 1.5f;
  glm::vec4 m_starClickedColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

  template <class V>
  void Reflect(V& v) {
    UIWindow::Reflect(v);
    v("m_starButtons", m_starButtons);
    v("m_confirmRateButton", m_confirmRateButton);
    v("m_closeButton", m_closeButton);
    v("m_mainParentObject", m_mainParentObject);
    v("m_thankYouObject", m_thankYouObject);
    v("m_pauseGameTimeScaleZero", m_pauseGameTimeScaleZero);
    v("m_ratingURL_android", m_ratingURL_android);
    v("m_minStarsToForwardToRealRating", m_minStarsToForwardToRealRating);
    v("m_autoCloseTimeAfterRating", m_autoCloseTimeAfterRating);
    v("m_starClickedColor", m_starClickedColor);
  }

  // The user confirmed a rating in this or an earlier run.
  static bool HasDoneReview();
  // A prompt was opened in this run, or the review is done.
  static bool HasSeenReview();
  static bool HasSeenReviewThisPlaySession() { return s_hasSeenReviewThisPlaySession; }
  static void ResetStaticsForTests() { s_hasSeenReviewThisPlaySession = false; }

  int CurrentRating() const { return m_currentRating; }
  const glm::vec4& StarDefaultColor() const { return m_starDefaultColor; }
  bool IsThankYouShowing() const { return m_closeTimer.State() != core::TimerState::Disabled; }
  engine::ui::Button* StarButton(int index) const;
  engine::ui::Button* ConfirmButton() const { return confirmButton_.Get(); }
  engine::ui::Button* CloseButton() const { return closeButton_.Get(); }

  virtual bool IsAbleToConfirm() const { return m_currentRating > 0; }
  virtual void OnClickedStarButton(int rating);
  virtual void OnClickedConfirmRate();
  virtual void OnClickedClose();

  void StartClose(FinalAction finalAction) override;
  bool HandleBack() override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OpenStorePage();

  static bool s_hasSeenReviewThisPlaySession;

  std::vector<engine::scene::Ref<engine::ui::Button>> starButtons_;
  engine::scene::Ref<engine::ui::Button> confirmButton_;
  engine::scene::Ref<engine::ui::Button> closeButton_;
  engine::scene::Ref<engine::scene::GameObject> mainParent_;
  engine::scene::Ref<engine::scene::GameObject> thankYou_;
  glm::vec4 m_starDefaultColor{1.0f};
  int m_currentRating = 0;
  core::Timer m_closeTimer;
};

}  // namespace game::ui
