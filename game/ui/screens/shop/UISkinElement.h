#pragma once
// One catalogue skin in the shop: its icon, name, price or required level, watch count, and the
// groups that show whether it is owned, equipped, buyable, behind a level or behind rewarded ads. A
// tap calls the shop back with the element. The selected element grows towards m_maxScale.
//
//   { "type": "UISkinElement", "m_button": "", "m_skinIconImages": ["Icon"], "m_lockObjs": ["Lock"],
//     "m_unlockedObjs": [...], "m_equippedObjs": [...], "m_buyObjs": [...], "m_adObjs": [...],
//     "m_levelRequiredObjs": [...], "m_objToScale": "Body", "m_textCostCoins": "Buy/Cost",
//     "m_textSkinName": "Name", "m_textLevelRequired": "Level/Label", "m_textRVWatchCount": "Ad/Count",
//     "m_buyCanvasGroup": "Buy", "m_disableIfMaxRVIsOne": "Ad/Count" }   (paths below the element)
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/skins/SkinData.h"

namespace game::ui::screens {

class UISkinElement : public engine::scene::Component {
 public:
  using Callback = std::function<void(UISkinElement& element)>;
  using ObjectList = std::vector<engine::scene::Ref<engine::scene::GameObject>>;

  std::vector<engine::scene::Ref<engine::ui::Image>> m_skinIconImages;
  ObjectList m_equippedObjs, m_lockObjs, m_unlockedObjs, m_buyObjs, m_adObjs, m_levelRequiredObjs;
  engine::scene::Ref<engine::scene::GameObject> m_objToScale;
  engine::scene::Ref<engine::ui::Button> m_button;
  engine::scene::Ref<engine::ui::Text> m_textCostCoins, m_textSkinName, m_textLevelRequired, m_textRVWatchCount;
  engine::scene::Ref<engine::ui::CanvasGroup> m_buyCanvasGroup;
  engine::scene::Ref<engine::scene::GameObject> m_disableIfMaxRVIsOne;
  float m_maxScale = 1.25f;
  float m_minScale = 1.0f;
  float m_scaleSmoothTime = 0.1f;
  float m_cantBuyAlphaValue = 0.3f;
  glm::vec4 m_textCostCoinsCannotBuyColor{1.0f, 0.0f, 0.0f, 1.0f};

  int SkinIndex = -1;
  skins::SkinData SkinData;
  bool Selected = false;

  void Create(int index, const skins::SkinData& skinData, Callback callback);
  bool Unlocked() const { return m_unlocked; }
  void SetUnlocked(bool unlocked);
  bool Equipped() const;
  void SetEquipped(bool equipped);
  bool ShowLevelRequired() const;
  void SetShowLevelRequired(bool show);
  bool RVactive() const;
  void SetRVactive(bool active);
  void UpdateIcons();
  void UpdateIcons(const std::string& sprite);
  engine::anim::Animator* animator() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("m_skinIconImages", paths_.icons);
    v("m_equippedObjs", paths_.equipped);
    v("m_lockObjs", paths_.lock);
    v("m_unlockedObjs", paths_.unlocked);
    v("m_buyObjs", paths_.buy);
    v("m_adObjs", paths_.ad);
    v("m_levelRequiredObjs", paths_.levelRequired);
    v("m_objToScale", paths_.objToScale);
    v("m_button", paths_.button);
    v("m_textCostCoins", paths_.cost);
    v("m_textSkinName", paths_.name);
    v("m_textLevelRequired", paths_.level);
    v("m_textRVWatchCount", paths_.watchCount);
    v("m_buyCanvasGroup", paths_.buyGroup);
    v("m_disableIfMaxRVIsOne", paths_.disableIfMaxRVIsOne);
    v("m_maxScale", m_maxScale);
    v("m_minScale", m_minScale);
    v("m_scaleSmoothTime", m_scaleSmoothTime);
    v("m_cantBuyAlphaValue", m_cantBuyAlphaValue);
    v("m_textCostCoinsCannotBuyColor", m_textCostCoinsCannotBuyColor);
  }

 private:
  struct Paths {
    std::vector<std::string> icons, equipped, lock, unlocked, buy, ad, levelRequired;
    std::string objToScale, button, cost, name, level, watchCount, buyGroup, disableIfMaxRVIsOne;
  };
  void Resolve();
  void Refresh();

  Paths paths_;
  bool resolved_ = false;
  Callback m_callback;
  bool m_unlocked = false;
  float m_targetScaleFactor = 1.0f;
  glm::vec3 m_defaultScale{1.0f};
  glm::vec3 m_scaleVelocity{0.0f};
  glm::vec4 m_textCostCoinsDefaultColor{1.0f};
  engine::ui::ClickEvent::ListenerId clickListener_ = engine::ui::ClickEvent::kNoListener;
};

}  // namespace game::ui::screens
