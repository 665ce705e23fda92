/*
 * Copies the coin manager's current value into a label every frame and hands the manager the
 * object its flyers should reach. Refresh does both, resolving the authored paths first, so it
 * works from OnEnable as well as Update.
 */
#include "game/ui/currency/UICoinDisplay.h"

#include "engine/core/Log.h"
#include "game/core/HelperFunctions.h"
#include "game/flow/GameManager.h"
#include "game/ui/currency/CurrencyDisplayManager.h"

namespace game::ui::currency {

using engine::core::Log;

void UICoinDisplay::Resolve() {
  if (resolved_) return;
  // Set before the lookups, so a missing path is warned about once and not searched for again each
  // frame.
  resolved_ = true;
  auto below = [&](const std::string& path) -> engine::scene::GameObject* {
    if (path.empty()) return &gameObject();
    engine::scene::Transform* found = transform().Find(path);
    if (!found) Log::Warning("UICoinDisplay: Awake: \"" + path + "\" is not below " + gameObject().name());
    return found ? &found->gameObject() : nullptr;
  };
  if (!m_textCoins) {
    if (engine::scene::GameObject* object = below(textPath_)) m_textCoins = object->GetComponent<engine::ui::Text>();
    if (!m_textCoins) Log::Warning("UICoinDisplay: Awake: " + gameObject().name() + " has no coin label");
  }
  if (!m_flyerEndPoint) m_flyerEndPoint = below(endPointPath_);
}

void UICoinDisplay::OnEnable() { Refresh(); }

void UICoinDisplay::Update() { Refresh(); }

void UICoinDisplay::Refresh() {
  Resolve();
  flow::GameManager* manager = flow::GameManager::Instance();
  CurrencyDisplayManager* coins = manager ? manager->CoinDisplayManager() : nullptr;
  if (!coins) return;
  if (engine::ui::Text* label = m_textCoins.Get()) {
    label->text = core::HelperFunctions::FormatLongNumber(coins->CurrentValue());
  }
  // Until an end object is set here the flyer data is invalid and the manager keeps its additions
  // waiting.
  coins->m_flyerSpawnerData.endTransform = m_flyerEndPoint;
}

}  // namespace game::ui::currency
