/*
 * Runs the win window from the progress animation to the payout. Create stores the new progress,
 * starts the fills and shows the default view; once the fill time is over, OnProgressAnimationEnd
 * picks the claim offer, the instant offer or the next button. A watched ad grants the skin but
 * leaves the window open, because the coins are paid only in OnClickedClose. Awake has to run
 * before Create, since it resolves the references and sets the percentage back to 0. OnDisable
 * kills the animation, so each opening needs its own Create.
 */
#include "game/ui/screens/end/WinWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/tween/PropertyTweens.h"
#include "engine/anim/tween/Sequence.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens::end {

namespace tween = engine::anim::tween;
using engine::core::Log;

namespace {
constexpr const char* kWinWho = "WinWindow";
// Two progress values that differ by less than this are the same mark.
constexpr float kProgressEpsilon = 0.01f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void WinWindow::Awake() {
  ui::UIWindow::Awake();
  ResolveBelow(*this, winHeader, paths_.winHeader, kWinWho, "winHeader");
  ResolveBelow(*this, newSkinHeader, paths_.newSkinHeader, kWinWho, "newSkinHeader");
  ResolveBelow(*this, claimedHeader, paths_.claimedHeader, kWinWho, "claimedHeader");
  ResolveBelow(*this, claimButton, paths_.claimButton, kWinWho, "claimButton");
  ResolveBelow(*this, instantSkinButton, paths_.instantSkinButton, kWinWho, "instantSkinButton");
  ResolveBelow(*this, nextButton, paths_.nextButton, kWinWho, "nextButton");
  ResolveBelow(*this, noThanksButton, paths_.noThanksButton, kWinWho, "noThanksButton");
  ResolveBelow(*this, rewardedCoinsRoot, paths_.rewardedCoinsRoot, kWinWho, "rewardedCoinsRoot");
  ResolveBelow(*this, rewardedCoinsLabel, paths_.rewardedCoinsLabel, kWinWho, "rewardedCoinsLabel");
  ResolveBelow(*this, shineImage, paths_.shineImage, kWinWho, "shineImage");
  ResolveBelow(*this, percentageLabel, paths_.percentageLabel, kWinWho, "percentageLabel");
  ResolveBelow(*this, progressBarRoot, paths_.progressBarRoot, kWinWho, "progressBarRoot");
  // Images already set from code are kept, and the paths are then not read.
  if (progressImages.empty()) {
    for (const std::string& path : paths_.progressImages) {
      progressImages.emplace_back(FindComponentBelow<engine::ui::Image>(*this, path, kWinWho, "progressImages"));
    }
  }
  if (progressReverse.empty()) {
    for (const engine::content::Json& flag : paths_.progressReverse) {
      if (!flag.is_boolean()) Log::Warning("WinWindow: Awake: progressReverse holds a value that is not true or false");
      // A value that is not a bool still takes its place as false, so the flags after it keep
      // matching their images by index.
      progressReverse.push_back(flag.is_boolean() && flag.get<bool>());
    }
  }
  ResolveRewardImage(rewardImageSword, "rewardImageSword");
  ResolveRewardImage(rewardImageTrail, "rewardImageTrail");
  _percentageAnimator.Reset(0.0, true, fillBarDuration, 0.001f);

  // The ad buttons get their callbacks once here, while the next and decline listeners come and go
  // with each opening.
  for (ads::GameRewardedAdButton* button : {claimButton.Get(), instantSkinButton.Get()}) {
    if (!button) continue;
    button->Create([this] { OnRvClickedListener(); }, [this](bool watched) { OnRVClosed(watched); });
  }
}

void WinWindow::ResolveRewardImage(RewardImage& record, const char* field) {
  ResolveBelow(*this, record.root, record.rootPath, kWinWho, field);
  ResolveBelow(*this, record.image, record.imagePath, kWinWho, field);
  ResolveBelow(*this, record.imageMask, record.imageMaskPath, kWinWho, field);
}

void WinWindow::OnEnable() {
  ui::UIWindow::OnEnable();
  closeGuard_.Reset();
  if (engine::ui::Button* button = nextButton.Get()) {
    // The id is kept because OnDisable removes the listener again. Without that, each reopening
    // would add one more call per click.
    nextListener_ = button->onClick.AddListener([this] { OnClickedClose(); });
  }
  if (NoThanksButton* button = noThanksButton.Get()) noThanksListener_ = button->AddListener([this] { OnClickedClose(); });
  SetButtonsInteractable(true);
}

void WinWindow::OnDisable() {
  if (engine::ui::Button* button = nextButton.Get()) button->onClick.RemoveListener(nextListener_);
  if (NoThanksButton* button = noThanksButton.Get()) button->RemoveListener(noThanksListener_);
  nextListener_ = noThanksListener_ = engine::ui::ClickEvent::kNoListener;
  // Stops the pending end step too, so it cannot bring up buttons on a window that has closed.
  KillTweens();
  ui::UIWindow::OnDisable();
}

void WinWindow::KillTweens() {
  for (const tween::TweenPtr& fill : fillTweens_) {
    if (fill) fill->Kill();
  }
  fillTweens_.clear();
  if (_progressImageTween) _progressImageTween->Kill();
  _progressImageTween.reset();
}

void WinWindow::Update() {
  ui::UIWindow::Update();
  _percentageAnimator.Advance();
  if (engine::ui::Text* label = percentageLabel.Get()) {
    // The cast cuts the fraction off, so 39.9 still reads 39% and the target number appears only
    // when it is reached.
    label->text = engine::core::Format("{0}%", static_cast<int>(_percentageAnimator.CurrentValue()));
  }
}

bool WinWindow::HandleBack() {
  OnClickedClose();
  return true;
}

float WinWindow::SkinProgress() const {
  data::SaveDataManager* save = SaveData();
  // The saved value wins, and progress_ stands in only when there is no save data.
  return save ? save->Data().m_skinProgress : progress_;
}

// The tolerance absorbs float rounding: for the 0.4 mark, 0.395 is 0.005 away and matches, while
// 0.42 is 0.02 away and does not.
bool WinWindow::SkinProgressEquals(float value) const { return std::abs(SkinProgress() - value) < kProgressEpsilon; }

void WinWindow::Create(int skinIndex, float progress, float prevProgress) {
  progressDone_ = false;
  _reward.reset();
  // A negative index leaves _reward empty. The default view then omits the bar and the picture,
  // and the end step goes to the next button whatever the progress is.
  if (skinIndex >= 0) {
    data::Reward reward;
    reward.type = data::RewardType::Skin;
    reward.skinIndex = skinIndex;
    reward.currencyAmount = 0;
    _reward = reward;
  }
  progress_ = progress;
  // This has to come before SkinProgress is read below, or the percentage and the fills would run
  // to the old saved value.
  if (data::SaveDataManager* save = SaveData()) save->SetSkinProgress(progress);

  // The animator counts in percent: going from 0.2 to 0.4 runs it from 20 to 40.
  _percentageAnimator.Reset(prevProgress * 100.0, true, fillBarDuration, 0.001f);
  _percentageAnimator.SetTargetValue(SkinProgress() * 100.0);
  if (engine::ui::Text* label = rewardedCoinsLabel.Get()) label->text = std::to_string(LevelCoins());

  StartProgressAnimation(prevProgress);
  ShowDefaultView();
}

void WinWindow::StartProgressAnimation(float prevProgress) {
  // Ends an earlier run first, or its tweens would go on writing the same images and its end step
  // would fire during the new one.
  KillTweens();
  const float progress = SkinProgress();
  for (size_t i = 0; i < progressImages.size(); ++i) {
    engine::ui::Image* image = progressImages[i].Get();
    if (!image) continue;
    // A missing flag means the image shows the progress itself.
    const bool reverse = i < progressReverse.size() && progressReverse[i];
    // A reversed image shows what is left: progress going from 0.2 to 0.4 moves its fill from 0.8
    // to 0.6. The clamp keeps progress outside 0 to 1 within the range of a fill.
    const float from = Clamp01(reverse ? 1.0f - prevProgress : prevProgress);
    const float to = Clamp01(reverse ? 1.0f - progress : progress);
    // Puts the image at the old progress right away, which is also where the tween starts from.
    image->fillAmount = from;
    engine::scene::Ref<engine::ui::Image> ref(image);
    tween::TweenPtr fill = tween::DoFloat([ref] { return ref ? ref->fillAmount : 0.0f; },
                                          [ref](const float& amount) {
                                            if (engine::ui::Image* target = ref.Get()) target->fillAmount = amount;
                                          },
                                          to, fillBarDuration);
    fill->SetTarget(image);
    fill->SetUpdate(true);
    fillTweens_.push_back(fill);
  }
  // Every fill lasts the same time: the end step follows the last of them.
  engine::scene::Ref<WinWindow> self(this);
  // The end step hangs on its own interval and not on a fill, so it runs even when there is no
  // image to animate.
  auto sequence = tween::Sequence::Create();
  sequence->AppendInterval(fillBarDuration).AppendCallback([self] {
    if (WinWindow* window = self.Get()) window->OnProgressAnimationEnd();
  });
  sequence->SetUpdate(true);
  sequence->SetTarget(&gameObject());
  _progressImageTween = sequence;
}

void WinWindow::OnProgressAnimationEnd() {
  progressDone_ = true;
  // The claim offer clears the default view and builds a new one. The instant offer only adds its
  // buttons, so the win header, bar and coins stay visible.
  if (SkinProgressEquals(1.0f) && _reward) {
    HideAll();
    SetActiveIfThere(newSkinHeader, true);
    if (engine::ui::Image* shine = shineImage.Get()) shine->gameObject().SetActive(true);
    ShowRewardImage(false);
    if (ads::GameRewardedAdButton* claim = claimButton.Get()) claim->gameObject().SetActive(true);
    if (NoThanksButton* decline = noThanksButton.Get()) decline->Show(kNoThanksDelay);
  } else if (SkinProgressEquals(kInstantSkinProgress) && _reward) {
    if (ads::GameRewardedAdButton* instant = instantSkinButton.Get()) instant->gameObject().SetActive(true);
    if (NoThanksButton* decline = noThanksButton.Get()) decline->Show(kNoThanksDelay);
  } else if (engine::ui::Button* next = nextButton.Get()) {
    next->gameObject().SetActive(true);
  }
}

void WinWindow::HideAll() {
  for (auto* header : {&winHeader, &newSkinHeader, &claimedHeader}) SetActiveIfThere(*header, false);
  if (ads::GameRewardedAdButton* claim = claimButton.Get()) claim->gameObject().SetActive(false);
  if (ads::GameRewardedAdButton* instant = instantSkinButton.Get()) instant->gameObject().SetActive(false);
  if (engine::ui::Button* next = nextButton.Get()) next->gameObject().SetActive(false);
  // Hide also kills a fade that is still waiting for its delay, so the decline label cannot appear
  // later in a view that does not offer it.
  if (NoThanksButton* decline = noThanksButton.Get()) decline->Hide();
  SetActiveIfThere(rewardedCoinsRoot, false);
  SetActiveIfThere(progressBarRoot, false);
  if (engine::ui::Image* shine = shineImage.Get()) shine->gameObject().SetActive(false);
  for (RewardImage* record : {&rewardImageSword, &rewardImageTrail}) {
    if (engine::ui::RectTransform* root = record->root.Get()) root->gameObject().SetActive(false);
  }
}

void WinWindow::ShowDefaultView() {
  HideAll();
  SetActiveIfThere(winHeader, true);
  // Without a reward only the header and the coins are shown, yet the next button still waits for
  // fillBarDuration to pass.
  if (_reward) {
    SetActiveIfThere(progressBarRoot, true);
    ShowRewardImage(true);
  }
  SetActiveIfThere(rewardedCoinsRoot, true);
}

void WinWindow::ShowRewardImage(bool isDefault) {
  if (!_reward) return;
  const skins::SkinSystem* skinSystem = skins::SkinSystem::Instance();
  const skins::SkinData* skin =
      skinSystem && skinSystem->HasSkinData(_reward->skinIndex) ? &skinSystem->GetSkinData(_reward->skinIndex) : nullptr;
  // A skin without data falls back to the sword picture, which then keeps the sprites it has. Each
  // category other than sword uses the trail picture.
  const bool sword = !skin || skin->m_category == skins::skin_category_sword;
  RewardImage& chosen = sword ? rewardImageSword : rewardImageTrail;
  RewardImage& other = sword ? rewardImageTrail : rewardImageSword;
  // Both pictures may be active from an earlier view, so the one not chosen is switched off even
  // if the chosen one has no root.
  if (engine::ui::RectTransform* root = other.root.Get()) root->gameObject().SetActive(false);
  engine::ui::RectTransform* root = chosen.root.Get();
  if (!root) return;
  // Only x and y are used: a position of [0, 80, 0] becomes (0, 80).
  root->anchoredPosition = glm::vec2(chosen.Position(isDefault));
  root->sizeDelta = chosen.Size(isDefault);
  if (skin) {
    if (engine::ui::Image* image = chosen.image.Get()) image->sprite = skin->m_icon2;
    if (engine::ui::Image* mask = chosen.imageMask.Get()) mask->sprite = skin->m_icon3;
  }
  root->gameObject().SetActive(true);
}

void WinWindow::SetButtonsInteractable(bool interactable) {
  if (engine::ui::Button* next = nextButton.Get()) next->interactable = interactable;
  if (NoThanksButton* decline = noThanksButton.Get()) decline->SetInteractable(interactable);
  if (ads::GameRewardedAdButton* claim = claimButton.Get()) claim->SetInteractable(interactable);
  if (ads::GameRewardedAdButton* instant = instantSkinButton.Get()) instant->SetInteractable(interactable);
}

// Keeps next and decline from closing the window while the ad is up; OnRVClosed unlocks them
// again.
void WinWindow::OnRvClickedListener() { SetButtonsInteractable(false); }

void WinWindow::OnRVClosed(bool watched) {
  // An ad closed early leaves the offer on screen and only unlocks the buttons, so it can be tried
  // again.
  if (watched && _reward) {
    if (data::SaveDataManager* save = SaveData()) {
      // Granting and equipping both come before the save, so one write holds the two changes.
      save->Data().GiveReward(*_reward, kUnlockSource, 0.0f);
      save->SetEquippedSkin(_reward->skinIndex);
      save->Save();
    } else {
      Log::Warning("WinWindow: OnRVClosed: no save data; the skin is not granted");
    }
    // Clears the offer before the claimed view is put together, so claim and decline are gone and
    // the next button is the one that leads on.
    HideAll();
    SetActiveIfThere(claimedHeader, true);
    if (engine::ui::Image* shine = shineImage.Get()) shine->gameObject().SetActive(true);
    ShowRewardImage(false);
    if (engine::ui::Button* next = nextButton.Get()) next->gameObject().SetActive(true);
  }
  // A window already on its way out stays locked.
  if (!closeGuard_.Spent()) SetButtonsInteractable(true);
}

void WinWindow::OnClickedClose() {
  // Taken before the payout, so a second click or the back key cannot pay the same coins twice.
  if (!closeGuard_.Take()) return;
  SetButtonsInteractable(false);
  // Paid before the event is queued, so the coins are already in the save data when a listener
  // handles it.
  PayCoinsAndSave(LevelCoins());
  core::EventManager::Queue(std::make_shared<core::WinScreenContinueEvent>());
  CloseEndScreen(*this);
}

}  // namespace game::ui::screens::end
