#pragma once
// Keeps a sword trail the same stretch of real time during slow motion: the trail's points age on
// game time, so its length in game seconds follows the time scale (and it vanishes while the game is
// paused). A trail that already runs on unscaled time keeps real length by itself and is left alone.
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game::flow {

class TrailRendererIgnoreTimeScale : public engine::scene::Component {
 public:
  // The trail's authored length in seconds.
  float OriginalTime() const { return _originalTime; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Takes the trail renderer on this object; false (logged once) when there is none.
  bool FindTrail();

  engine::scene::Ref<engine::render::TrailRenderer> _trailRenderer;
  float _originalTime = 0.0f;
  bool _warned = false;
};

}  // namespace game::flow
