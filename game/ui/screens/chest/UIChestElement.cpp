/*
 * Finds a chest's button, animator and lock objects and passes taps on to whoever dealt the chest.
 * Awake and Create both go through Resolve, which works once, so a chest may be dealt before it
 * has woken. Create can run again for a new deal: it replaces index, reward and callback and locks
 * the chest again. A tap does not open the chest by itself; the callback decides and calls
 * SetOpened.
 */
#include "game/ui/screens/chest/UIChestElement.h"

#include "game/audio/BaseAudioManager2D.h"
#include "game/audio/SoundNames.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

namespace {

void ResolveChestObjects(const engine::scene::Component& owner, const std::vector<std::string>& paths,
                         std::vector<engine::scene::Ref<engine::scene::GameObject>>& objects, const char* field) {
  if (!objects.empty()) return;
  for (const std::string& path : paths) {
    if (engine::scene::GameObject* object = FindBelow(owner, path, "UIChestElement", field)) objects.emplace_back(object);
  }
}

}  // namespace

void UIChestElement::Awake() { Resolve(); }

void UIChestElement::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  // A reference that is already set wins over the path, and an empty path means the component on
  // the chest's own object.
  if (!m_button) {
    m_button = buttonPath_.empty() ? gameObject().GetComponent<engine::ui::Button>()
                                   : FindComponentBelow<engine::ui::Button>(*this, buttonPath_, "UIChestElement", "m_button");
  }
  if (!m_animator) {
    m_animator = animatorPath_.empty()
                     ? gameObject().GetComponent<engine::anim::Animator>()
                     : FindComponentBelow<engine::anim::Animator>(*this, animatorPath_, "UIChestElement", "m_animator");
  }
  ResolveChestObjects(*this, lockPaths_, m_lockObjs, "m_lockObjs");
  ResolveChestObjects(*this, unlockedPaths_, m_unlockedObjs, "m_unlockedObjs");
  // Until the room deals it a reward the chest takes no taps.
  if (engine::ui::Button* button = m_button.Get(); button && !HasReward()) button->interactable = false;
}

void UIChestElement::Create(int index, const data::Reward& reward, Callback callback) {
  Resolve();
  // m_init is true until the first Create. Without this check a second deal would add another
  // listener, and one tap would run the callback twice.
  if (m_init) {
    m_init = false;
    m_rewardDisplay = gameObject().GetComponent<RewardDisplay>();
    if (!m_rewardDisplay) m_rewardDisplay = gameObject().GetComponentInChildren<RewardDisplay>(true);
    if (engine::ui::Button* button = m_button.Get()) {
      clickListener_ = button->onClick.AddListener([this] { OnClicked(); });
    }
  }
  m_Index = index;
  m_Reward = reward;
  m_callback = std::move(callback);
  if (RewardDisplay* display = m_rewardDisplay.Get()) display->Create(reward);
  // Has to follow the assignments above, since HasReward tests both the reward and the callback;
  // an empty callback leaves the button off.
  if (engine::ui::Button* button = m_button.Get()) button->interactable = HasReward();
  for (auto& object : m_lockObjs) SetActiveIfThere(object, true);
  for (auto& object : m_unlockedObjs) SetActiveIfThere(object, false);
}

void UIChestElement::OnClicked() {
  // A chest the room never dealt has nothing to give and nobody to tell.
  if (!HasReward()) return;
  m_callback(*this);
}

// Read from the first lock object's active flag, not stored; without such an object the answer is
// false.
bool UIChestElement::Opened() const {
  if (m_lockObjs.empty() || !m_lockObjs.front()) return false;
  return !m_lockObjs.front()->activeSelf();
}

void UIChestElement::SetOpened(bool opened) {
  for (auto& object : m_lockObjs) SetActiveIfThere(object, !opened);
  for (auto& object : m_unlockedObjs) SetActiveIfThere(object, opened);
  // Locking stops here: the animation trigger and the sound belong to opening only.
  if (!opened) return;
  if (engine::anim::Animator* animator = m_animator.Get(); animator && animator->HasParameter("open")) {
    animator->SetTrigger("open");
  }
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) {
    audio->PlaySound(audio::SoundNames::open_chest);
  }
}

void UIChestElement::OnDestroy() {
  // The listener captures this, so it must not outlive the chest.
  if (engine::ui::Button* button = m_button.Get()) button->onClick.RemoveListener(clickListener_);
  clickListener_ = engine::ui::ClickEvent::kNoListener;
}

}  // namespace game::ui::screens
