#pragma once
// Runs the game without window or sound on the virtual clock (60 frames per second), until the frame
// limit, the level limit, a quit request, or an interrupt.
#include "app/RunOptions.h"

namespace app {

// Returns the process exit status: 0, or 1 when the game could not start or the summary could not
// be written.
int RunHeadless(const RunOptions& options);

}  // namespace app
