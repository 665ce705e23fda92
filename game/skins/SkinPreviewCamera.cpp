/*
 * Start looks up a camera on the same object unless one is set, and Update rewrites its enabled
 * flag every frame, so a change made elsewhere to that flag lasts until the next Update.
 */
#include "game/skins/SkinPreviewCamera.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/skins/SkinSystem.h"

namespace game::skins {

void SkinPreviewCamera::Start() {
  if (!m_camera) m_camera = gameObject().GetComponent<engine::render::Camera>();
  if (!m_camera) engine::core::Log::Warning("SkinPreviewCamera: Start: " + gameObject().name() + " has no camera");
}

void SkinPreviewCamera::Update() {
  engine::render::Camera* camera = m_camera.Get();
  if (!camera) return;
  SkinSystem* skins = SkinSystem::Instance();
  camera->SetEnabled(!m_enableOnlyIfSkinUnlockUIIsActive || (skins && skins->IsSkinUIActive));
}

}  // namespace game::skins
