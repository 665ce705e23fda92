#pragma once
// The win window after a normal level. It pays the level's coins when the player goes on, and shows
// how far the level progress has brought the next skin: the bar and the percentage run from the old
// to the new progress, then
//   - full progress: the skin is offered for a rewarded ad (claim), with "no thanks" fading in later;
//   - the 40 % mark: the skin is offered at once for a rewarded ad (instant skin), same decline;
//   - otherwise: the next button.
// A watched ad grants and equips the skin and shows the claimed view with the next button. Next, no
// thanks and the back key leave through OnClickedClose, once per opening.
//
//   { "type": "WinWindow", "winHeader": "Headers/Win", "newSkinHeader": "Headers/NewSkin",
//     "claimedHeader": "Headers/Claimed", "claimButton": "Claim", "instantSkinButton": "Instant",
//     "nextButton": "Next", "noThanksButton": "NoThanks", "rewardedCoinsRoot": "Coins",
//     "rewardedCoinsLabel": "Coins/Count", "shineImage": "Reward/Shine", "percentageLabel": "Bar/Percent",
//     "progressBarRoot": "Bar", "progressImages": ["Bar/Fill"], "progressReverse": [false],
//     "rewardImageSword": {"root": "Reward/Sword", "image": "Reward/Sword/Image", "imageMask": "...",
//                          "defaultPosition": [0, 0, 0], "claimPosition": [0, 80, 0],
//                          "defaultSize": [300, 300], "claimSize": [460, 460]},
//     "rewardImageTrail": {...}, "fillBarDuration": 1.0 }
//
// Paths below the window's object.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tween/Tween.h"
#include "engine/content/JsonReader.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/GameRewardedAdButton.h"
#include "game/data/Reward.h"
#include "game/ui/UIScreenSeams.h"
#include "game/ui/UIWindow.h"
#include "game/ui/currency/UINumberTextAnimator.h"
#include "game/ui/screens/end/EndScreenSupport.h"
#include "game/ui/screens/end/NoThanksButton.h"

namespace game::ui::screens::end {

// The picture of the next skin, one per skin category, with where it sits in the default view and
// when it is offered or claimed.
struct RewardImage {
  engine::scene::Ref<engine::ui::RectTransform> root;
  engine::scene::Ref<engine::ui::Image> image;
  engine::scene::Ref<engine::ui::Image> imageMask;
  glm::vec3 defaultPosition{0.0f};
  glm::vec3 claimPosition{0.0f};
  glm::vec2 defaultSize{300.0f, 300.0f};
  glm::vec2 claimSize{300.0f, 300.0f};

  std::string rootPath, imagePath, imageMaskPath;

  template <class V>
  void Reflect(V& v) {
    v("root", rootPath);
    v("image", imagePath);
    v("imageMask", imageMaskPath);
    v("defaultPosition", defaultPosition);
    v("claimPosition", claimPosition);
    v("defaultSize", defaultSize);
    v("claimSize", claimSize);
  }

  const glm::vec3& Position(bool isDefault) const { return isDefault ? defaultPosition : claimPosition; }
  const glm::vec2& Size(bool isDefault) const { return isDefault ? defaultSize : claimSize; }
};

class WinWindow : public ui::UIWindow, public ui::IWinWindow, public EndScreenServices {
 public:
  // Progress that offers the skin at once for an ad.
  static constexpr float kInstantSkinProgress = 0.4f;
  static constexpr float kNoThanksDelay = 3.0f;
  static constexpr const char* kUnlockSource = "rv_skin_progress";

  engine::scene::Ref<engine::scene::GameObject> winHeader, newSkinHeader, claimedHeader;
  engine::scene::Ref<ads::GameRewardedAdButton> claimButton, instantSkinButton;
  engine::scene::Ref<engine::ui::Button> nextButton;
  engine::scene::Ref<NoThanksButton> noThanksButton;
  engine::scene::Ref<engine::scene::GameObject> rewardedCoinsRoot;
  engine::scene::Ref<engine::ui::Text> rewardedCoinsLabel;
  engine::scene::Ref<engine::ui::Image> shineImage;
  engine::scene::Ref<engine::ui::Text> percentageLabel;
  engine::scene::Ref<engine::scene::GameObject> progressBarRoot;
  RewardImage rewardImageSword, rewardImageTrail;
  std::vector<engine::scene::Ref<engine::ui::Image>> progressImages;
  std::vector<bool> progressReverse;
  float fillBarDuration = 1.0f;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("winHeader", paths_.winHeader);
    v("newSkinHeader", paths_.newSkinHeader);
    v("claimedHeader", paths_.claimedHeader);
    v("claimButton", paths_.claimButton);
    v("instantSkinButton", paths_.instantSkinButton);
    v("nextButton", paths_.nextButton);
    v("noThanksButton", paths_.noThanksButton);
    v("rewardedCoinsRoot", paths_.rewardedCoinsRoot);
    v("rewardedCoinsLabel", paths_.rewardedCoinsLabel);
    v("shineImage", paths_.shineImage);
    v("percentageLabel", paths_.percentageLabel);
    v("progressBarRoot", paths_.progressBarRoot);
    v("progressImages", paths_.progressImages);
    v("progressReverse", paths_.progressReverse);
    v("rewardImageSword", rewardImageSword);
    v("rewardImageTrail", rewardImageTrail);
    v("fillBarDuration", fillBarDuration);
  }

  // IWinWindow: the next skin to earn by progress (-1: none left) and the progress before and after
  // this level.
  void Create(int skinIndex, float progress, float prevProgress) override;

  void SetButtonsInteractable(bool interactable);
  void OnClickedClose();
  void OnRvClickedListener();
  void OnRVClosed(bool watched);

  const std::optional<data::Reward>& Reward() const { return _reward; }
  const currency::UINumberTextAnimator& PercentageAnimator() const { return _percentageAnimator; }
  // The end step of the bar animation has run for this opening.
  bool ProgressAnimationDone() const { return progressDone_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool HandleBack() override;

 private:
  struct Paths {
    std::string winHeader, newSkinHeader, claimedHeader, claimButton, instantSkinButton, nextButton,
        noThanksButton, rewardedCoinsRoot, rewardedCoinsLabel, shineImage, percentageLabel, progressBarRoot;
    std::vector<std::string> progressImages;
    std::vector<engine::content::Json> progressReverse;  // bools; read as JSON because of std::vector<bool>
  };

  float SkinProgress() const;
  bool SkinProgressEquals(float value) const;
  void StartProgressAnimation(float prevProgress);
  void OnProgressAnimationEnd();
  void HideAll();
  void ShowDefaultView();
  void ShowRewardImage(bool isDefault);
  void ResolveRewardImage(RewardImage& record, const char* field);
  void KillTweens();

  Paths paths_;
  std::optional<data::Reward> _reward;
  std::vector<engine::anim::tween::TweenPtr> fillTweens_;
  engine::anim::tween::TweenPtr _progressImageTween;
  currency::UINumberTextAnimator _percentageAnimator;
  OnceGuard closeGuard_;
  bool progressDone_ = false;
  float progress_ = 0.0f;  // when there is no save data to hold it
  engine::ui::ClickEvent::ListenerId nextListener_ = engine::ui::ClickEvent::kNoListener;
  engine::ui::ClickEvent::ListenerId noThanksListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens::end
