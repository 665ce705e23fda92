/*
 * Shows one skin in the shop and passes taps on it to a callback. Resolve finds the widgets,
 * Create binds the element to a skin, and until then Refresh does nothing because the index is
 * negative. From there the state has two sources: the owner pushes unlocked, equipped, level and
 * ad state through the setters, while Refresh polls the ad count, the price colour and the scale
 * on each update. The equipped, level and ad getters read the scene objects themselves, so no
 * separate flags have to be kept in step.
 */
#include "game/ui/screens/shop/UISkinElement.h"

#include "engine/core/Format.h"
#include "engine/time/Time.h"
#include "engine/core/SmoothDamp.h"
#include "game/core/HelperFunctions.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

namespace {

constexpr const char* kSkinElement = "UISkinElement";

void ResolveSkinObjects(const engine::scene::Component& owner, const std::vector<std::string>& paths,
                        UISkinElement::ObjectList& out, const char* field) {
  // A list that already has entries is kept and the paths are ignored. Paths that lead to no
  // object are left out.
  if (!out.empty()) return;
  for (const std::string& path : paths) {
    if (engine::scene::GameObject* object = FindBelow(owner, path, kSkinElement, field)) out.emplace_back(object);
  }
}

void ShowGroup(const UISkinElement::ObjectList& objects, bool show) {
  for (const auto& object : objects) SetActiveIfThere(object, show);
}

// ShowGroup switches a whole group together, so the first object can speak for it; an empty group
// counts as not shown.
bool FirstShown(const UISkinElement::ObjectList& objects) {
  return !objects.empty() && objects.front() && objects.front()->activeSelf();
}

}  // namespace

void UISkinElement::Awake() { Resolve(); }

// Runs from Awake or from Create, whichever comes first. The flag matters most for the icons,
// which are appended without a check and would otherwise be listed twice.
void UISkinElement::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  for (const std::string& path : paths_.icons) {
    if (auto* image = FindComponentBelow<engine::ui::Image>(*this, path, kSkinElement, "m_skinIconImages")) {
      m_skinIconImages.emplace_back(image);
    }
  }
  ResolveSkinObjects(*this, paths_.equipped, m_equippedObjs, "m_equippedObjs");
  ResolveSkinObjects(*this, paths_.lock, m_lockObjs, "m_lockObjs");
  ResolveSkinObjects(*this, paths_.unlocked, m_unlockedObjs, "m_unlockedObjs");
  ResolveSkinObjects(*this, paths_.buy, m_buyObjs, "m_buyObjs");
  ResolveSkinObjects(*this, paths_.ad, m_adObjs, "m_adObjs");
  ResolveSkinObjects(*this, paths_.levelRequired, m_levelRequiredObjs, "m_levelRequiredObjs");
  ResolveBelow(*this, m_objToScale, paths_.objToScale, kSkinElement, "m_objToScale");
  // An empty path means the button sits on the element's own object.
  if (!m_button) {
    m_button = paths_.button.empty()
                   ? gameObject().GetComponent<engine::ui::Button>()
                   : FindComponentBelow<engine::ui::Button>(*this, paths_.button, kSkinElement, "m_button");
  }
  ResolveBelow(*this, m_textCostCoins, paths_.cost, kSkinElement, "m_textCostCoins");
  ResolveBelow(*this, m_textSkinName, paths_.name, kSkinElement, "m_textSkinName");
  ResolveBelow(*this, m_textLevelRequired, paths_.level, kSkinElement, "m_textLevelRequired");
  ResolveBelow(*this, m_textRVWatchCount, paths_.watchCount, kSkinElement, "m_textRVWatchCount");
  ResolveBelow(*this, m_buyCanvasGroup, paths_.buyGroup, kSkinElement, "m_buyCanvasGroup");
  ResolveBelow(*this, m_disableIfMaxRVIsOne, paths_.disableIfMaxRVIsOne, kSkinElement, "m_disableIfMaxRVIsOne");
}

void UISkinElement::Create(int index, const skins::SkinData& skinData, Callback callback) {
  Resolve();
  SkinIndex = index;
  SkinData = skinData;
  m_callback = std::move(callback);
  UpdateIcons();
  ShowGroup(m_lockObjs, true);
  Selected = false;
  // The scale found here is the base that the minimum and maximum factors multiply.
  if (engine::scene::GameObject* scaled = m_objToScale.Get()) m_defaultScale = scaled->transform().localScale();
  // The listener is added only once; it calls whatever m_callback holds, so a repeated Create
  // swaps the callback without making one tap count twice.
  if (engine::ui::Button* button = m_button.Get(); button && clickListener_ == engine::ui::ClickEvent::kNoListener) {
    clickListener_ = button->onClick.AddListener([this] {
      if (m_callback) m_callback(*this);
    });
  }
  if (engine::ui::Text* cost = m_textCostCoins.Get()) {
    cost->text = core::HelperFunctions::FormatLongNumber(skinData.m_costCoins);
    cost->gameObject().SetActive(skinData.m_costCoins > 0);
    // Must be read before the Refresh at the end of Create, which may paint the price in the
    // cannot-buy colour.
    m_textCostCoinsDefaultColor = cost->color;
  }
  if (engine::ui::Text* level = m_textLevelRequired.Get()) {
    const skins::SkinSystem* skins = skins::SkinSystem::Instance();
    const int offset = skins ? skins->m_requiredLevelOffset : 0;
    // The offset changes only the number shown: a requirement of 9 with an offset of 1 reads "LVL
    // 10". Visibility goes by the requirement itself, so 0 hides the label whatever the offset.
    level->text = "LVL " + std::to_string(skinData.m_requiredCompletedLevelCount + offset);
    level->gameObject().SetActive(skinData.m_requiredCompletedLevelCount > 0);
  }
  if (engine::ui::Text* name = m_textSkinName.Get()) name->text = skinData.m_name;
  ShowGroup(m_buyObjs, skinData.HasFlag(skins::SkinFlags::BuyWithCoins));
  ShowGroup(m_adObjs, skinData.HasFlag(skins::SkinFlags::WatchRV));
  m_targetScaleFactor = m_minScale;
  Refresh();
}

void UISkinElement::SetUnlocked(bool unlocked) {
  m_unlocked = unlocked;
  ShowGroup(m_lockObjs, !unlocked);
  ShowGroup(m_unlockedObjs, unlocked);
  // The buy objects are only hidden here; showing them is left to Create, which goes by the skin's
  // flag.
  if (unlocked) ShowGroup(m_buyObjs, false);
}

bool UISkinElement::Equipped() const { return FirstShown(m_equippedObjs); }
void UISkinElement::SetEquipped(bool equipped) { ShowGroup(m_equippedObjs, equipped); }
bool UISkinElement::ShowLevelRequired() const { return FirstShown(m_levelRequiredObjs); }
void UISkinElement::SetShowLevelRequired(bool show) { ShowGroup(m_levelRequiredObjs, show); }
bool UISkinElement::RVactive() const { return FirstShown(m_adObjs); }
// The level requirement wins over the ad part, so SetShowLevelRequired has to be called first for
// the same update.
void UISkinElement::SetRVactive(bool active) { ShowGroup(m_adObjs, active && !ShowLevelRequired()); }

void UISkinElement::UpdateIcons() { UpdateIcons(SkinData.m_icon); }

void UISkinElement::UpdateIcons(const std::string& sprite) {
  for (auto& image : m_skinIconImages) {
    if (engine::ui::Image* i = image.Get()) i->sprite = sprite;
  }
}

engine::anim::Animator* UISkinElement::animator() const { return gameObject().GetComponent<engine::anim::Animator>(); }

void UISkinElement::Start() { Refresh(); }

void UISkinElement::Update() { Refresh(); }

void UISkinElement::Refresh() {
  if (SkinIndex < 0) return;
  const skins::SkinSystem* skins = skins::SkinSystem::Instance();
  const int required = SkinData.GetRVWatchCount();
  if (engine::ui::Text* count = m_textRVWatchCount.Get()) {
    // Without save data the count reads as 0, for example "0/3"; a skin that needs no views hides
    // the label.
    const int watched = skins && skins->SaveData() ? skins->SaveData()->GetRVWatchCount(SkinIndex) : 0;
    count->text = engine::core::Format("{0}/{1}", watched, required);
    count->gameObject().SetActive(required > 0);
  }
  if (required == 1) SetActiveIfThere(m_disableIfMaxRVIsOne, false);

  m_targetScaleFactor = Selected ? m_maxScale : m_minScale;
  if (engine::scene::GameObject* scaled = m_objToScale.Get()) {
    const glm::vec3 target = m_defaultScale * m_targetScaleFactor;
    glm::vec3 scale = scaled->transform().localScale();
    const float dt = engine::time::Time::deltaTime();
    for (int axis = 0; axis < 3; ++axis) {
      // Each axis keeps its own velocity between frames, which the smoothing needs to continue its
      // motion. The limit of 1e9 leaves the speed practically uncapped, and the scaled frame time
      // makes this follow game time, unlike the window's timers.
      scale[axis] = engine::core::SmoothDamp(scale[axis], target[axis], m_scaleVelocity[axis], m_scaleSmoothTime,
                                             1e9f, dt);
    }
    scaled->transform().SetLocalScale(scale);
  }

  // Without a skin system the skin counts as not affordable, so the price takes the cannot-buy
  // colour and the buy group its dimmed alpha.
  const bool canBuy = skins && skins->CanBuySkinWithCoins(SkinIndex);
  if (engine::ui::Text* cost = m_textCostCoins.Get()) {
    cost->color = canBuy ? m_textCostCoinsDefaultColor : m_textCostCoinsCannotBuyColor;
  }
  if (engine::ui::CanvasGroup* group = m_buyCanvasGroup.Get()) group->alpha = canBuy ? 1.0f : m_cantBuyAlphaValue;
}

void UISkinElement::OnDestroy() {
  // The listener captures this element, so it must be gone before the element is; otherwise a
  // button that lives longer would call into a destroyed object.
  if (engine::ui::Button* button = m_button.Get()) button->onClick.RemoveListener(clickListener_);
  clickListener_ = engine::ui::ClickEvent::kNoListener;
}

}  // namespace game::ui::screens
