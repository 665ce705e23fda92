#pragma once
// One chest of the chest room. Create deals it a reward and the room's open handler; a tap on its
// button calls that handler with the chest. Opened switches the lock objects off and the unlocked
// ones (the revealed reward) on; opening also plays the "open" trigger and the chest sound. A chest
// that has not been dealt a reward does not take taps.
//
//   { "type": "UIChestElement", "m_button": "", "m_animator": "", "m_lockObjs": ["Lid"],
//     "m_unlockedObjs": ["Reward"] }   (paths below the chest; "" is the chest's own object)
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/data/Reward.h"
#include "game/ui/screens/RewardDisplay.h"

namespace game::ui::screens {

class UIChestElement : public engine::scene::Component {
 public:
  using Callback = std::function<void(UIChestElement& chest)>;

  engine::scene::Ref<engine::ui::Button> m_button;
  engine::scene::Ref<engine::anim::Animator> m_animator;
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_lockObjs;
  std::vector<engine::scene::Ref<engine::scene::GameObject>> m_unlockedObjs;
  engine::scene::Ref<RewardDisplay> m_rewardDisplay;

  int Index() const { return m_Index; }
  const std::optional<data::Reward>& Reward() const { return m_Reward; }
  bool HasReward() const { return m_Reward.has_value() && static_cast<bool>(m_callback); }

  void Create(int index, const data::Reward& reward, Callback callback);
  void OnClicked();
  bool Opened() const;
  void SetOpened(bool opened);

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_button", buttonPath_);
    v("m_animator", animatorPath_);
    v("m_lockObjs", lockPaths_);
    v("m_unlockedObjs", unlockedPaths_);
  }

 private:
  void Resolve();

  int32_t m_Index = -1;
  std::optional<data::Reward> m_Reward;
  Callback m_callback;
  bool m_init = true;
  bool resolved_ = false;
  engine::ui::ClickEvent::ListenerId clickListener_ = engine::ui::ClickEvent::kNoListener;
  std::string buttonPath_, animatorPath_;
  std::vector<std::string> lockPaths_, unlockedPaths_;
};

}  // namespace game::ui::screens
