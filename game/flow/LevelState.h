#pragma once
namespace game::flow {

// The level's state machine: waiting for the first drag, the ride, and its two ends.
enum class LevelState { Invalid = 0, WaitingToStart = 1, UserInput = 2, Lost = 3, Win = 4 };

}  // namespace game::flow
