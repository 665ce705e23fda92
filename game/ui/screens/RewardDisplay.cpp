/*
 * Turns a stored reward into what a label and an image show. Create stores the reward and draws it
 * at once, and Update draws it again, so the skin system and the currency icons are read anew each
 * frame. The references are looked up once, by whichever of Awake and Create comes first.
 */
#include "game/ui/screens/RewardDisplay.h"

#include "engine/core/Format.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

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
  engine::ui::Text* label = m_textRewardName.Get();
  engine::ui::Image* image = m_imageReward.Get();
  if (!m_reward || m_reward->type == data::RewardType::None) {
    if (label) label->gameObject().SetActive(false);
    if (image) image->gameObject().SetActive(false);
    return;
  }
  if (m_reward->type == data::RewardType::Skin) {
    const skins::SkinSystem* skins = skins::SkinSystem::Instance();
    // Without a skin system or data for this index the image keeps its present sprite and active
    // state; only the label is hidden.
    if (image && skins && skins->HasSkinData(m_reward->skinIndex)) {
      image->sprite = skins->GetSkinData(m_reward->skinIndex).m_icon;
      image->gameObject().SetActive(true);
    }
    if (label) label->gameObject().SetActive(false);
    return;
  }
  if (m_reward->type == data::RewardType::Coins) SetCurrency(*m_reward, core::CurrencyType::Coin);
}

void RewardDisplay::SetCurrency(const data::Reward& reward, core::CurrencyType currencyType) {
  if (engine::ui::Text* label = m_textRewardName.Get()) {
    label->text = engine::core::Format(m_coinFormatString, reward.currencyAmount);
    label->gameObject().SetActive(true);
  }
  if (engine::ui::Image* image = m_imageReward.Get()) {
    const auto& icons = flow::GameManager::Data().m_currencyIcons;
    const auto entry = static_cast<size_t>(currencyType);
    // The currency's enum value is the index into the icon list. Past the end (entry 2 of two
    // icons: 2 < 2 fails) the old sprite stays, yet the image is still switched on.
    if (entry < icons.size()) image->sprite = icons[entry];
    image->gameObject().SetActive(true);
  }
}

}  // namespace game::ui::screens
