#pragma once
// The cheats' component types (development builds; release builds register none) and the menu's
// set-up on a running game.
namespace engine::scene {
class World;
class GameObject;
}  // namespace engine::scene

namespace game::cheats {

void RegisterCheatComponents();
// Development builds: the cheats canvas under `parent` and the level cheat panel on the game's UI
// canvas. Release builds: nothing.
void CreateCheatTools(engine::scene::World& world, engine::scene::GameObject* parent,
                      engine::scene::GameObject* uiCanvas);

}  // namespace game::cheats
