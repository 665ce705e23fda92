/*
 * Finds the RectTransform on the graphic's own game object.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace engine::ui
