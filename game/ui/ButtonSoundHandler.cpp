/*
 * Compares the pressed state of the object's Selectable with the state remembered from the
 * previous update and plays a sound only when it changes, so a held button sounds once; without a
 * Selectable it warns once and plays nothing.
 */
#include "game/ui/ButtonSoundHandler.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/audio/BaseAudioManager2D.h"

namespace game::ui {

namespace {
void Play(const char* sound) {
  if (audio::BaseAudioManager2D* audio = audio::BaseAudioManager2D::InstanceBase()) audio->PlaySound(sound);
}
}  // namespace

void ButtonSoundHandler::Update() {
  engine::ui::Selectable* selectable = gameObject().GetComponent<engine::ui::Selectable>();
  if (!selectable) {
    if (!warned_) engine::core::Log::Warning("ButtonSoundHandler: Update: " + gameObject().name() + " has no button");
    warned_ = true;
    return;
  }
  const bool down = selectable->isPointerDown();
  if (down && !wasDown_) Play(kDownSound);
  if (!down && wasDown_) Play(kUpSound);
  wasDown_ = down;
}

}  // namespace game::ui
