#pragma once
// The slice tutorial's hint on the HUD: a header label and two hints (cut and block), of which Show
// plays one. The hint's line grows from its start size to its end size over the view data's loop
// duration, rests for the end delay and starts again, forever, after one start delay; the hint
// appears when the first loop starts. The cut hint is turned to the swing direction by the direction
// record whose sliceDirection matches (defaultConfig when the view data asks for the default
// direction, and also when no record matches).
//
// It sits on the root of its own canvas (content/ui/SliceTutorial.json); the slice tutorial trigger
// reaches it through Current(). Paths are below this object.
//
//   { "type": "SliceTutorial", "hint": "Hint", "headerLabel": "Hint/Header",
//     "sliceTutorialView": "Hint/SliceView", "blockTutorialView": "Hint/BlockView",
//     "sliceHeaderText": "SWIPE TO CUT", "blockHeaderText": "SWIPE TO BLOCK",
//     "defaultConfig": { "sliceDirection": [1, 0, 0] }, "configs": [ ... ] }
#include <string>
#include <vector>

#include "engine/anim/tween/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/tutorial/SliceTutorialToDirectionConfig.h"
#include "game/tutorial/SliceTutorialView.h"
#include "game/tutorial/SliceTutorialViewData.h"

namespace engine::content {
class ContentStore;
}

namespace game::tutorial {

class SliceTutorial : public engine::scene::Component {
 public:
  static constexpr const char* kTemplate = "SliceTutorial";

  // The hint that woke last and is still there; null when there is none.
  static SliceTutorial* Current();
  // Makes the hint's canvas from its template as a persistent root object; null (logged) when the
  // template cannot be made.
  static SliceTutorial* Create(engine::scene::World& world, const engine::content::ContentStore& store);

  std::string sliceHeaderText = "SWIPE TO CUT";
  std::string blockHeaderText = "SWIPE TO BLOCK";
  // Set by Awake from the template's paths, or by code.
  engine::scene::Ref<engine::scene::GameObject> hint;  // what Show activates and Hide deactivates
  engine::scene::Ref<SliceTutorialView> sliceTutorialView;
  engine::scene::Ref<SliceTutorialView> blockTutorialView;
  engine::scene::Ref<engine::ui::Text> headerLabel;
  SliceTutorialToDirectionConfig defaultConfig;
  std::vector<SliceTutorialToDirectionConfig> configs;

  void Show(const SliceTutorialViewData& viewData);
  void Hide();
  bool IsShowing() const;
  // The loop of the hint being shown; null or inactive when none plays.
  const engine::anim::tween::TweenPtr& Tween() const { return _tween; }
  // The direction record the cut hint uses for `viewData`.
  const SliceTutorialToDirectionConfig& ConfigFor(const SliceTutorialViewData& viewData) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("sliceHeaderText", sliceHeaderText);
    v("blockHeaderText", blockHeaderText);
    v("hint", hintPath_);
    v("headerLabel", headerPath_);
    v("sliceTutorialView", slicePath_);
    v("blockTutorialView", blockPath_);
    v("defaultConfig", defaultConfig);
    v("configs", configs);
  }

 private:
  void ActivateView(const SliceTutorialViewData& viewData);
  void SetViewToConfig(SliceTutorialView& view, const SliceTutorialToDirectionConfig& config);
  void SetHintActive(bool active);
  void KillTween();

  std::string hintPath_ = "Hint";
  std::string headerPath_;
  std::string slicePath_;
  std::string blockPath_;
  engine::anim::tween::TweenPtr _tween;

  static SliceTutorial* s_current;
};

}  // namespace game::tutorial
