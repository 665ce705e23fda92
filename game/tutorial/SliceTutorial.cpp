/*
 * Plays the swipe hint of the slice tutorial as an endlessly looping tween. Create builds the
 * canvas from its template, Awake turns the template's paths into references and makes this object
 * the current one, and Start hides the hint. Show replaces the running loop with a new one, whose
 * start callback calls ActivateView to make the hint visible; Hide and OnDestroy end it. The tween
 * held in _tween is the shared state: it drives the line and also answers IsShowing.
 */
#include "game/tutorial/SliceTutorial.h"

#include "engine/anim/tween/PropertyTweens.h"
#include "engine/anim/tween/Sequence.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game::tutorial {

using engine::core::Log;
using engine::scene::GameObject;
namespace tween = engine::anim::tween;

SliceTutorial* SliceTutorial::s_current = nullptr;

SliceTutorial* SliceTutorial::Current() { return s_current; }

SliceTutorial* SliceTutorial::Create(engine::scene::World& world, const engine::content::ContentStore& store) {
  std::string error;
  engine::content::TemplatePtr source = store.LoadTemplate(kTemplate, error);
  if (!source) {
    Log::Error("SliceTutorial: Create: " + error + "; the slice tutorial shows no hint");
    return nullptr;
  }
  GameObject* root = engine::content::TemplateInstantiator::Instantiate(*source, world);
  SliceTutorial* made = root ? root->GetComponent<SliceTutorial>() : nullptr;
  if (!made) {
    Log::Error(std::string("SliceTutorial: Create: the template \"") + kTemplate + "\" has no SliceTutorial on its root");
    // Without its component the canvas could never be shown or hidden, so the half-usable copy is
    // removed instead of being left in the world.
    if (root) world.Destroy(root);
    return nullptr;
  }
  root->SetPersistent(true);
  return made;
}

namespace {

template <class T>
void ResolvePath(engine::scene::Component& self, const std::string& path, const char* field, engine::scene::Ref<T>& out) {
  // A reference already set by code wins over the template's path, and an empty path leaves the
  // part unset without a warning.
  if (out || path.empty()) return;
  engine::scene::Transform* found = self.transform().Find(path);
  T* part = nullptr;
  if (found) {
    // A GameObject is not a component, so it is taken directly; the other branch would not compile
    // for it.
    if constexpr (std::is_same_v<T, GameObject>) {
      part = &found->gameObject();
    } else {
      part = found->gameObject().template GetComponent<T>();
    }
  }
  if (!part) {
    Log::Warning("SliceTutorial: Awake: " + std::string(field) + " \"" + path + "\" below " + self.gameObject().name() +
                 " is missing");
    return;
  }
  out = part;
}

}  // namespace

void SliceTutorial::Awake() {
  ResolvePath(*this, hintPath_, "hint", hint);
  ResolvePath(*this, headerPath_, "headerLabel", headerLabel);
  ResolvePath(*this, slicePath_, "sliceTutorialView", sliceTutorialView);
  ResolvePath(*this, blockPath_, "blockTutorialView", blockTutorialView);
  s_current = this;
}

// The check lets a Show made before Start survive, as the loop it set up would otherwise play on
// with its hint hidden.
void SliceTutorial::Start() {
  // Built visible so that every part wakes; hidden until a tutorial asks for it.
  if (!IsShowing()) SetHintActive(false);
}

void SliceTutorial::OnDestroy() {
  KillTween();
  // Another hint may have woken since and taken s_current; clearing it unconditionally would lose
  // that newer one.
  if (s_current == this) s_current = nullptr;
}

bool SliceTutorial::IsShowing() const { return _tween && _tween->IsActive(); }

void SliceTutorial::SetHintActive(bool active) {
  if (GameObject* object = hint.Get()) object->SetActive(active);
}

void SliceTutorial::KillTween() {
  if (_tween) _tween->Kill();
  _tween.reset();
}

const SliceTutorialToDirectionConfig& SliceTutorial::ConfigFor(const SliceTutorialViewData& viewData) const {
  if (viewData.ShouldUseDefaultSliceDirection) return defaultConfig;
  // The first matching record wins, so a later duplicate of the same direction has no effect.
  for (const SliceTutorialToDirectionConfig& config : configs) {
    if (config.IsFor(viewData.SliceDirection)) return config;
  }
  // A direction nobody drew a hint for still gets the plain one rather than none.
  const glm::vec3& d = viewData.SliceDirection;
  Log::Warning("SliceTutorial: Show: no direction record for (" + std::to_string(d.x) + ", " + std::to_string(d.y) +
               ", " + std::to_string(d.z) + "); using the default");
  return defaultConfig;
}

void SliceTutorial::Show(const SliceTutorialViewData& viewData) {
  // The old loop goes before the new view is looked up, so a missing view leaves no hint at all
  // rather than the previous one.
  SetHintActive(false);
  KillTween();
  SliceTutorialView* view = viewData.ShouldUseSliceView ? sliceTutorialView.Get() : blockTutorialView.Get();
  if (!view) {
    Log::Warning(std::string("SliceTutorial: Show: no ") + (viewData.ShouldUseSliceView ? "cut" : "block") +
                 " hint to show");
    return;
  }

  engine::ui::Image* line = view->LineImage();
  engine::ui::RectTransform* lineRect = line ? line->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  tween::SequencePtr sequence = tween::Sequence::Create();
  if (lineRect) {
    // The tween is given only an end size and reads its start through the getter, so the line left
    // long by an earlier Show must be shortened first.
    lineRect->sizeDelta = view->StartLineSize();
    engine::scene::Ref<engine::ui::RectTransform> rect(lineRect);
    tween::Vector2TweenerPtr grow = tween::DoVector2(
        [rect] { return rect ? rect->sizeDelta : glm::vec2(0.0f); },
        [rect](const glm::vec2& size) {
          if (engine::ui::RectTransform* r = rect.Get()) r->sizeDelta = size;
        },
        view->EndLineSize(), viewData.AnimationLoopDuration);
    grow->SetLink(rect);
    sequence->Append(grow);
  } else {
    // Nothing to grow: the loop is only its rhythm.
    sequence->AppendInterval(viewData.AnimationLoopDuration);
  }
  // The rest belongs to each loop, the start delay does not: with a start delay of 2, a loop of 1
  // and an end delay of 0.5, the line grows at 2, 3.5, 5 and so on.
  sequence->AppendInterval(viewData.EndDelayDuration);
  sequence->SetLoops(tween::Tween::kInfiniteLoops, tween::LoopType::Restart);
  sequence->SetDelay(viewData.StartDelayDuration);
  engine::scene::Ref<SliceTutorial> self(this);
  // The callback can run after Show has returned, so it copies the view data and reaches this
  // object through a Ref that it tests first.
  sequence->OnStart([self, viewData] {
    if (SliceTutorial* hud = self.Get()) hud->ActivateView(viewData);
  });
  sequence->SetLink(engine::scene::Ref<GameObject>(&gameObject()));
  _tween = sequence;
  sequence->Play();

  if (SliceTutorialView* cut = sliceTutorialView.Get()) SetViewToConfig(*cut, ConfigFor(viewData));
}

void SliceTutorial::SetViewToConfig(SliceTutorialView& view, const SliceTutorialToDirectionConfig& config) {
  if (engine::ui::RectTransform* root = view.root.Get()) {
    // Rotation and scale are set outright, not added to the current ones, so showing one direction
    // after another does not accumulate turns.
    root->transform().SetLocalRotation(config.RootRotation());
    root->transform().SetLocalScale(config.RootScale());
  }
  if (engine::ui::Image* hand = view.handImage.Get()) hand->transform().SetLocalScale(config.FingerImageScale());
}

void SliceTutorial::ActivateView(const SliceTutorialViewData& viewData) {
  if (engine::ui::Text* label = headerLabel.Get()) {
    label->gameObject().SetActive(viewData.ShouldShowHeaderLabel);
    label->text = viewData.ShouldUseSliceView ? sliceHeaderText : blockHeaderText;
  }
  SliceTutorialView* shown = viewData.ShouldUseSliceView ? sliceTutorialView.Get() : blockTutorialView.Get();
  SliceTutorialView* other = viewData.ShouldUseSliceView ? blockTutorialView.Get() : sliceTutorialView.Get();
  // The two views share the hint object, so the unused one is hidden and the wanted one prepared
  // before their common parent appears.
  if (other) other->Hide();
  if (shown) shown->Show(viewData);
  SetHintActive(true);
}

void SliceTutorial::Hide() {
  // The loop is killed as well as hidden, since a start callback still waiting out its delay would
  // switch the hint back on.
  KillTween();
  SetHintActive(false);
}

}  // namespace game::tutorial
