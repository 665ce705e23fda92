#include "game/flow/TrailRendererIgnoreTimeScale.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game::flow {

using engine::render::TrailRenderer;

bool TrailRendererIgnoreTimeScale::FindTrail() {
  if (_trailRenderer) return true;
  if (TrailRenderer* trail = gameObject().GetComponent<TrailRenderer>()) {
    _trailRenderer = trail;
    _originalTime = trail->time;
    return true;
  }
  if (!_warned) {
    engine::core::Log::Warning("TrailRendererIgnoreTimeScale: Awake: no TrailRenderer on " + gameObject().name());
    _warned = true;
  }
  return false;
}

void TrailRendererIgnoreTimeScale::Awake() { FindTrail(); }

void TrailRendererIgnoreTimeScale::Update() {
  // Looked up again in case the trail was added after this component.
  if (!FindTrail()) return;
  TrailRenderer* trail = _trailRenderer.Get();
  trail->time = trail->useUnscaledTime ? _originalTime : _originalTime * engine::time::Time::timeScale();
}

void TrailRendererIgnoreTimeScale::OnDestroy() {
  // The renderer may outlive this component; give it back its authored length.
  if (TrailRenderer* trail = _trailRenderer.Get()) trail->time = _originalTime;
}

}  // namespace game::flow
