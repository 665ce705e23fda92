#pragma once
// Debug checks of the helper library. In development builds a failed check logs an error naming the
// check; in release builds the calls compile to nothing and have no side effects.
#include <string_view>

namespace game::core {

class UHAssert {
 public:
#ifdef HEWN_DEV_BUILD
  static void Check(bool condition) { Check(condition, "assertion failed"); }
  static void Check(bool condition, std::string_view message) {
    if (!condition) Fail(message);
  }
#else
  static void Check(bool) {}
  static void Check(bool, std::string_view) {}
#endif
  // Failed checks since start-up (development builds), for tests.
  static int failureCount();

 private:
  static void Fail(std::string_view message);
};

}  // namespace game::core
