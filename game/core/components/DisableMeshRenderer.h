#pragma once
// For markers that designers see while authoring a level (spawn points, trigger volumes): on the first
// frame it switches off the renderers on its own object, so the marker is invisible in play.
#include "engine/scene/Component.h"

namespace game::core {

class DisableMeshRenderer : public engine::scene::Component {
 public:
  void Start() override;

  template <class V>
  void Reflect(V&) {}
};

}  // namespace game::core
