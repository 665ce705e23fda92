#pragma once
namespace app {

// Registers every component type that content may name, for the game and for `hewn validate` alike,
// so both know the same types. Safe to call more than once.
void RegisterComponentTypes();

}  // namespace app
