#pragma once
// Shows a reward just granted for m_closeTime seconds of real time while game time stands still, then
// removes itself through the UI manager; game time runs again once it closes (or goes in any other
// way, so a removed window never leaves the game paused).
//
//   { "type": "RewardReceivedWindow", "m_closeTime": 1 }   (with a RewardDisplay on the same object)
#include "game/core/Timer.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIScreenSeams.h"
#include "game/ui/screens/RewardDisplay.h"

namespace game::ui::screens {

class RewardReceivedWindow : public ui::UIElement, public ui::IRewardReceivedWindow {
 public:
  float m_closeTime = 1.0f;

  void Create(const data::Reward& reward) override;
  void StartClose(FinalAction finalAction) override;
  const core::Timer& CloseTimer() const { return m_closeTimer; }

  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_closeTime", m_closeTime);
  }

 private:
  engine::scene::Ref<RewardDisplay> m_rewardDisplay;
  core::Timer m_closeTimer;
};

}  // namespace game::ui::screens
