#pragma once
// Draws one reward: a skin as its icon, coins as the coin icon with the amount in the name label
// (m_coinFormatString, "{0}" by default). No reward hides both. Redrawn every frame from m_reward.
//
//   { "type": "RewardDisplay", "m_textRewardName": "Amount", "m_imageReward": "Icon",
//     "m_coinFormatString": "+{0}" }   (paths below the display's object; the label may be left out)
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/events/ProgressEvents.h"
#include "game/data/Reward.h"

namespace game::ui::screens {

class RewardDisplay : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::ui::Text> m_textRewardName;
  engine::scene::Ref<engine::ui::Image> m_imageReward;
  std::string m_coinFormatString = "{0}";

  void Create(const std::optional<data::Reward>& reward);
  const std::optional<data::Reward>& Reward() const { return m_reward; }
  void SetCurrency(const data::Reward& reward, core::CurrencyType currencyType);

  void Awake() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_textRewardName", textPath_);
    v("m_imageReward", imagePath_);
    v("m_coinFormatString", m_coinFormatString);
  }

 private:
  void Resolve();
  void Draw();

  std::optional<data::Reward> m_reward;
  std::string textPath_, imagePath_;
  bool resolved_ = false;
};

}  // namespace game::ui::screens
