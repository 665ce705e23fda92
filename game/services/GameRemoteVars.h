#pragma once
// Remote values kept for later use; nothing reads them yet.
#include <cstdint>

namespace game::services {

struct GameRemoteVars {
  int32_t level_funnel = 0;
};

}  // namespace game::services
