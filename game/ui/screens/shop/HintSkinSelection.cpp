/*
 * Polls the skin system once per frame and switches one object on or off to match. Start resolves
 * that object first and then runs the same check, so its first state is already correct.
 */
#include "game/ui/screens/shop/HintSkinSelection.h"

#include "game/skins/SkinData.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void HintSkinSelection::Start() {
  ResolveBelow(*this, m_objToEnable, path_, "HintSkinSelection", "m_objToEnable");
  Update();
}

void HintSkinSelection::Update() {
  const skins::SkinSystem* skins = skins::SkinSystem::Instance();
  const UIManager* manager = UIManager::Instance();
  bool show = false;
  if (skins) {
    // The sword draw counts only while the UI manager knows a shop window; without a skin system
    // the hint stays off.
    const bool shopExists = manager && manager->GetUIElement(manager->prefabs().ShopWindow.name()) != nullptr;
    show = (shopExists && skins->IsAbleToUnlockRandom(skins::skin_category_sword)) || skins->CanBuyAnySkin();
  }
  SetActiveIfThere(m_objToEnable, show);
}

}  // namespace game::ui::screens
