/*
 * Finds the spinner's root on waking, unless code has already set it, and turns it on each update.
 */
#include "game/ui/screens/LoadingPanel.h"

#include "engine/time/Time.h"
#include "game/ui/screens/ScreenSupport.h"

namespace game::ui::screens {

void LoadingPanel::Awake() {
  if (!rotationRoot) rotationRoot = FindBelow(*this, rootPath_, "LoadingPanel", "rotationRoot");
}

void LoadingPanel::Update() {
  if (engine::scene::GameObject* root = rotationRoot.Get()) {
    // At 360 degrees a second, a frame of 0.05 s turns it 18 degrees.
    root->transform().Rotate(rotationAngles * engine::time::Time::deltaTime());
  }
}

}  // namespace game::ui::screens
