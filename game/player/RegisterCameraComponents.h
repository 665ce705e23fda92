#pragma once
// Registers the first-person camera's components with the content registry, by the names templates
// use: "EgoCamera" and "SmoothLookAt" (both configured in code by the player's Init). Safe to call
// again.

namespace game::player {

void RegisterCameraComponents();

}  // namespace game::player
