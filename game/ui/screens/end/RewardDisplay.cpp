/*
 * Draws an optional reward into a text and an image, either of which may be absent. Create stores
 * the reward and draws it, and Update draws the stored one again, so changes made to the two
 * objects from elsewhere do not last. SetCurrency may also be called directly, but it stores
 * nothing, so the next draw can replace its result.
 */
#include "game/ui/screens/end/RewardDisplay.h"

#include "engine/core/Format.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens::end {

void RewardDisplay::Awake() { Resolve(); }

void RewardDisplay::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  ResolveBelow(*this, m_textRewardName, textPath_, "RewardDisplay", "m_textRewardName");
  ResolveBelow(*this, m_imageReward, imagePath_, "RewardDisplay", "m_imageReward");
}

void RewardDisplay::Create(const std::optional<data::Reward>& reward) {
  Resolve();
  m_reward = reward;
  Draw();
}

void RewardDisplay::Update() { Draw(); }

void RewardDisplay::Draw() {
  engine::ui::Text* text = m_textRewardName.Get();
  engine::ui::Image* image = m_imageReward.Get();
  if (!m_reward) {
    if (text) text->gameObject().SetActive(false);
    if (image) image->gameObject().SetActive(false);
    return;
  }
  switch (m_reward->type) {
    case data::RewardType::Skin: {
      const skins::SkinSystem* skinSystem = skins::SkinSystem::Instance();
      // Without data for the skin the image keeps its previous sprite and is still shown.
      if (image && skinSystem && skinSystem->HasSkinData(m_reward->skinIndex)) {
        image->sprite = skinSystem->GetSkinData(m_reward->skinIndex).m_icon;
      }
      if (image) image->gameObject().SetActive(true);
      if (text) text->gameObject().SetActive(false);
      break;
    }
    case data::RewardType::Coins:
      SetCurrency(*m_reward, core::CurrencyType::Coin);
      break;
    // Other types leave both objects as the last draw left them.
    default:
      break;
  }
}

void RewardDisplay::SetCurrency(const data::Reward& reward, core::CurrencyType currencyType) {
  Resolve();
  if (engine::ui::Text* text = m_textRewardName.Get()) {
    text->gameObject().SetActive(true);
    text->text = engine::core::Format(m_coinFormatString, reward.currencyAmount);
  }
  engine::ui::Image* image = m_imageReward.Get();
  if (!image) return;
  const auto& icons = flow::GameManager::Data().m_currencyIcons;
  const auto slot = static_cast<size_t>(currencyType);
  // The currency's enum value is the index into the icons. A list too short for it leaves the old
  // sprite in place, while the amount is already set.
  if (slot < icons.size()) image->sprite = icons[slot];
  image->gameObject().SetActive(true);
}

}  // namespace game::ui::screens::end
