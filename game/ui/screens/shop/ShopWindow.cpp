/*
 * Runs the skin shop on top of the skin system. Awake resolves the widgets and wires the clicks,
 * BuildElements makes the skin elements, and Refresh copies the state of the skin system and its
 * save data into the widgets on each update. Click handlers therefore change only that state or
 * the tab index and leave the redraw to Refresh. The random draw is a timed state machine:
 * StartUnlockRandom sets it up, StepDraw advances it, and FinishUnlockRandom pays and unlocks,
 * with _unlockCoroutineRunning holding back input in between. A skin's catalogue index is also its
 * position in _elements.
 */
#include "game/ui/screens/shop/ShopWindow.h"

#include <algorithm>

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/core/EventManager.h"
#include "game/core/HelperFunctions.h"
#include "game/core/events/ProgressEvents.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinPreviewCamera.h"
#include "game/skins/SkinPreviewObject.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

using engine::core::Log;

namespace {

constexpr const char* kShop = "ShopWindow";

void PlayShopSound(const char* sound) {
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(sound);
}

// Asks for the parameter first, so an element whose animator lacks the trigger is left as it is.
void FireTrigger(engine::anim::Animator* animator, const std::string& trigger) {
  if (animator && animator->HasParameter(trigger)) animator->SetTrigger(trigger);
}

}  // namespace

// Looked up on each call instead of being cached, so a skin system that appears after the window
// is still found.
skins::SkinSystem* ShopWindow::System() const { return _system ? _system : skins::SkinSystem::Instance(); }

// BuildElements has to come last: it reads the tab parents and the start category that the steps
// before it set up.
void ShopWindow::Awake() {
  ui::UIWindow::Awake();
  ResolveBelow(*this, m_buttonClose, paths_.close, kShop, "m_buttonClose");
  ResolveBelow(*this, m_imageEquippedSkin, paths_.equippedImage, kShop, "m_imageEquippedSkin");
  ResolveBelow(*this, m_buttonUnlockRandom, paths_.unlockRandom, kShop, "m_buttonUnlockRandom");
  ResolveBelow(*this, m_buttonRVGetCoins, paths_.rvGetCoins, kShop, "m_buttonRVGetCoins");
  ResolveBelow(*this, m_textUnlockRandomCost, paths_.unlockRandomCost, kShop, "m_textUnlockRandomCost");
  ResolveBelow(*this, m_textRVGetCoinsAmount, paths_.rvGetCoinsAmount, kShop, "m_textRVGetCoinsAmount");
  ResolveBelow(*this, m_highlight, paths_.highlight, kShop, "m_highlight");

  // tabs_ runs parallel to m_categories, and the same index is compared with a skin's m_category.
  tabs_.resize(m_categories.size());
  for (size_t i = 0; i < m_categories.size(); ++i) {
    const ShopCategory& category = m_categories[i];
    Tab& tab = tabs_[i];
    ResolveBelow(*this, tab.button, category.button, kShop, "m_categories.button");
    ResolveBelow(*this, tab.header, category.headerText, kShop, "m_categories.headerText");
    ResolveBelow(*this, tab.parent, category.elementsParent, kShop, "m_categories.elementsParent");
    if (engine::ui::Button* button = tab.button.Get()) {
      button->gameObject().SetActive(category.isActiveOnAndroid);
      // The listener copies the index, so each button keeps its own tab number after the loop has
      // moved on.
      const int index = static_cast<int>(i);
      tab.listener = button->onClick.AddListener([this, index] { OnClickedCategory(index); });
    }
  }
  // With two tabs a start index of 5 becomes 1. With no tabs the inner max turns the upper bound
  // from -1 into 0, so the clamp range stays valid and the index is 0.
  _categoryIndex = std::clamp(m_startCategoryIndex, 0, std::max(0, static_cast<int>(m_categories.size()) - 1));
  if (engine::ui::Button* close = m_buttonClose.Get()) {
    closeListener_ = close->onClick.AddListener([this] { OnClickedClose(); });
  }
  if (engine::ui::Button* random = m_buttonUnlockRandom.Get()) {
    randomListener_ = random->onClick.AddListener([this] { OnClickedUnlockRandom(); });
  }
  if (engine::ui::Button* rv = m_buttonRVGetCoins.Get()) {
    // The ad part is known only by its interface, so the button's components are tested one by
    // one; if several match, the last one is used.
    for (const auto& component : rv->gameObject().components()) {
      if (auto* ad = dynamic_cast<ads::IRewardedAdButton*>(component.get())) _buttonRvGetCoinsInterface = ad;
    }
    if (!_buttonRvGetCoinsInterface) Log::Warning("ShopWindow: Awake: the rewarded-coins button has no rewarded-ad part");
  }
  if (ads::IRewardedAdButton* ad = _buttonRvGetCoinsInterface) {
    // One kind of ad button reports its closing with a watched flag, the other is given a reward
    // callback. Only one callback is passed, so the coins are credited through a single path.
    if (ad->GetCreateType() == ads::RewardedAdButtonCreateType::ClickedClosedWithResult) {
      ad->Create(nullptr, [this](bool watched) { OnRVGetCoinsClosed(watched); });
    } else {
      ad->Create([this] { OnRVGetCoinsReward(); }, nullptr);
    }
  }
  skins::SkinSystem* skins = System();
  // An empty path leaves the skin system's own preview reference untouched; the camera below
  // follows the same rule.
  if (skins && !paths_.previewObject.empty()) {
    ResolveBelow(*this, skins->m_skinPreviewObject, paths_.previewObject, kShop, "m_skinPreviewObject");
  }
  if (skins && !paths_.previewCamera.empty()) {
    ResolveBelow(*this, skins->m_skinPreviewCamera, paths_.previewCamera, kShop, "m_skinPreviewCamera");
  }
  BuildElements();
}

// Called from both Awake and Enable. Without a skin system it returns before setting
// elementsBuilt_, so a later Enable can try again; once built, further calls do nothing.
void ShopWindow::BuildElements() {
  skins::SkinSystem* skins = System();
  if (elementsBuilt_ || !skins) return;
  elementsBuilt_ = true;
  const engine::content::ContentStore* store = engine::content::ContentStore::Current();
  // Each tab's template is loaded once and shared by its skins. A failed load is logged here, and
  // the skins of that tab are then skipped.
  std::vector<engine::content::TemplatePtr> templates(m_categories.size());
  for (size_t c = 0; c < m_categories.size(); ++c) {
    std::string error;
    if (store) templates[c] = store->LoadTemplate(m_categories[c].elementPrefab, error);
    if (!templates[c]) Log::Error("ShopWindow: Awake: element template of tab " + std::to_string(c) + ": " + error);
  }
  // Counts the elements placed in each tab, so every grid fills from its own first slot although
  // the catalogue may mix categories.
  std::vector<int> placed(m_categories.size(), 0);
  const int perRow = std::max(1, m_elementsPerRow);
  const int equipped = EquippedOfCurrent();
  // Sized for the whole catalogue up front: a skin that gets no element leaves an empty reference,
  // and later skins still sit at their own index.
  _elements.assign(static_cast<size_t>(skins->SkinsCount()), {});
  for (int i = 0; i < skins->SkinsCount(); ++i) {
    const skins::SkinData& data = skins->GetSkinData(i);
    const auto category = static_cast<size_t>(data.m_category);
    // The range tests must come before templates[category], which they keep within bounds.
    if (data.m_category < 0 || category >= m_categories.size() || !templates[category]) continue;
    engine::scene::GameObject* parent = tabs_[category].parent.Get();
    engine::scene::GameObject* made =
        engine::content::TemplateInstantiator::Instantiate(*templates[category], gameObject().world(),
                                                           parent ? parent : &gameObject());
    UISkinElement* element = made ? made->GetComponent<UISkinElement>() : nullptr;
    if (!element) {
      Log::Error("ShopWindow: Awake: element template of tab " + std::to_string(category) + " has no UISkinElement");
      continue;
    }
    if (auto* rect = made->GetComponent<engine::ui::RectTransform>()) {
      const int slot = placed[category]++;
      const int column = slot % perRow;
      const int row = slot / perRow;
      // Columns are centred on the parent and rows run downwards. With three per row, a width of
      // 100 and a gap of 24, cell.x is 124 and the columns sit at -124, 0 and 124; slot 4 is
      // column 1 of row 1, so x is 0 and y is one cell height down.
      const glm::vec2 cell = rect->sizeDelta + m_elementSpacing;
      rect->anchoredPosition = {(static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) * cell.x,
                                -static_cast<float>(row) * cell.y};
    }
    // Create comes first because it shows the lock objects and sets the buy objects from the
    // flags; the two setters then correct them to the saved state.
    element->Create(i, data, [this](UISkinElement& tapped) { OnClickedElement(tapped); });
    element->SetUnlocked(skins->HasUnlockedSkin(i));
    element->SetEquipped(i == equipped);
    made->SetActive(data.m_category == _categoryIndex);
    _elements[static_cast<size_t>(i)] = element;
  }
}

// Without a skin system or save data the result is -1, which matches no element's catalogue index.
int ShopWindow::EquippedOfCurrent() const {
  const skins::SkinSystem* skins = System();
  return skins && skins->SaveData() ? skins->SaveData()->GetEquippedSkin(_categoryIndex) : -1;
}

void ShopWindow::Enable() {
  BuildElements();
  skins::SkinSystem* skins = System();
  if (skins) {
    skins->SetSkinPreviewToSelectedInUnlockUI();
    skins->IsSkinUIActive = true;
  }
  _rvPendingSkinReward = -1;
  SetHighlightEnabled(false);
  _unlockCoroutineRunning = false;
  // No tab has index -1, so the Refresh below sees a tab change and starts the pop-ups again even
  // when the shop reopens on the same tab.
  _lastCategoryIndex = -1;
  Refresh();
}

void ShopWindow::OnDisable() {
  if (skins::SkinSystem* skins = System()) skins->IsSkinUIActive = false;
  if (_unlockCoroutineRunning) {
    // A draw cut short by the window going charges and grants nothing.
    Log::Warning("ShopWindow: OnDisable: the random unlock under way was dropped");
    // Clearing the flag is enough to cancel: StepDraw no longer runs, and only FinishUnlockRandom
    // takes the price.
    _unlockCoroutineRunning = false;
    SetHighlightEnabled(false);
  }
  ui::UIWindow::OnDisable();
}

// Returns the current tab's elements in catalogue order, which is also the order in which they pop
// up.
std::vector<UISkinElement*> ShopWindow::GetElementsInCurrentView() const {
  std::vector<UISkinElement*> view;
  for (const auto& element : _elements) {
    if (UISkinElement* e = element.Get(); e && e->SkinData.m_category == _categoryIndex) view.push_back(e);
  }
  return view;
}

void ShopWindow::SetCategoryIndex(int category) {
  // With no tabs the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (m_categories.empty()) return;
  _categoryIndex = std::clamp(category, 0, static_cast<int>(m_categories.size()) - 1);
}

void ShopWindow::OnClickedCategory(int category) {
  if (_unlockCoroutineRunning) return;
  // Only the index changes here; the next Refresh swaps the visible elements, recolours the tabs
  // and queues the pop-ups.
  SetCategoryIndex(category);
}

// The selection is stored first because OnClickedEquip reads it back from the skin system. The
// equipped skin is looked up after the purchase, so a skin that BuySkin has already equipped is
// not equipped a second time.
void ShopWindow::OnClickedElement(UISkinElement& element) {
  skins::SkinSystem* skins = System();
  if (_unlockCoroutineRunning || !skins) return;
  skins->SelectedSkinIndex = element.SkinIndex;
  if (element.SkinData.HasFlag(skins::SkinFlags::BuyWithCoins) && !skins->HasUnlockedSkin(element.SkinIndex)) {
    BuySkin(element.SkinIndex);
  }
  if (element.SkinIndex != EquippedOfCurrent()) OnClickedEquip();
}

void ShopWindow::BuySkin(int skinIndex) {
  skins::SkinSystem* skins = System();
  if (!skins) return;
  const bool bought = skins->BuySkin(skinIndex, kBuySource);
  skins->EquipSkin(skinIndex);
  if (bought) return;
  // Reached only when the purchase failed: the element then plays its error animation. The bounds
  // are checked because callers may pass any index.
  if (skinIndex >= 0 && static_cast<size_t>(skinIndex) < _elements.size()) {
    if (UISkinElement* element = _elements[static_cast<size_t>(skinIndex)].Get()) {
      FireTrigger(element->animator(), m_animParamCannotBuySkin);
    }
  }
}

void ShopWindow::OnClickedEquip() {
  if (skins::SkinSystem* skins = System()) skins->EquipSkin(skins->SelectedSkinIndex);
}

void ShopWindow::OnClickedClose() {
  // IsClosing stops a second tap from starting another close while the first is under way.
  if (_unlockCoroutineRunning || IsClosing || !gameObject().activeInHierarchy()) return;
  if (UIManager* manager = UIManager::Instance()) {
    manager->CloseUIElement(this);
  } else {
    // With no UI manager to ask, the window runs its own close and ends by disabling itself.
    StartClose(FinalAction::DisableSelf);
  }
}

bool ShopWindow::HandleBack() {
  // The back key is the close button; during a draw it is taken and ignored.
  OnClickedClose();
  return true;
}

// Both the button state in Refresh and the click handler ask this, so they follow the same rule.
bool ShopWindow::IsAbleToUnlockRandom(int categoryIndex) const {
  const skins::SkinSystem* skins = System();
  return !_unlockCoroutineRunning && skins && skins->IsAbleToUnlockRandom(categoryIndex);
}

void ShopWindow::OnClickedUnlockRandom() {
  if (!IsAbleToUnlockRandom(_categoryIndex)) return;
  StartUnlockRandom(true);
}

// Takes the candidates and the price once at the start, so a tab change through SetCategoryIndex
// during the draw affects neither. Without cost the price is 0, which later skips both the balance
// check and the charge.
void ShopWindow::StartUnlockRandom(bool withCost) {
  skins::SkinSystem* skins = System();
  if (_unlockCoroutineRunning || !skins) return;
  drawCandidates_ = skins->GetSkinsForRandomUnlock(_categoryIndex);
  if (drawCandidates_.empty()) {
    Log::Warning("ShopWindow: StartUnlockRandom: no skin of tab " + std::to_string(_categoryIndex) + " to draw");
    return;
  }
  _unlockCoroutineRunning = true;
  drawCategory_ = _categoryIndex;
  drawPrice_ = withCost ? skins->GetCurrentUnlockRandomCost(_categoryIndex) : 0;
  SetHighlightEnabled(true);
  // A lone candidate gets two steps, as the highlight has nowhere else to jump. With the default
  // nine steps, they fall at 0 to 2.0 seconds, the winner shows at 2.25 and the unlock comes at
  // 3.25; with one candidate the winner shows at 0.5 and the unlock comes at 1.5.
  drawSteps_ = drawCandidates_.size() == 1 ? 2 : m_numAnimSteps;
  drawStepsDone_ = 0;
  drawFinalShown_ = false;
  drawLastShown_ = -1;
  drawWinner_ = -1;
  drawWait_ = 0.0f;
  // The wait is 0, so the first highlight step happens within this call and not a frame later.
  StepDraw();
}

// Picks at random from the candidates except the one shown last, so the highlight visibly moves
// each time. From {4, 7, 9} with 7 shown last the pool is {4, 9}; from {4} with 4 shown last it is
// empty and falls back to {4}.
int ShopWindow::DrawCandidate() {
  std::vector<int> pool;
  for (int candidate : drawCandidates_) {
    if (candidate != drawLastShown_) pool.push_back(candidate);
  }
  if (pool.empty()) pool = drawCandidates_;
  const int pick = pool[static_cast<size_t>(engine::core::Random::Range(0, static_cast<int>(pool.size())))];
  drawLastShown_ = pick;
  return pick;
}

// The index is recorded and the tick is played even if the skin has no element, so the draw keeps
// its course.
void ShopWindow::ShowDrawn(int skinIndex) {
  if (skinIndex >= 0 && static_cast<size_t>(skinIndex) < _elements.size()) {
    if (UISkinElement* element = _elements[static_cast<size_t>(skinIndex)].Get()) {
      SetHighlightPosition(element->transform());
    }
  }
  highlightedSkin_ = skinIndex;
  PlayShopSound("skin_unlock_random_tick");
}

// Runs every step that is due: the highlight steps, the final draw, then the unlock.
void ShopWindow::StepDraw() {
  // Delays are added to the wait, not assigned, so a long frame catches up. With 0.25 left and a
  // frame of 0.625 seconds the wait is -0.375; one step brings it to -0.125, a second to 0.125,
  // and the loop stops. FinishUnlockRandom ends the loop by clearing the running flag.
  while (_unlockCoroutineRunning && drawWait_ <= 0.0f) {
    if (drawStepsDone_ < drawSteps_) {
      ShowDrawn(DrawCandidate());
      ++drawStepsDone_;
      const skins::SkinSystem* skins = System();
      // Vibration counts as on when there is no skin system or it has no settings.
      const bool vibrationOn = !skins || !skins->Settings() || skins->Settings()->IsVibrationOn();
      if (vibrationOn) {
        if (vibrate_) {
          vibrate_(m_vibrationRandomUnlockTick);
        } else {
          flow::GameManager::Vibrate(m_vibrationRandomUnlockTick);
        }
      }
      drawWait_ += m_animStepDelay;
    } else if (!drawFinalShown_) {
      // The winner is a fresh pick, not one of the earlier ticks, and stays highlighted for
      // m_animEndDelay before anything is paid.
      drawWinner_ = DrawCandidate();
      ShowDrawn(drawWinner_);
      drawFinalShown_ = true;
      drawWait_ += m_animEndDelay;
    } else {
      FinishUnlockRandom();
    }
  }
}

void ShopWindow::FinishUnlockRandom() {
  // Cleared before the early returns below, so the shop takes input again whether or not the
  // unlock goes through.
  _unlockCoroutineRunning = false;
  PlayShopSound("skin_unlock");
  SetHighlightEnabled(false);
  skins::SkinSystem* skins = System();
  data::ISkinSaveData* save = skins ? skins->SaveData() : nullptr;
  // Nothing has been changed yet at this point, so leaving here costs the player nothing.
  if (!save || !skins->HasSkinData(drawWinner_)) return;
  // Three seconds have passed since the price was taken: pay only for a skin still locked, from a
  // balance that still covers it.
  if (skins->HasUnlockedSkin(drawWinner_)) {
    Log::Warning("ShopWindow: UnlockRandom: skin " + std::to_string(drawWinner_) + " was unlocked meanwhile; nothing charged");
    return;
  }
  if (drawPrice_ > 0 && save->GetCoins() < drawPrice_) {
    Log::Warning("ShopWindow: UnlockRandom: the balance no longer covers " + std::to_string(drawPrice_) +
                 "; nothing unlocked");
    return;
  }
  if (drawPrice_ > 0) save->AddCoins(-drawPrice_);
  save->AddUnlockedSkinIndex(drawWinner_);
  save->SetEquippedSkin(drawWinner_);
  save->Save();
  // The events are queued after the save, so their handlers find the skin already unlocked and
  // equipped.
  auto unlocked = std::make_shared<core::SkinUnlockedEvent>();
  unlocked->skinIndex = drawWinner_;
  unlocked->unlockSource = kRandomSource;
  core::EventManager::Queue(std::move(unlocked));
  auto equipped = std::make_shared<core::SkinEquippedEvent>();
  equipped->skinIndex = drawWinner_;
  core::EventManager::Queue(std::move(equipped));
}

// Hangs the highlight below the given element, so it sits at that element's origin and moves along
// with it.
void ShopWindow::SetHighlightPosition(engine::scene::Transform& parent) {
  engine::ui::RectTransform* highlight = m_highlight.Get();
  if (!highlight) return;
  highlight->transform().SetParent(&parent, false);
  highlight->transform().SetLocalPosition(glm::vec3(0.0f));
  highlight->anchoredPosition = glm::vec2(0.0f);
}

void ShopWindow::SetHighlightEnabled(bool isEnabled) {
  if (!isEnabled) highlightedSkin_ = -1;
  if (engine::ui::RectTransform* highlight = m_highlight.Get()) highlight->gameObject().SetActive(isEnabled);
}

// An ad closed before it was watched through credits nothing.
void ShopWindow::OnRVGetCoinsClosed(bool watched) {
  if (watched) OnRVGetCoinsReward();
}

// Both kinds of ad button end here; the coins are saved at once and do not wait for a later save.
void ShopWindow::OnRVGetCoinsReward() {
  skins::SkinSystem* skins = System();
  data::ISkinSaveData* save = skins ? skins->SaveData() : nullptr;
  if (!save) return;
  save->AddCoins(m_adRewardGetCoinsFixedAmount);
  save->Save();
}

void ShopWindow::OnRVReward() {
  if (_rvPendingSkinReward == -1) {
    Log::Error("ShopWindow: OnRVReward: m_rvPendingSkinReward == -1");
    return;
  }
  if (skins::SkinSystem* skins = System()) {
    skins->UnlockSkin(_rvPendingSkinReward, kRvSkinSource);
    skins->EquipSkin(_rvPendingSkinReward);
  }
  _rvPendingSkinReward = -1;
}

void ShopWindow::Update() {
  ui::UIWindow::Update();
  if (_unlockCoroutineRunning) {
    // Unscaled time keeps the draw running at the same pace when game time is slowed or paused.
    // Refresh follows StepDraw, so an unlock that finishes in this frame is also shown in it.
    drawWait_ -= engine::time::Time::unscaledDeltaTime();
    StepDraw();
  }
  Refresh();
  StepPopups();
}

void ShopWindow::Refresh() {
  skins::SkinSystem* skins = System();
  if (!skins) return;
  const int equipped = EquippedOfCurrent();
  const int levelCount = skins->SaveData() ? skins->SaveData()->GetLevelCount() : 0;
  for (const auto& ref : _elements) {
    UISkinElement* element = ref.Get();
    if (!element) continue;
    element->gameObject().SetActive(element->SkinData.m_category == _categoryIndex);
    const bool owned = skins->HasUnlockedSkin(element->SkinIndex);
    element->SetUnlocked(owned);
    element->SetEquipped(element->SkinIndex == equipped);
    // This must come before SetRVactive, which keeps the ad objects hidden while the level
    // requirement is shown. A locked ad skin that needs 10 levels shows only the requirement at 7
    // completed levels, and its ad part from 10 on.
    element->SetShowLevelRequired(!owned && levelCount < element->SkinData.m_requiredCompletedLevelCount);
    element->SetRVactive(!owned && element->SkinData.HasFlag(skins::SkinFlags::WatchRV));
  }
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const bool current = static_cast<int>(i) == _categoryIndex;
    if (engine::ui::Button* button = tabs_[i].button.Get()) {
      if (auto* image = button->gameObject().GetComponent<engine::ui::Image>()) {
        image->color = current ? m_categorySelectedColor : m_categoryUnSelectedColor;
      }
    }
    if (engine::ui::Text* header = tabs_[i].header.Get()) {
      // The header takes the two colours the other way round, so the label stands out from its
      // button: with the defaults the current tab has a grey label on yellow.
      header->color = current ? m_categoryUnSelectedColor : m_categorySelectedColor;
    }
  }
  // HasSkinData guards the lookup against the -1 of a missing save; the image then keeps its last
  // sprite.
  if (engine::ui::Image* image = m_imageEquippedSkin.Get(); image && skins->HasSkinData(equipped)) {
    image->sprite = skins->GetSkinData(equipped).m_icon;
  }
  if (engine::ui::Button* random = m_buttonUnlockRandom.Get()) {
    // The button disappears when the category has nothing left to draw, but stays visible and
    // disabled when a draw is merely not possible now, for example while one is running.
    random->gameObject().SetActive(skins->HasSkinsToUnlockRandom(_categoryIndex));
    random->interactable = IsAbleToUnlockRandom(_categoryIndex);
  }
  if (engine::ui::Text* cost = m_textUnlockRandomCost.Get()) {
    cost->text = core::HelperFunctions::FormatLongNumber(skins->GetCurrentUnlockRandomCost(_categoryIndex));
  }
  if (engine::ui::Text* amount = m_textRVGetCoinsAmount.Get()) {
    amount->text = "+" + core::HelperFunctions::FormatLongNumber(m_adRewardGetCoinsFixedAmount);
  }
  if (engine::ui::Button* rv = m_buttonRVGetCoins.Get()) rv->gameObject().SetActive(true);
  // A tab change drops what is left of the old queue. The zero wait lets the first element pop at
  // the next StepPopups.
  if (_categoryIndex != _lastCategoryIndex) {
    _lastCategoryIndex = _categoryIndex;
    popupQueue_.clear();
    poppedUp_.clear();
    for (UISkinElement* element : GetElementsInCurrentView()) popupQueue_.push_back(element->SkinIndex);
    popupWait_ = 0.0f;
  }
}

void ShopWindow::StepPopups() {
  if (popupQueue_.empty()) return;
  popupWait_ -= engine::time::Time::unscaledDeltaTime();
  // Several pop-ups can fall into one frame. With the default delay of 0.005 and a first frame of
  // 0.016 seconds, the wait goes from -0.016 to 0.004, and four elements pop.
  while (!popupQueue_.empty() && popupWait_ <= 0.0f) {
    const int skinIndex = popupQueue_.front();
    popupQueue_.erase(popupQueue_.begin());
    if (static_cast<size_t>(skinIndex) < _elements.size()) {
      if (UISkinElement* element = _elements[static_cast<size_t>(skinIndex)].Get()) {
        if (engine::anim::Animator* animator = element->animator(); animator && animator->HasParameter(m_animParamPopup)) {
          animator->SetTrigger(m_animParamPopup);
          poppedUp_.push_back(skinIndex);
        }
      }
    }
    // Added even if the element is missing or has no such trigger, so each queue entry takes up
    // its slot in time.
    popupWait_ += m_popupAnimDelay;
  }
}

}  // namespace game::ui::screens
