#pragma once
// `hewn validate`: checks the content tree (addresses, the game configuration) and prints every
// problem with its file and JSON path.
#include "app/RunOptions.h"

namespace app {

// 0 when the content is sound, 1 when problems were found.
int ValidateContent(const RunOptions& options);

}  // namespace app
