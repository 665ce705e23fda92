#pragma once
// The skin shop: one tab per skin category with an element per catalogue skin, buying for coins,
// equipping owned skins, a random unlock of the current tab's category whose highlight jumps across
// the candidates before it settles (m_numAnimSteps steps m_animStepDelay apart, then m_animEndDelay
// before the unlock, all real time), and m_adRewardGetCoinsFixedAmount coins per watched rewarded ad.
//
// While a random draw runs the shop takes no other input (elements, tabs, close, back, a second
// draw). The draw pays when it ends, after checking again that the balance covers the price it took
// and that the winner is still locked; the payment, the unlock and the equip reach the file in one
// save.
//
//   { "type": "ShopWindow", "m_categories": [ { "button": "Tabs/Trail", "headerText": "Tabs/Trail/Label",
//       "elementPrefab": "ShopSkinElement", "elementsParent": "Grid/Trails", "isActiveOnAndroid": true }, ... ],
//     "m_buttonClose": "Close", "m_buttonUnlockRandom": "Random", "m_buttonRVGetCoins": "AdCoins",
//     "m_textUnlockRandomCost": "Random/Cost", "m_textRVGetCoinsAmount": "AdCoins/Amount",
//     "m_highlight": "Highlight", "m_imageEquippedSkin": "" }   (paths below the window)
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/IRewardedAdButton.h"
#include "game/ui/UIScreenSeams.h"
#include "game/ui/UIWindow.h"
#include "game/ui/screens/shop/UISkinElement.h"
#include "game/data/configs/GameConfig.h"
#include "sdk/haptics/IHaptics.h"

namespace game::skins {
class SkinSystem;
class SkinPreviewObject;
class SkinPreviewCamera;
}  // namespace game::skins

namespace game::ui::screens {

// One tab; its index is the skin category ([0] trail, [1] sword).
struct ShopCategory {
  std::string button, headerText, elementPrefab, elementsParent;
  bool isActiveOnIos = true;
  bool isActiveOnAndroid = true;

  template <class V>
  void Reflect(V& v) {
    v("button", button);
    v("headerText", headerText);
    v("elementPrefab", elementPrefab);
    v("elementsParent", elementsParent);
    v("isActiveOnIos", isActiveOnIos);
    v("isActiveOnAndroid", isActiveOnAndroid);
  }
};

class ShopWindow : public ui::UIWindow, public ui::IShopWindow {
 public:
  static constexpr const char* kBuySource = "skin_selection_buy";
  static constexpr const char* kRandomSource = "skin_selection_unlock_random";
  static constexpr const char* kRvSkinSource = "rv_skin_unlock_selected";

  std::vector<ShopCategory> m_categories;
  std::string m_animParamCannotBuySkin = "error";
  std::string m_animParamPopup = "popup";
  float m_popupAnimDelay = 0.005f;
  int32_t m_startCategoryIndex = 0;
  glm::vec4 m_categorySelectedColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  glm::vec4 m_categoryUnSelectedColor{0.5f, 0.5f, 0.5f, 1.0f};
  sdk::haptics::HapticType m_vibrationRandomUnlockTick = sdk::haptics::HapticType::LightImpact;
  int32_t m_adRewardGetCoinsFixedAmount = 200;
  int32_t m_numAnimSteps = 9;
  float m_animStepDelay = 0.25f;
  float m_animEndDelay = 1.0f;
  // Grid of each tab's elements: per row, and the gap between two (reference pixels).
  int32_t m_elementsPerRow = 3;
  glm::vec2 m_elementSpacing{24.0f, 24.0f};

  engine::scene::Ref<engine::ui::Button> m_buttonClose;
  engine::scene::Ref<engine::ui::Image> m_imageEquippedSkin;
  engine::scene::Ref<engine::ui::Button> m_buttonUnlockRandom;
  engine::scene::Ref<engine::ui::Button> m_buttonRVGetCoins;
  engine::scene::Ref<engine::ui::Text> m_textUnlockRandomCost;
  engine::scene::Ref<engine::ui::Text> m_textRVGetCoinsAmount;
  engine::scene::Ref<engine::ui::RectTransform> m_highlight;

  // The skin system it works with; null uses the running one.
  void SetSkinSystem(skins::SkinSystem* system) { _system = system; }
  // Says that the vibration of a highlight step happened (the game's haptics when unset).
  void SetVibrate(std::function<void(sdk::haptics::HapticType)> vibrate) { vibrate_ = std::move(vibrate); }

  // IShopWindow.
  void Enable() override;

  void OnClickedElement(UISkinElement& element);
  void BuySkin(int skinIndex);
  void OnClickedEquip();
  void OnClickedClose();
  void OnClickedUnlockRandom();
  void StartUnlockRandom(bool withCost);
  bool IsAbleToUnlockRandom(int categoryIndex) const;
  void OnRVGetCoinsClosed(bool watched);
  void OnRVGetCoinsReward();
  void OnRVReward();
  void SetCategoryIndex(int category);
  void OnClickedCategory(int category);
  int GetCurrentCategory() const { return _categoryIndex; }
  std::vector<UISkinElement*> GetElementsInCurrentView() const;
  void SetHighlightPosition(engine::scene::Transform& parent);
  void SetHighlightEnabled(bool isEnabled);
  bool HandleBack() override;

  bool UnlockRunning() const { return _unlockCoroutineRunning; }
  // Catalogue index of the element the highlight rests on; -1 while hidden.
  int HighlightedSkin() const { return highlightedSkin_; }
  int DrawWinner() const { return drawWinner_; }
  const std::vector<engine::scene::Ref<UISkinElement>>& Elements() const { return _elements; }
  // The elements that got the pop-up trigger since the last tab change, in order.
  const std::vector<int>& PoppedUp() const { return poppedUp_; }

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    ui::UIWindow::Reflect(v);
    v("m_categories", m_categories);
    v("m_buttonClose", paths_.close);
    v("m_imageEquippedSkin", paths_.equippedImage);
    v("m_animParamCannotBuySkin", m_animParamCannotBuySkin);
    v("m_animParamPopup", m_animParamPopup);
    v("m_popupAnimDelay", m_popupAnimDelay);
    v("m_startCategoryIndex", m_startCategoryIndex);
    v("m_categorySelectedColor", m_categorySelectedColor);
    v("m_categoryUnSelectedColor", m_categoryUnSelectedColor);
    v("m_vibrationRandomUnlockTick", m_vibrationRandomUnlockTick);
    v("m_buttonUnlockRandom", paths_.unlockRandom);
    v("m_buttonRVGetCoins", paths_.rvGetCoins);
    v("m_textUnlockRandomCost", paths_.unlockRandomCost);
    v("m_textRVGetCoinsAmount", paths_.rvGetCoinsAmount);
    v("m_highlight", paths_.highlight);
    v("m_adRewardGetCoinsFixedAmount", m_adRewardGetCoinsFixedAmount);
    v("m_numAnimSteps", m_numAnimSteps);
    v("m_animStepDelay", m_animStepDelay);
    v("m_animEndDelay", m_animEndDelay);
    v("m_elementsPerRow", m_elementsPerRow);
    v("m_elementSpacing", m_elementSpacing);
    v("m_skinPreviewObject", paths_.previewObject);
    v("m_skinPreviewCamera", paths_.previewCamera);
  }

 private:
  struct Paths {
    std::string close, equippedImage, unlockRandom, rvGetCoins, unlockRandomCost, rvGetCoinsAmount, highlight;
    std::string previewObject, previewCamera;
  };
  struct Tab {
    engine::scene::Ref<engine::ui::Button> button;
    engine::scene::Ref<engine::ui::Text> header;
    engine::scene::Ref<engine::scene::GameObject> parent;
    engine::ui::ClickEvent::ListenerId listener = engine::ui::ClickEvent::kNoListener;
  };

  skins::SkinSystem* System() const;
  void BuildElements();
  void Refresh();
  void StepPopups();
  void StepDraw();
  int DrawCandidate();
  void ShowDrawn(int skinIndex);
  void FinishUnlockRandom();
  int EquippedOfCurrent() const;

  Paths paths_;
  std::vector<Tab> tabs_;
  std::vector<engine::scene::Ref<UISkinElement>> _elements;
  bool elementsBuilt_ = false;
  skins::SkinSystem* _system = nullptr;
  ads::IRewardedAdButton* _buttonRvGetCoinsInterface = nullptr;
  std::function<void(sdk::haptics::HapticType)> vibrate_;
  bool _unlockCoroutineRunning = false;
  int _categoryIndex = 0;
  int _rvPendingSkinReward = -1;
  int _lastCategoryIndex = -1;
  engine::ui::ClickEvent::ListenerId closeListener_ = engine::ui::ClickEvent::kNoListener;
  engine::ui::ClickEvent::ListenerId randomListener_ = engine::ui::ClickEvent::kNoListener;

  // The pop-up sequence of the current tab.
  std::vector<int> popupQueue_;
  std::vector<int> poppedUp_;
  float popupWait_ = 0.0f;

  // The random draw under way.
  std::vector<int> drawCandidates_;
  int drawSteps_ = 0;
  int drawStepsDone_ = 0;
  bool drawFinalShown_ = false;
  int drawLastShown_ = -1;
  int drawWinner_ = -1;
  int64_t drawPrice_ = 0;
  int drawCategory_ = 0;
  float drawWait_ = 0.0f;
  int highlightedSkin_ = -1;
};

}  // namespace game::ui::screens
