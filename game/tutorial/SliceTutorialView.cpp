/*
 * Ties template paths to UI parts in Awake, then lets Show and Hide switch the hint as a whole.
 * Show works on whichever Refs are set, so a part that was not found is passed over and the rest
 * still appear.
 */
#include "game/tutorial/SliceTutorialView.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game::tutorial {

using engine::core::Log;

namespace {

// `path` below `self`, "" being `self` itself; logged when the object or its part is missing.
template <class T>
void ResolvePart(engine::scene::Component& self, const std::string& path, const char* field, engine::scene::Ref<T>& out) {
  // A part that is already assigned wins, and its path is not looked up.
  if (out) return;  // set by code
  engine::scene::GameObject* object = &self.gameObject();
  if (!path.empty()) {
    engine::scene::Transform* found = self.transform().Find(path);
    object = found ? &found->gameObject() : nullptr;
  }
  T* part = object ? object->GetComponent<T>() : nullptr;
  if (!part) {
    Log::Warning("SliceTutorialView: Awake: " + std::string(field) + " \"" + path + "\" below " +
                 self.gameObject().name() + " has no such UI part");
    return;
  }
  out = part;
}

}  // namespace

void SliceTutorialView::Awake() {
  ResolvePart(*this, rootPath_, "root", root);
  // The images are optional: a hint may do without an arrow.
  if (!handPath_.empty()) ResolvePart(*this, handPath_, "handImage", handImage);
  if (!linePath_.empty()) ResolvePart(*this, linePath_, "lineImage", lineImage);
  if (!arrowPath_.empty()) ResolvePart(*this, arrowPath_, "arrowImage", arrowImage);
}

void SliceTutorialView::Show(const SliceTutorialViewData& viewData) {
  if (engine::ui::RectTransform* rect = root.Get()) {
    rect->anchoredPosition = {viewData.TutorialLocalPosition.x, viewData.TutorialLocalPosition.y};
    // anchoredPosition takes x and y alone, so depth goes through the local position, whose x and
    // y are written back as read.
    glm::vec3 local = rect->transform().localPosition();
    local.z = viewData.TutorialLocalPosition.z;
    rect->transform().SetLocalPosition(local);
  }
  if (engine::ui::Image* line = lineImage.Get()) line->SetEnabled(viewData.ShouldShowLineImage);
  if (engine::ui::Image* hand = handImage.Get()) hand->gameObject().SetActive(viewData.ShouldShowHandImage);
  if (engine::ui::Image* arrow = arrowImage.Get()) arrow->gameObject().SetActive(viewData.ShouldShowArrowImage);
  // Comes last, so the parts are set before the hint is activated.
  gameObject().SetActive(true);
}

void SliceTutorialView::Hide() { gameObject().SetActive(false); }

}  // namespace game::tutorial
