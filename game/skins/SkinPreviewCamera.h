#pragma once
// On the camera that renders the shop's preview model: with m_enableOnlyIfSkinUnlockUIIsActive the
// camera draws only while the skin system reports the shop as open.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game::skins {

class SkinPreviewCamera : public engine::scene::Component {
 public:
  bool m_enableOnlyIfSkinUnlockUIIsActive = true;
  engine::scene::Ref<engine::render::Camera> m_camera;  // the camera on this object, found on the first frame

  void Start() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("m_enableOnlyIfSkinUnlockUIIsActive", m_enableOnlyIfSkinUnlockUIIsActive);
  }
};

}  // namespace game::skins
