#pragma once
namespace game::player {

// Registers Player and PlayerDeathCollider for templates.
void RegisterPlayerComponents();

}  // namespace game::player
