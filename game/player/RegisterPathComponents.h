#pragma once
// Registers the path components with the content registry, by the names templates use:
// "SplineMovement" (configured in code by Init) and "PlayerSpeedTrigger". Safe to call again.

namespace game::player {

void RegisterPathComponents();

}  // namespace game::player
