// The camera's smooth turn: its pace on real or game time, directions it holds still for, looking
// straight up or down, world space under a turned parent, and bad configurations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/player/SmoothLookAt.h"
#include "support/FrameDriver.h"
#include "engine/core/MathChecks.h"
#include "support/VectorExpect.h"

namespace game::player {
namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::time::Time;

using testing_support::kFrame;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Both vectors are normalised, so lengths do not matter, but neither may be zero. The clamp is
// needed because rounding can push the dot product of two equal directions just past 1, where acos
// gives NaN.
float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

using engine::core::IsFinite;

using testing_support::ExpectNear;

// The time scale is global to the process, so it is put back to 1 both before and after each test;
// a slow-motion case would otherwise change the pace of whatever runs next.
class SmoothLookAtTest : public ::testing::Test {
 protected:
  SmoothLookAtTest() { Time::SetTimeScale(1.0f); }
  ~SmoothLookAtTest() override { Time::SetTimeScale(1.0f); }

  // Creates a fresh object on each call, facing +z with no rotation, and initialises it. The
  // defaults give a turn of 4 × frame time per frame on real time.
  SmoothLookAt* Looker(float lerpSpeed = 4.0f, bool unscaled = true) {
    auto* look = driver.world().CreateGameObject("EgoCamera")->AddComponent<SmoothLookAt>();
    SmoothLookAtConfig config;
    config.lerpSpeed = lerpSpeed;
    look->Init(config, unscaled);
    return look;
  }

  testing_support::FrameDriver driver{kFrame};
};

// --- pace -----------------------------------------------------------------------------------

struct PaceCase {
  const char* name;
  bool unscaled;
  float timeScale;
  float fractionPerFrame;  // of the remaining turn
};

class SmoothLookAtPaceTest : public SmoothLookAtTest, public ::testing::WithParamInterface<PaceCase> {};

// The remaining angle shrinks by the same factor each frame, so ten frames leave 90 × (1 -
// fraction)^10 degrees. At 60 frames a second and speed 4 the fraction is 4/60, which leaves about
// 45.2 degrees; at quarter speed on game time it is 1/60, which leaves about 76.1.
TEST_P(SmoothLookAtPaceTest, CoversFrameTimeTimesLerpSpeedOfTheRemainingTurnEachFrame) {
  SmoothLookAt* look = Looker(4.0f, GetParam().unscaled);
  Time::SetTimeScale(GetParam().timeScale);
  look->SetTargetDirection({3, 0, 0});  // 90 degrees to the right; length does not matter
  driver.Frames(10);
  const float expected = 90.0f * std::pow(1.0f - GetParam().fractionPerFrame, 10.0f);
  EXPECT_NEAR(AngleDegrees(look->transform().forward(), {1, 0, 0}), expected, 0.05f);
  EXPECT_NEAR(look->transform().forward().y, 0.0f, 1e-4f);  // a level turn stays level
}

// The fraction is speed 4 times the frame time, multiplied by the time scale only for a look-at on
// game time: 4 × 0.25 gives one plain kFrame, and a scale of 0 gives no turn at all.
INSTANTIATE_TEST_SUITE_P(SmoothLookAtPaces, SmoothLookAtPaceTest,
                         ::testing::Values(PaceCase{"RealTime", true, 1.0f, 4.0f * kFrame},
                                           // Slow motion does not slow a camera on real time...
                                           PaceCase{"RealTimeInSlowMotion", true, 0.25f, 4.0f * kFrame},
                                           PaceCase{"GameTime", false, 1.0f, 4.0f * kFrame},
                                           // ...but does slow one on game time.
                                           PaceCase{"GameTimeInSlowMotion", false, 0.25f, kFrame},
                                           PaceCase{"GameTimeStopped", false, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// 600 × 1/60 is a fraction of 10. Applied as it stands it would swing far past the target, so
// reaching the direction exactly in one frame shows that the fraction is limited to 1.
TEST_F(SmoothLookAtTest, AFractionOfOneOrMoreArrivesAtOnceWithoutOvershooting) {
  SmoothLookAt* look = Looker(600.0f);  // 10 × the frame rate
  look->SetTargetDirection({1, 1, 1});
  driver.Frame();
  ExpectNear(look->transform().forward(), glm::normalize(glm::vec3(1, 1, 1)), 1e-5f);
  // Looked at with world up: no roll.
  EXPECT_NEAR(look->transform().right().y, 0.0f, 1e-5f);
}

// The target already is world +z. If the direction were taken as local to the parent, the
// 90-degree turn would leave the camera facing along x instead.
TEST_F(SmoothLookAtTest, TurnsInWorldSpaceUnderATurnedParent) {
  engine::scene::GameObject* root = driver.world().CreateGameObject("CameraRoot");
  root->transform().SetEulerAngles({0, 90, 0});  // the player's body, turned along the path
  SmoothLookAt* look = Looker(600.0f);
  look->transform().SetParent(&root->transform(), false);
  look->SetTargetDirection({0, 0, 1});
  driver.Frame();
  ExpectNear(look->transform().forward(), {0, 0, 1}, 1e-5f);
}

// --- holding still --------------------------------------------------------------------------

struct HoldCase {
  const char* name;
  glm::vec3 direction;
};

class SmoothLookAtHoldTest : public SmoothLookAtTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(SmoothLookAtHoldTest, HoldsTheCurrentRotationWithoutADirection) {
  // At this speed an accepted direction would be reached in a single frame, so any leak past the
  // checks shows up plainly.
  SmoothLookAt* look = Looker(600.0f);
  look->transform().SetEulerAngles({10, 30, 0});
  const glm::quat before = look->transform().rotation();
  look->SetTargetDirection(GetParam().direction);
  driver.Frames(5);
  EXPECT_TRUE(IsFinite(look->transform().rotation()));
  // A quaternion and its negative are the same rotation, hence the absolute value: 1 means the
  // rotation has not changed.
  EXPECT_NEAR(std::abs(glm::dot(look->transform().rotation(), before)), 1.0f, 1e-6f);
  // The stored direction is checked too: a NaN or infinity kept there could surface on a later
  // frame even if the rotation is still good.
  EXPECT_TRUE(std::isfinite(glm::length(look->TargetDirection())));
}

INSTANTIATE_TEST_SUITE_P(SmoothLookAtHolds, SmoothLookAtHoldTest,
                         ::testing::Values(HoldCase{"Zero", {0, 0, 0}},
                                           // A squared length of 0.0009: below the 0.001 threshold.
                                           HoldCase{"TooShort", {0.03f, 0, 0}}, HoldCase{"NaN", {kNaN, 0, 1}},
                                           HoldCase{"Infinite", {std::numeric_limits<float>::infinity(), 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothLookAtTest, ANonFiniteDirectionIsRefusedAndLoggedOnce) {
  SmoothLookAt* look = Looker();
  // A good direction goes in first, so the zero expected below proves that a refused direction
  // clears the old target and does not leave the camera turning towards it.
  look->SetTargetDirection({1, 0, 0});
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    look->SetTargetDirection({0, kNaN, 1});
    driver.Frame();
  }
  EXPECT_EQ(look->TargetDirection(), glm::vec3(0.0f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SmoothLookAt: SetTargetDirection"));
  // Three refusals give one warning: code that passes a bad direction every frame must not flood
  // the log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SmoothLookAtTest, ADisabledLookAtFreezesTheView) {
  SmoothLookAt* look = Looker();
  look->SetTargetDirection({1, 0, 0});
  // Three frames at speed 4 turn the view about 16.8 of the 90 degrees, so it is frozen in
  // mid-turn. If it kept running, the 30 frames below would bring it within about 9 degrees of the
  // target, far outside the tolerance.
  driver.Frames(3);
  const glm::quat frozen = look->transform().rotation();
  look->SetEnabled(false);  // the player's death
  driver.Frames(30);
  EXPECT_NEAR(std::abs(glm::dot(look->transform().rotation(), frozen)), 1.0f, 1e-6f);
}

// --- straight up and down -------------------------------------------------------------------

struct VerticalCase {
  const char* name;
  glm::vec3 direction;
  glm::vec3 startEuler;  // degrees
};

class SmoothLookAtVerticalTest : public SmoothLookAtTest, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(SmoothLookAtVerticalTest, LooksStraightUpOrDownWithoutNaNOrASpin) {
  // Speed 6 at 60 frames a second covers a tenth of the remaining turn per frame. After 300 frames
  // 0.9^300 of it is left, which is practically nothing, so the final direction can be checked
  // closely.
  SmoothLookAt* look = Looker(6.0f);
  look->transform().SetEulerAngles(GetParam().startEuler);
  const glm::vec3 startForward = look->transform().forward();
  look->SetTargetDirection(GetParam().direction);
  for (int frame = 0; frame < 300; ++frame) {
    const glm::vec3 before = look->transform().forward();
    driver.Frame();
    // Checked on every frame because trouble near vertical can appear briefly on the way and be
    // gone by the end.
    ASSERT_TRUE(IsFinite(look->transform().rotation())) << "frame " << frame;
    // Each frame a tenth of the rest of the way, never a jump.
    ASSERT_LE(AngleDegrees(before, look->transform().forward()), 0.1f * 180.0f + 1e-3f) << "frame " << frame;
  }
  ExpectNear(look->transform().forward(), glm::normalize(GetParam().direction), 1e-3f);
  // The head tipped back (or forward) over the way it faced: no turn about the vertical on the way.
  const glm::vec3 flatStart = glm::normalize(glm::vec3(startForward.x, 0, startForward.z));
  // Looking straight up, the top of the head points away from the way it first faced; looking
  // straight down, it points towards it. Both give an absolute dot product of 1, and any twist
  // about the vertical lowers it. The starting direction is flattened first, since one case begins
  // tilted by 20 degrees.
  const glm::vec3 up = look->transform().up();
  EXPECT_NEAR(std::abs(glm::dot(up, flatStart)), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(SmoothLookAtVerticals, SmoothLookAtVerticalTest,
                         ::testing::Values(VerticalCase{"UpFromForward", {0, 1, 0}, {0, 0, 0}},
                                           VerticalCase{"DownFromForward", {0, -2, 0}, {0, 0, 0}},
                                           VerticalCase{"UpFromTurned", {0, 1, 0}, {0, 60, 0}},
                                           VerticalCase{"DownFromTilted", {0, -1, 0}, {20, -45, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start rotation matters only where world up cannot settle the roll, so each direction is
// tried from several starts.
TEST(SmoothLookAtLookRotation, FacesTheDirectionForEveryStartIncludingVertical) {
  // The last two lie within a fraction of a degree of vertical, where a plain look-at skews.
  const glm::vec3 directions[] = {{0, 0, 1},        {1, 0, 0},      {0, 1, 0},           {0, -1, 0},
                                  {0.2f, -5, 0.1f}, {-1, 0.5f, -1}, {0.002f, 1, 0.001f}, {-0.001f, -1, 0.0015f}};
  // The starts are level, already looking straight up, and turned 45 degrees. The second has no
  // heading of its own in its forward vector, which is the hardest case to carry over to another
  // vertical direction.
  const glm::quat starts[] = {glm::quat(1, 0, 0, 0), glm::quatLookAtLH(glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)),
                              glm::quatLookAtLH(glm::normalize(glm::vec3(1, 0, 1)), glm::vec3(0, 1, 0))};
  for (const glm::vec3& direction : directions) {
    for (const glm::quat& start : starts) {
      const glm::quat rotation = SmoothLookAt::LookRotation(direction, start);
      ASSERT_TRUE(IsFinite(rotation));
      ExpectNear(rotation * glm::vec3(0, 0, 1), glm::normalize(direction), 1e-4f);
      // A quaternion that is not of unit length would scale or skew what it rotates, so the length
      // is checked separately from the direction.
      EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-4f);
      const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
      // Only an exactly vertical direction skips the roll check, as it has no horizon to be level
      // with. The near-vertical ones, such as (0.002, 1, 0.001) at about 0.13 degrees from
      // vertical, still have to come out level.
      if (std::abs(direction.x) + std::abs(direction.z) > 0.0f) {
        EXPECT_NEAR(right.y, 0.0f, 1e-4f);  // no roll while world up serves
        // A level right vector alone would also fit a camera that is upside down; this rules that
        // out.
        EXPECT_GE((rotation * glm::vec3(0, 1, 0)).y, 0.0f);
      }
    }
  }
}

// --- configuration --------------------------------------------------------------------------

TEST_F(SmoothLookAtTest, InitReplacesAnUnusableSpeedWithTheDefault) {
  for (float bad : {kNaN, -2.0f, std::numeric_limits<float>::infinity()}) {
    // A new capture for each value, so that an error logged for one cannot satisfy the check for
    // the next.
    LogCapture log;
    SmoothLookAt* look = Looker(bad);
    EXPECT_EQ(look->Config().lerpSpeed, SmoothLookAtConfig{}.lerpSpeed) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SmoothLookAt: Init: lerpSpeed")) << bad;
    look->SetTargetDirection({1, 0, 0});
    driver.Frame();
    EXPECT_TRUE(IsFinite(look->transform().rotation())) << bad;
    EXPECT_GT(AngleDegrees(look->transform().forward(), {0, 0, 1}), 0.0f) << bad;  // it turns
  }
}

TEST(SmoothLookAtConfig, ShippedAssetReadsCleanly) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  SmoothLookAtConfig config;
  // If the file left out lerpSpeed, the -1 would survive the load and fail the checks below, where
  // a valid default would have hidden the gap.
  config.lerpSpeed = -1.0f;  // must come from the file
  engine::content::ContentErrors errors;
  ASSERT_TRUE(store.LoadRecord("config/SmoothLookAtConfig.json", config, errors))
      << engine::content::JoinErrors(errors);
  // Loading and validating are separate steps that add to the same error list, so the list must
  // still be empty after both.
  config.Validate("config/SmoothLookAtConfig.json", errors);
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  EXPECT_GT(config.lerpSpeed, 0.0f);
}

TEST(SmoothLookAtConfig, ValidateRefusesANegativeSpeed) {
  engine::content::ContentErrors errors;
  SmoothLookAtConfig config;
  config.lerpSpeed = -1.0f;
  // The file name is only a label for the errors; nothing is read from disk. The error's path
  // names the field within the record, with a leading slash.
  config.Validate("look.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "/lerpSpeed");
}

}  // namespace
}  // namespace game::player
