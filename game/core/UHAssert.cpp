/*
 * Counts failed checks in an atomic counter and logs each one; Fail then returns, so the caller
 * carries on.
 */
#include "game/core/UHAssert.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace game::core {
namespace {
std::atomic<int> g_failures{0};
}

int UHAssert::failureCount() { return g_failures.load(); }

void UHAssert::Fail(std::string_view message) {
  ++g_failures;
  engine::core::Log::Error("UHAssert: " + std::string(message));
}

}  // namespace game::core
