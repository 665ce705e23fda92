#pragma once
// Component-wise closeness of vectors, each failure naming the axis.
#include <gtest/gtest.h>
#include <glm/vec3.hpp>

namespace testing_support {

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

}  // namespace testing_support
