#pragma once
// Makes the time-scale components known to templates by type name: "TimeScaleManager",
// "NoSlowMotionZone", "TrailRendererIgnoreTimeScale". Call once at start-up, before content is
// instantiated.
namespace game::flow {

void RegisterTimeScaleComponents();

}  // namespace game::flow
