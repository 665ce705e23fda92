// The first-person camera's choice of direction among the level's camera targets, its field of view
// breathing with slow motion on real or game time, what it leaves alone outside play, and badly
// made configurations and objects.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/time/Time.h"
#include "game/flow/CameraTarget.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeScaleManager.h"
#include "game/player/EgoCamera.h"
#include "game/player/RegisterCameraComponents.h"
#include "game/player/SmoothLookAt.h"
#include "support/FrameDriver.h"
#include "engine/core/MathChecks.h"
#include "support/VectorExpect.h"

namespace game::player {
namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::scene::GameObject;
using engine::time::Time;

using testing_support::kFrame;

// The real level and time-scale manager, except that whether the level is being played is up to the
// test: reaching UserInput for real needs the whole start-up and the consent notice.
struct PlayedLevel final : EgoCameraSurroundings {
  // Read through IsGameplay on each query, so a test can stop and resume play between frames.
  bool gameplay = true;
  std::optional<bool> slowMotion;  // unset: ask the time-scale manager

  bool IsGameplay() const override { return gameplay; }
  // A value set by the test wins, false included; only an empty optional passes the question on to
  // the real level.
  bool IsSlowMotionEnabled() const override { return slowMotion ? *slowMotion : CurrentLevel().IsSlowMotionEnabled(); }
  // Forwarded whatever the two switches say, so the target tests run the level's real search and
  // not a copy of its rules.
  std::optional<glm::vec3> ClosestTargetPosition(const glm::vec3& from, const glm::vec3& ahead) const override {
    return CurrentLevel().ClosestTargetPosition(from, ahead);
  }
};

using testing_support::ExpectNear;

using engine::core::IsFinite;

// Shared stage for the camera tests: a frame driver with its world, one configuration and a
// controllable level. MakeCamera hands the configuration to both components, so a test that wants
// other settings changes config first. Target builds the level when there is none yet, while a
// test that needs a level but no target calls MakeLevel itself.
class EgoCameraTest : public ::testing::Test {
 protected:
  // The level manager and the time scale are process-wide state, so both are put back before the
  // test as well as after it. The numbers are spelled out so that expected values don't follow the
  // shipped defaults: slow motion takes the view from 60 to 40 degrees, a change of 20, with a
  // smoothing time of 0.25 s.
  EgoCameraTest() {
    flow::LevelManager::ResetForTests();
    Time::SetTimeScale(1.0f);
    config.defaultFov = 60.0f;
    config.standingFov = 40.0f;
    config.smoothTimeFov = 0.25f;
    config.enemyTargetHeight = 1.0f;
    config.shouldUseUnscaledTime = true;
  }
  // The destructor body runs before the members are destroyed, so the level manager is reset while
  // the driver's world still exists.
  ~EgoCameraTest() override {
    flow::LevelManager::ResetForTests();
    Time::SetTimeScale(1.0f);
  }

  // Remembers the level so that targets made later go under the same object.
  flow::LevelManager* MakeLevel() {
    level = driver.world().CreateGameObject("Level_1_")->AddComponent<flow::LevelManager>();
    return level;
  }
  // Places a target under the level's object, creating the level on first use. A maxRange of 0
  // means no limit: the parameter cases pick such targets at distances of 10 and more.
  GameObject* Target(const glm::vec3& at, float maxRange = 0.0f) {
    if (!level) MakeLevel();
    GameObject* object = driver.world().CreateGameObject("Target", &level->gameObject());
    object->transform().SetPosition(at);
    object->AddComponent<flow::CameraTarget>()->m_maxRange = maxRange;
    return object;
  }
  // The camera object as the player's template has it: Camera, SmoothLookAt and EgoCamera together.
  EgoCamera* MakeCamera(const glm::vec3& at = {0, 0, 0}, float lerpSpeed = 4.0f) {
    GameObject* object = driver.world().CreateGameObject("EgoCamera");
    object->transform().SetPosition(at);
    camera = object->AddComponent<engine::render::Camera>();
    // Starting at defaultFov leaves nothing to smooth at first, so any later movement of the field
    // of view comes from the test.
    camera->fieldOfView = config.defaultFov;
    look = object->AddComponent<SmoothLookAt>();
    SmoothLookAtConfig lookConfig;
    lookConfig.lerpSpeed = lerpSpeed;
    // The turning uses the same clock as the field of view; a test that sets shouldUseUnscaledTime
    // to false puts both on game time.
    look->Init(lookConfig, config.shouldUseUnscaledTime);
    ego = object->AddComponent<EgoCamera>();
    ego->Init(config);
    // Without this the camera asks the real level, which holds it still until play has begun.
    ego->SetSurroundings(&surroundings);
    return ego;
  }

  testing_support::FrameDriver driver{kFrame};
  EgoCameraConfig config;
  PlayedLevel surroundings;
  // Null until MakeLevel or the first Target call. It points into the driver's world and is not
  // cleared when the level object is destroyed.
  flow::LevelManager* level = nullptr;
  // This and the two pointers below stay null until MakeCamera, and a second call would point them
  // at the newer camera.
  engine::render::Camera* camera = nullptr;
  SmoothLookAt* look = nullptr;
  EgoCamera* ego = nullptr;
};

// --- where it looks -------------------------------------------------------------------------

struct TargetCase {
  const char* name;
  // An empty list still gets a level, so the case tests a level without targets and not a missing
  // level.
  std::vector<std::pair<glm::vec3, float>> targets;  // position, range
  float cameraYaw;                                   // degrees; the path may turn the player
  glm::vec3 expected;                                // before normalising
};

// Adds the case parameter to the shared fixture and nothing else.
class EgoCameraTargetTest : public EgoCameraTest, public ::testing::WithParamInterface<TargetCase> {};

// One frame is enough because TargetDirection is the direction asked for, not the smoothed view
// that follows it. In OneAhead the target at (3, 0, 4) is raised by 1 to (3, 1, 4); divided by its
// length, about 5.10, this gives roughly (0.59, 0.20, 0.78).
TEST_P(EgoCameraTargetTest, AimsAboveTheNearestTargetAheadOrElseAlongWorldForward) {
  MakeLevel();
  for (const auto& [at, range] : GetParam().targets) Target(at, range);
  MakeCamera({0, 0, 0});
  // Turned after MakeCamera, since the object has to exist, and before the frame that chooses the
  // target.
  ego->transform().SetEulerAngles({0, GetParam().cameraYaw, 0});
  driver.Frame();
  ExpectNear(look->TargetDirection(), glm::normalize(GetParam().expected), 1e-4f);
}

// Each row isolates one rule of the choice. In NearestAhead the distances are 9, about 3.6 and 20,
// so the second target wins although it is not listed first. The two range rows keep the target 5
// away and move only the limit, from 4 to 6. In the last row the target at (5, 0, -1) lies in
// front of a player turned to +x, yet its z of -1 is behind world forward, so it is passed over.
INSTANTIATE_TEST_SUITE_P(
    EgoCameraTargets, EgoCameraTargetTest,
    ::testing::Values(TargetCase{"NoTarget", {}, 0.0f, {0, 0, 1}},
                      // Aimed enemyTargetHeight (1) above the target's position.
                      TargetCase{"OneAhead", {{{3, 0, 4}, 0.0f}}, 0.0f, {3, 1, 4}},
                      TargetCase{
                          "NearestAhead", {{{0, 0, 9}, 0.0f}, {{2, 0, 3}, 0.0f}, {{0, 0, 20}, 0.0f}}, 0.0f, {2, 1, 3}},
                      // The nearest one is behind: never turned to.
                      TargetCase{"NearerBehind", {{{0, 0, -1}, 0.0f}, {{0, 0, 10}, 0.0f}}, 0.0f, {0, 1, 10}},
                      TargetCase{"OnlyBehind", {{{1, 0, -2}, 0.0f}}, 0.0f, {0, 0, 1}},
                      TargetCase{"BeyondItsRange", {{{0, 0, 5}, 4.0f}}, 0.0f, {0, 0, 1}},
                      TargetCase{"WithinItsRange", {{{0, 0, 5}, 6.0f}}, 0.0f, {0, 1, 5}},
                      // The path turned the player to +x: "ahead" still means world forward, and with nothing
                      // there the view goes back to world forward rather than along the path.
                      TargetCase{"TurnedNoTarget", {}, 90.0f, {0, 0, 1}},
                      TargetCase{"TurnedTargetBehindWorldForward", {{{5, 0, -1}, 0.0f}}, 90.0f, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the transform itself, so it covers the whole way from choosing a target to turning the
// object. Three seconds give the smoothed turn time to arrive within the tolerance.
TEST_F(EgoCameraTest, TurnsTheViewToTheTargetAndBackToWorldForwardWhenItGoes) {
  GameObject* target = Target({4, -1, 4});  // aimed at (4, 0, 4): level with the camera
  MakeCamera();
  driver.RunFor(3.0);
  ExpectNear(ego->transform().forward(), glm::normalize(glm::vec3(1, 0, 1)), 1e-3f);

  // Only the component is switched off and the object stays where it is; that alone must take the
  // target out of the choice.
  target->GetComponent<flow::CameraTarget>()->SetEnabled(false);  // an enemy's target when it dies
  driver.RunFor(3.0);
  ExpectNear(ego->transform().forward(), {0, 0, 1}, 1e-3f);
}

// The direction is worked out from the camera's present position in each frame, not kept from when
// the target was first chosen. The aim point is (0, 0, 10); seen from (10, 0, 0) it lies along
// (-10, 0, 10), which normalises to about (-0.71, 0, 0.71).
TEST_F(EgoCameraTest, FollowsTheCameraPositionAsThePlayerMoves) {
  Target({0, -1, 10});
  MakeCamera({0, 0, 0});
  driver.Frame();
  ExpectNear(look->TargetDirection(), {0, 0, 1}, 1e-4f);
  ego->transform().SetPosition({10, 0, 0});  // the target is now ahead and to the left
  driver.Frame();
  ExpectNear(look->TargetDirection(), glm::normalize(glm::vec3(-10, 0, 10)), 1e-4f);
}

// The target's height of 4 plus enemyTargetHeight gives 5, the camera's own height, so the offset
// is only 0.000005 long. Its small positive z keeps the target ahead and therefore chosen.
// Normalising a vector of no length would give NaN, so the camera asks for a zero direction, which
// SmoothLookAt takes as staying put.
TEST_F(EgoCameraTest, ATargetWhereTheCameraIsGivesNoDirectionAndTheViewHolds) {
  Target({0, 4, 0.000005f});  // ahead, and its aim point within a hair of the camera
  MakeCamera({0, 5, 0});
  // A yaw away from world forward makes holding the view distinguishable from falling back to (0,
  // 0, 1).
  ego->transform().SetEulerAngles({0, 30, 0});
  const glm::quat before = ego->transform().rotation();
  driver.Frames(10);
  ExpectNear(look->TargetDirection(), {0, 0, 0}, 1e-4f);
  EXPECT_TRUE(IsFinite(ego->transform().rotation()));
  // A quaternion and its negation are the same rotation, hence the absolute value: a dot product
  // of 1 or -1 means the view has not turned.
  EXPECT_NEAR(std::abs(glm::dot(ego->transform().rotation(), before)), 1.0f, 1e-5f);
}

// --- outside play ---------------------------------------------------------------------------

enum class Outside { NotPlayed, LevelWaitingToStart, NoLevel };

// The parameter names the way play ends; the test body sets up each one in its switch.
class EgoCameraOutsidePlayTest : public EgoCameraTest, public ::testing::WithParamInterface<Outside> {};

// First moves both values away from rest, then ends play in one of three ways and expects neither
// to change. With the direction still at world forward and the field of view at 60, a camera that
// reset itself could pass as one that held still.
TEST_P(EgoCameraOutsidePlayTest, KeepsTheLastDirectionAndFieldOfView) {
  Target({3, 0, 4});
  MakeCamera();
  // Stays on for the rest of the test, so in the NotPlayed case a camera that ignored the end of
  // play would go on narrowing towards 40.
  surroundings.slowMotion = true;
  driver.Frames(5);
  const glm::vec3 direction = look->TargetDirection();
  const float fov = camera->fieldOfView;
  // Guards the premise: five frames must have begun the narrowing, or the comparison at the end
  // would prove nothing.
  ASSERT_LT(fov, 60.0f);

  switch (GetParam()) {
    case Outside::NotPlayed:
      surroundings.gameplay = false;
      break;
    case Outside::LevelWaitingToStart:
      ego->SetSurroundings(nullptr);  // the real level, which waits for the user after its first frame
      break;
    case Outside::NoLevel:
      ego->SetSurroundings(nullptr);
      // The level pointer dangles once the object is gone, which is why the state check further
      // down is limited to the waiting case.
      driver.world().Destroy(&level->gameObject());
      break;
  }
  driver.Frames(30);
  // Confirms that the real level did stop at WaitingToStart, so the hold is tested for the reason
  // the case names.
  if (GetParam() == Outside::LevelWaitingToStart) {
    ASSERT_EQ(level->State(), flow::LevelState::WaitingToStart);
  }
  ExpectNear(look->TargetDirection(), direction, 1e-4f);
  // Exact equality, because outside play the field of view must not be written at all, not even by
  // a tiny smoothing step.
  EXPECT_EQ(camera->fieldOfView, fov);
}

// No name function is given, so GoogleTest numbers these cases 0 to 2 in the order listed.
INSTANTIATE_TEST_SUITE_P(EgoCameraOutsidePlay, EgoCameraOutsidePlayTest,
                         ::testing::Values(Outside::NotPlayed, Outside::LevelWaitingToStart, Outside::NoLevel));

// --- field of view --------------------------------------------------------------------------

// The share of a change still to go one smoothing time after it began; a critically damped spring
// leaves (1 + 2) e^-2 of it.
const float kRemainingAfterOneSmoothTime = 3.0f * std::exp(-2.0f);

struct FovTimeCase {
  const char* name;
  // Copied into shouldUseUnscaledTime: true smooths on real time, false on game time.
  bool unscaled;
  float timeScale;
  float remaining;  // share of the change to standingFov left after 0.25 s of real time
};

// Joins the shared fixture with the clock cases below.
class EgoCameraFovTimeTest : public EgoCameraTest, public ::testing::WithParamInterface<FovTimeCase> {};

// Runs 0.25 s of real time and measures how much of the change is left. On real time, or on game
// time at scale 1, this is one smoothing time: 3e^-2 is about 0.41, so the field of view stands
// near 48.1 degrees. On game time at scale 0.25 only 0.0625 s pass, about 0.91 is left, and it
// stands near 58.2.
TEST_P(EgoCameraFovTimeTest, SettlesOnStandingFovOnTheChosenClock) {
  // Must come before MakeCamera, which passes the clock choice on to the components.
  config.shouldUseUnscaledTime = GetParam().unscaled;
  MakeCamera();
  surroundings.slowMotion = true;
  Time::SetTimeScale(GetParam().timeScale);
  driver.RunFor(0.25);
  // Scaled so that 1 means still at defaultFov and 0 means arrived at standingFov, whatever the
  // two angles are.
  const float remaining = (camera->fieldOfView - config.standingFov) / (config.defaultFov - config.standingFov);
  EXPECT_NEAR(remaining, GetParam().remaining, 0.02f);
}

// Only the last row expects another share: the time scale matters when the camera follows game
// time and must make no difference when it follows real time.
INSTANTIATE_TEST_SUITE_P(
    EgoCameraFovTimes, EgoCameraFovTimeTest,
    ::testing::Values(FovTimeCase{"RealTime", true, 1.0f, kRemainingAfterOneSmoothTime},
                      FovTimeCase{"RealTimeInSlowMotion", true, 0.25f, kRemainingAfterOneSmoothTime},
                      FovTimeCase{"GameTime", false, 1.0f, kRemainingAfterOneSmoothTime},
                      // A quarter of a smoothing time of game time has passed: (1 + 0.5) e^-0.5 left.
                      FovTimeCase{"GameTimeInSlowMotion", false, 0.25f, 1.5f * std::exp(-0.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

// surroundings.slowMotion stays empty here, so the camera learns of the slow motion from the real
// manager. The test follows one whole breath: at rest, narrowing, settled, widening and at rest
// again.
TEST_F(EgoCameraTest, FieldOfViewBreathesWithARealSlowMotion) {
  flow::SlowMotionConfig slowConfig;
  slowConfig.smallerTimeScaleThreshold = 0.0f;
  GameObject* timeScaleObject = driver.world().CreateGameObject("TimeScaleManager");
  // Inactive until the configuration is set, so the manager first becomes active with it in place.
  timeScaleObject->SetActive(false);
  auto* timeScale = timeScaleObject->AddComponent<flow::TimeScaleManager>();
  timeScale->SetSlowMotionConfig(&slowConfig);
  timeScaleObject->SetActive(true);
  MakeCamera();
  driver.Frames(5);
  // Exact, since without slow motion the value starts on its target and has no reason to drift.
  EXPECT_EQ(camera->fieldOfView, 60.0f);

  // Both ends of the curve are 0.3, so the time scale is constant and the field of view meets one
  // steady change, not a moving one.
  timeScale->StartSlowMotion(engine::anim::AnimationCurve::Linear(0.0f, 0.3f, 1.0f, 0.3f), true, 2.0f);
  float previous = camera->fieldOfView;
  for (int frame = 0; timeScale->IsSlowMotionEnabled(); ++frame) {
    // Fails instead of looping for good if the manager never reports the end.
    ASSERT_LT(frame, 600) << "the slow motion should be over after 2 s";
    driver.Frame();
    if (!timeScale->IsSlowMotionEnabled()) break;  // over in this frame: the way back has begun
    EXPECT_LE(camera->fieldOfView, previous);      // straight down, never past standingFov
    EXPECT_GE(camera->fieldOfView, config.standingFov);
    previous = camera->fieldOfView;
  }
  // previous holds the last value seen during slow motion. The slow motion lasts many smoothing
  // times of 0.25 s, so the spring has practically arrived by then.
  EXPECT_NEAR(previous, config.standingFov, 0.1f);

  // After 0.1 s of the way back the spring still has about four fifths of the 20 degrees to go,
  // which puts the value near 44. The bounds of 41 and 59 rule out both a snap and a camera that
  // has not started back.
  driver.RunFor(0.1);
  EXPECT_GT(camera->fieldOfView, config.standingFov + 1.0f);  // on its way back, smoothly
  EXPECT_LT(camera->fieldOfView, config.defaultFov - 1.0f);
  driver.RunFor(2.0);
  EXPECT_NEAR(camera->fieldOfView, config.defaultFov, 0.01f);
  // The manager was given a pointer to slowConfig, a local of this test, while the world belongs
  // to the fixture and lives longer. Destroying the manager here ends that use first.
  driver.world().Destroy(timeScaleObject);
  driver.Frame();
}

// A spring's rate is derived by dividing by the smoothing time, so zero needs its own path. Exact
// equality after a single frame, in both directions, shows that the value is set at once and not
// merely approached.
TEST_F(EgoCameraTest, ZeroSmoothingTimeSnaps) {
  config.smoothTimeFov = 0.0f;
  MakeCamera();
  surroundings.slowMotion = true;
  driver.Frame();
  EXPECT_EQ(camera->fieldOfView, config.standingFov);
  surroundings.slowMotion = false;
  driver.Frame();
  EXPECT_EQ(camera->fieldOfView, config.defaultFov);
}

// With the time scale at 0 the game-time step is 0, and a spring that divides by its step could
// store NaN as its velocity. That damage would stay hidden while time stands still, so the test
// starts time again and checks that the value still reaches standingFov.
TEST_F(EgoCameraTest, StoppedGameTimeHoldsTheFieldOfViewWithoutLeavingNaNBehind) {
  config.shouldUseUnscaledTime = false;
  MakeCamera();
  driver.Frames(3);  // settled on defaultFov
  Time::SetTimeScale(0.0f);
  driver.Frames(3);
  EXPECT_EQ(camera->fieldOfView, config.defaultFov);

  // The target changes while time is stopped: the camera must neither move nor snap to it, and
  // must take up the change once time runs.
  surroundings.slowMotion = true;
  driver.Frames(3);
  EXPECT_EQ(camera->fieldOfView, config.defaultFov);
  Time::SetTimeScale(1.0f);
  driver.RunFor(2.0);
  EXPECT_NEAR(camera->fieldOfView, config.standingFov, 0.01f);
}

// NaN passes through any smoothing arithmetic, so a spring started from it would never recover.
// Within one frame the value must be exactly defaultFov.
TEST_F(EgoCameraTest, AFieldOfViewBrokenFromOutsideStartsOverAtTheTarget) {
  MakeCamera();
  camera->fieldOfView = std::numeric_limits<float>::quiet_NaN();
  driver.Frame();
  EXPECT_EQ(camera->fieldOfView, config.defaultFov);
}

// --- configuration and objects --------------------------------------------------------------

TEST_F(EgoCameraTest, InitReplacesUnusableValuesWithTheDefaults) {
  // In place before any Init runs, so the count below covers both calls. The fixture's own
  // configuration is valid and adds no errors.
  LogCapture log;
  EgoCameraConfig bad = config;
  bad.defaultFov = std::numeric_limits<float>::quiet_NaN();
  bad.standingFov = 0.0f;
  bad.smoothTimeFov = -1.0f;
  bad.enemyTargetHeight = std::numeric_limits<float>::infinity();
  MakeCamera();
  // A second Init on a camera that already has good settings. The replacements must come from a
  // default-constructed configuration, not from the values that were in force before.
  ego->Init(bad);

  const EgoCameraConfig defaults;
  EXPECT_EQ(ego->Config().defaultFov, defaults.defaultFov);
  EXPECT_EQ(ego->Config().standingFov, defaults.standingFov);
  EXPECT_EQ(ego->Config().smoothTimeFov, defaults.smoothTimeFov);
  EXPECT_EQ(ego->Config().enemyTargetHeight, defaults.enemyTargetHeight);
  // One error for each replaced field: NaN, zero, negative and infinite.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "EgoCamera: Init: defaultFov"));

  // Target and frames come last, to show that the replaced values also work in use and leave no
  // NaN or infinity in the view.
  Target({0, 0, 5});
  driver.Frames(10);
  EXPECT_TRUE(std::isfinite(camera->fieldOfView));
  EXPECT_TRUE(IsFinite(ego->transform().rotation()));
}

// The object has neither siblings nor an Init call. Three warnings after five frames mean that
// each lack is reported once and not again in every frame, which would give 15.
TEST_F(EgoCameraTest, WithoutItsSiblingsItDoesWhatItCanAndSaysSoOnce) {
  LogCapture log;
  GameObject* object = driver.world().CreateGameObject("BareCamera");
  auto* bare = object->AddComponent<EgoCamera>();
  bare->SetSurroundings(&surroundings);
  driver.Frames(5);
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);  // no configuration, no SmoothLookAt, no Camera
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "EgoCamera: Update: BareCamera has no SmoothLookAt"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "EgoCamera: Update: BareCamera has no Camera"));
}

// EgoCamera is listed first, so its siblings do not exist yet when it is created; a lookup at that
// moment would find nothing. The types are registered beforehand because the template refers to
// them by name.
TEST(EgoCameraTemplate, FindsItsSiblingsWhateverOrderTheTemplateListsThem) {
  engine::render::RegisterComponents();
  RegisterCameraComponents();
  engine::scene::World world;
  engine::content::ContentErrors errors;
  engine::content::Template source{"Camera", "camera.json", engine::content::Json::parse(R"({
    "name": "EgoCamera",
    "components": [{"type": "EgoCamera"}, {"type": "SmoothLookAt"}, {"type": "Camera", "fieldOfView": 55}]
  })")};
  GameObject* object = engine::content::TemplateInstantiator::Instantiate(source, world, nullptr, errors);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  auto* ego = object->GetComponent<EgoCamera>();
  ASSERT_NE(ego, nullptr);
  EXPECT_EQ(ego->smoothLookAt.Get(), object->GetComponent<SmoothLookAt>());
  EXPECT_EQ(ego->egoCamera.Get(), object->GetComponent<engine::render::Camera>());
  // The comparison above would also hold if both sides were null, so the camera reference is
  // checked on its own.
  EXPECT_NE(ego->egoCamera.Get(), nullptr);
}

// Loading and validating add to the same error list: the first covers reading the file, the second
// the ranges of its values, so an empty list means that both passed.
TEST(EgoCameraConfig, ShippedAssetReadsCleanlyAndBreathes) {
  engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
  EgoCameraConfig config;
  config.defaultFov = 1.0f;  // must come from the file
  engine::content::ContentErrors errors;
  ASSERT_TRUE(store.LoadRecord("config/EgoCameraConfig.json", config, errors)) << engine::content::JoinErrors(errors);
  config.Validate("config/EgoCameraConfig.json", errors);
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  EXPECT_NE(config.defaultFov, 1.0f);
  EXPECT_GT(std::abs(config.defaultFov - config.standingFov), 1.0f);  // slow motion is seen
}

// Reading accepts numbers that make no sense as a camera; judging them is left to Validate, hence
// the empty list in between. The height of 2 is valid and must not be named. Comparing whole
// vectors also fixes the order of the reports.
TEST(EgoCameraConfig, ValidateNamesEachUnusableField) {
  engine::content::ContentErrors errors;
  EgoCameraConfig config;
  engine::content::JsonReader::ReadRecord(
      engine::content::Json::parse(
          R"({"defaultFov": 0, "standingFov": 200, "smoothTimeFov": -0.5, "enemyTargetHeight": 2})"),
      "cam.json", "", config, errors);
  ASSERT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  config.Validate("cam.json", errors);
  std::vector<std::string> paths;
  for (const auto& error : errors) paths.push_back(error.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/defaultFov", "/standingFov", "/smoothTimeFov"}));
}

}  // namespace
}  // namespace game::player
