#pragma once
// Registers the helper components with the content registry, by the names templates use:
// "BasicRotator", "OrbitMovement", "DisableMeshRenderer", "OnlyActiveInDebug". Safe to call again.

namespace game::core {

void RegisterCoreComponents();

}  // namespace game::core
