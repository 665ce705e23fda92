#pragma once
// Shows one reward: a skin as its icon, coins as the coin icon with the amount. Redrawn every frame
// from the reward it holds, so a reward changed in place shows at once.
//
//   { "type": "RewardDisplay", "m_textRewardName": "Amount", "m_imageReward": "Icon", "m_coinFormatString": "+{0}" }
//
// Paths below the component's object; the name text may be left out.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/events/ProgressEvents.h"
#include "game/data/Reward.h"

namespace game::ui::screens::end {

class RewardDisplay : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::ui::Text> m_textRewardName;
  engine::scene::Ref<engine::ui::Image> m_imageReward;
  std::string m_coinFormatString = "{0}";

  template <class V>
  void Reflect(V& v) {
    v("m_textRewardName", textPath_);
    v("m_imageReward", imagePath_);
    v("m_coinFormatString", m_coinFormatString);
  }

  void Create(const std::optional<data::Reward>& reward);
  const std::optional<data::Reward>& Reward() const { return m_reward; }
  void SetCurrency(const data::Reward& reward, core::CurrencyType currencyType);

  void Awake() override;
  void Update() override;

 private:
  void Resolve();
  void Draw();

  std::string textPath_, imagePath_;
  bool resolved_ = false;
  std::optional<data::Reward> m_reward;
};

}  // namespace game::ui::screens::end
