#pragma once
// One hint of the slice tutorial (the cut hint or the block hint): a root rectangle that holds a
// line that grows along the swing, a hand that draws it and an arrow at its end. Show places the root
// and switches the parts on as the view data asks; the HUD's SliceTutorial animates the line between
// startLineSize and endLineSize. Paths are below this object; "" for root means this object, and
// an image left "" is not there.
//
//   { "type": "SliceTutorialView", "root": "Root", "handImage": "Root/Hand", "lineImage": "Root/Line",
//     "arrowImage": "Root/Arrow", "startLineSize": [40, 36], "endLineSize": [520, 36] }
#include <glm/vec2.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/SliceTutorialViewData.h"

namespace game::tutorial {

class SliceTutorialView : public engine::scene::Component {
 public:
  // Set by Awake from the template's paths, or by code.
  engine::scene::Ref<engine::ui::RectTransform> root;
  engine::scene::Ref<engine::ui::Image> handImage;
  engine::scene::Ref<engine::ui::Image> lineImage;
  engine::scene::Ref<engine::ui::Image> arrowImage;
  glm::vec2 startLineSize{40.0f, 36.0f};  // UI units
  glm::vec2 endLineSize{520.0f, 36.0f};

  engine::ui::Image* LineImage() const { return lineImage.Get(); }
  const glm::vec2& StartLineSize() const { return startLineSize; }
  const glm::vec2& EndLineSize() const { return endLineSize; }

  // Places the root, shows the parts the view data asks for, and activates the view.
  void Show(const SliceTutorialViewData& viewData);
  void Hide();

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("root", rootPath_);
    v("handImage", handPath_);
    v("lineImage", linePath_);
    v("arrowImage", arrowPath_);
    v("startLineSize", startLineSize);
    v("endLineSize", endLineSize);
  }

 private:
  std::string rootPath_;
  std::string handPath_;
  std::string linePath_;
  std::string arrowPath_;
};

}  // namespace game::tutorial
