// The helper components: rotator, orbit, renderer switch-off, development-only objects, and their
// registration for templates.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/core/components/BasicRotator.h"
#include "game/core/components/CoreComponents.h"
#include "game/core/components/DisableMeshRenderer.h"
#include "game/core/components/OnlyActiveInDebug.h"
#include "game/core/components/OrbitMovement.h"
#include "support/FrameDriver.h"
#include "support/VectorExpect.h"

namespace {

using engine::scene::GameObject;
using engine::time::Time;
using game::core::BasicRotator;
using game::core::OrbitMovement;

// Angle in degrees between two orientations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them. The
  // absolute value treats q and -q as the same orientation, and the min keeps rounding above 1
  // from making acos return NaN.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

using testing_support::ExpectNear;

// Builds a component from template JSON, as content does.
template <class T>
T* AddFromJson(GameObject* object, const char* typeName, const char* json) {
  // Called each time, so a test that builds from JSON does not depend on another one having run
  // first.
  game::core::RegisterCoreComponents();
  const auto* factory = engine::content::ComponentRegistry::Find(typeName);
  EXPECT_NE(factory, nullptr) << typeName;
  // EXPECT lets the function run on, and ASSERT cannot be used in a function that returns a value,
  // so the null factory is stopped by hand.
  if (!factory) return nullptr;
  engine::content::ContentErrors errors;
  engine::content::Json node = engine::content::Json::parse(json);
  engine::content::JsonReader reader(node, "test.json", "", errors);
  auto component = (*factory)(reader);
  // Comes after the factory has read its fields; before that, known keys would still look unread.
  // Unknown ones land in `errors` and fail the check below.
  reader.ReportUnknownKeys();
  EXPECT_TRUE(errors.empty()) << typeName;
  // Gives null if the registered factory builds another type than T, which is why callers test the
  // result.
  return dynamic_cast<T*>(object->AddComponent(std::move(component), typeName));
}

class CoreComponents : public ::testing::Test {
 protected:
  // The time scale is global, so a test that slows or stops time must not pass it on to the next;
  // this also runs when an assertion ends the test early.
  ~CoreComponents() override { Time::SetTimeScale(1.0f); }
  testing_support::FrameDriver driver;
};

TEST_F(CoreComponents, RegisteredByNameWithAuthoredFields) {
  GameObject* object = driver.world().CreateGameObject("Rotor");
  // Each authored value differs from the default checked in the next test, so a field that is not
  // read shows up as a failure.
  auto* rotator = AddFromJson<BasicRotator>(
      object, "BasicRotator",
      R"({"m_space": "World", "m_anglesPerSecond": [1, 2, 3], "m_speed": 2, "m_usePhysicsStep": true,
          "m_useUnscaledTime": true})");
  ASSERT_NE(rotator, nullptr);
  EXPECT_EQ(rotator->m_space, engine::scene::Space::World);
  EXPECT_EQ(rotator->m_anglesPerSecond, glm::vec3(1, 2, 3));
  EXPECT_EQ(rotator->m_speed, 2.0f);
  EXPECT_TRUE(rotator->m_usePhysicsStep);
  EXPECT_TRUE(rotator->m_useUnscaledTime);
  auto* orbit = AddFromJson<OrbitMovement>(object, "OrbitMovement",
                                           R"({"m_rotationAxis": [1, 0, 0], "m_speed": 10, "m_unscaledTime": true})");
  ASSERT_NE(orbit, nullptr);
  EXPECT_EQ(orbit->m_rotationAxis, glm::vec3(1, 0, 0));
  EXPECT_EQ(orbit->m_speed, 10.0f);
  EXPECT_TRUE(orbit->m_unscaledTime);
  EXPECT_NE(AddFromJson<game::core::DisableMeshRenderer>(object, "DisableMeshRenderer", "{}"), nullptr);
  EXPECT_NE(AddFromJson<game::core::OnlyActiveInDebug>(object, "OnlyActiveInDebug", "{}"), nullptr);
}

TEST_F(CoreComponents, Defaults) {
  // Built without an object or a frame, so the values come from the class itself and not from JSON
  // or Awake.
  BasicRotator rotator;
  EXPECT_EQ(rotator.m_space, engine::scene::Space::Self);
  EXPECT_EQ(rotator.m_anglesPerSecond, glm::vec3(0, 90, 0));
  EXPECT_EQ(rotator.m_speed, 1.0f);
  EXPECT_FALSE(rotator.m_usePhysicsStep);
  EXPECT_FALSE(rotator.m_useUnscaledTime);
  OrbitMovement orbit;
  EXPECT_EQ(orbit.m_rotationAxis, glm::vec3(0, 1, 0));
  EXPECT_EQ(orbit.m_speed, 50.0f);
  EXPECT_FALSE(orbit.m_unscaledTime);
}

// One clock setup for the rotator; the name appears just in the failure message.
struct RotatorCase {
  const char* name;
  bool physicsStep;
  bool unscaled;
  float timeScale;
  float expectedDegrees;  // after one second of real time, about y
};

class CoreComponentsRotator : public CoreComponents, public ::testing::WithParamInterface<RotatorCase> {};

TEST_P(CoreComponentsRotator, TurnsByTheChosenClock) {
  const RotatorCase& c = GetParam();
  GameObject* object = driver.world().CreateGameObject("Rotor");
  auto* rotator = object->AddComponent<BasicRotator>();
  rotator->m_usePhysicsStep = c.physicsStep;
  rotator->m_useUnscaledTime = c.unscaled;
  // 45 degrees times the speed of 2 is 90 degrees per second of the chosen clock, so both fields
  // must count. One physics step of 0.02 s turns 1.8 degrees, just inside the 2 degrees allowed
  // below.
  rotator->m_anglesPerSecond = {0, 45, 0};
  rotator->m_speed = 2.0f;
  Time::SetTimeScale(c.timeScale);
  driver.RunFor(1.0);
  glm::quat expected = glm::angleAxis(glm::radians(c.expectedDegrees), glm::vec3(0, 1, 0));
  // A physics step (0.02 s) of slack: the step accumulator need not line up with the frames.
  EXPECT_LT(AngleBetween(object->transform().rotation(), expected), 2.0f) << c.name;
}

// Scaled clocks give 90 times the time scale, so 0.5 gives 45; the unscaled frame clock gives 90
// whatever the scale.
INSTANTIATE_TEST_SUITE_P(Clocks, CoreComponentsRotator,
                         ::testing::Values(RotatorCase{"frame", false, false, 1.0f, 90.0f},
                                           RotatorCase{"frame slowed", false, false, 0.5f, 45.0f},
                                           RotatorCase{"frame unscaled", false, true, 0.5f, 90.0f},
                                           RotatorCase{"physics", true, false, 1.0f, 90.0f},
                                           RotatorCase{"physics slowed", true, false, 0.5f, 45.0f},
                                           // the physics step ignores the unscaled flag; no steps, no turn
                                           RotatorCase{"physics stopped", true, true, 0.0f, 0.0f}));

TEST_F(CoreComponents, RotatorSpaceDecidesTheAxes) {
  // Tips the object's own y axis over onto the world's -x, so turning about its own y and about
  // the world's y are different motions.
  glm::quat start = engine::scene::EulerToQuat({0, 0, 90});
  glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  GameObject* self = driver.world().CreateGameObject("Self");
  GameObject* world = driver.world().CreateGameObject("World");
  for (GameObject* o : {self, world}) {
    o->transform().SetRotation(start);
    // Speed and angles keep their defaults, 90 degrees per second about y, which makes one quarter
    // turn in the second that follows.
    o->AddComponent<BasicRotator>()->m_space = o == self ? engine::scene::Space::Self : engine::scene::Space::World;
  }
  driver.RunFor(1.0);
  // The right-hand factor is applied first: start * turn turns about the object's own axis, turn *
  // start about the world's.
  EXPECT_LT(AngleBetween(self->transform().rotation(), start * turn), 1.0f);
  EXPECT_LT(AngleBetween(world->transform().rotation(), turn * start), 1.0f);
  // The two orders end up 120 degrees apart here, so neither result could pass for the other.
  EXPECT_GT(AngleBetween(start * turn, turn * start), 45.0f);  // the two cases really differ
}

TEST_F(CoreComponents, OrbitCirclesThePivotNamedInTheTemplate) {
  GameObject* level = driver.world().CreateGameObject("Level");
  GameObject* centre = driver.world().CreateGameObject("Centre", level);
  centre->transform().SetPosition({5, 0, 0});
  GameObject* orbiter = driver.world().CreateGameObject("Orbiter", level);
  orbiter->transform().SetPosition({6, 0, 0});
  // The pivot is given by name and has to be found in the scene; here it is a sibling of the
  // orbiter under the same parent.
  ASSERT_NE(AddFromJson<OrbitMovement>(orbiter, "OrbitMovement", R"({"m_pivot": "Centre", "m_speed": 90})"), nullptr);
  driver.RunFor(1.0);
  // The orbiter starts 1 unit along +x from the pivot, and a quarter turn about +y carries +x to
  // -z: (5, 0, 0) + (0, 0, -1).
  ExpectNear(orbiter->transform().position(), {5, 0, -1}, 0.02f);
  // The orbiter turns along with its path, so its own rotation is the same quarter turn.
  EXPECT_LT(AngleBetween(orbiter->transform().rotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))),
            1.0f);
}

TEST_F(CoreComponents, OrbitUsesScaledOrUnscaledTime) {
  GameObject* pivot = driver.world().CreateGameObject("Pivot");
  GameObject* scaled = driver.world().CreateGameObject("Scaled");
  GameObject* unscaled = driver.world().CreateGameObject("Unscaled");
  for (GameObject* o : {scaled, unscaled}) {
    o->transform().SetPosition({2, 0, 0});
    auto* orbit = o->AddComponent<OrbitMovement>();
    orbit->m_pivot = pivot;
    orbit->m_speed = 90.0f;
    // The sole difference between the two objects, so any difference in where they end up comes
    // from the clock.
    orbit->m_unscaledTime = o == unscaled;
  }
  // With scaled time standing still, the first object must not move at all, while the second does
  // a quarter turn at radius 2, from (2, 0, 0) to (0, 0, -2).
  Time::SetTimeScale(0.0f);
  driver.RunFor(1.0);
  ExpectNear(scaled->transform().position(), {2, 0, 0}, 1e-4f);
  ExpectNear(unscaled->transform().position(), {0, 0, -2}, 0.05f);
}

TEST_F(CoreComponents, OrbitWithoutPivotWarnsOnceAndStays) {
  // Captures from before the component exists, so a warning given while it is being added counts
  // too.
  engine::core::LogCapture log;
  GameObject* orbiter = driver.world().CreateGameObject("Orbiter");
  orbiter->transform().SetPosition({1, 2, 3});
  orbiter->AddComponent<OrbitMovement>();
  driver.Frames(5);
  // The tolerance of zero asks for the exact position: without a pivot the transform must not even
  // be rewritten with rounding.
  ExpectNear(orbiter->transform().position(), {1, 2, 3}, 0.0f);
  EXPECT_EQ(log.Count(engine::core::LogLevel::Warning), 1);
}

TEST_F(CoreComponents, DisableMeshRendererSwitchesOffOnlyItsOwnRenderers) {
  GameObject* marker = driver.world().CreateGameObject("Marker");
  // Two renderers on one object, so switching off just the first one found would fail the test.
  auto* first = marker->AddComponent<engine::render::MeshRenderer>();
  auto* second = marker->AddComponent<engine::render::MeshRenderer>();
  auto* childRenderer = driver.world().CreateGameObject("Child", marker)->AddComponent<engine::render::MeshRenderer>();
  marker->AddComponent<game::core::DisableMeshRenderer>();
  EXPECT_TRUE(first->enabled());  // not before the first frame
  driver.Frame();
  EXPECT_FALSE(first->enabled());
  EXPECT_FALSE(second->enabled());
  EXPECT_TRUE(childRenderer->enabled());
}

TEST_F(CoreComponents, OnlyActiveInDebugKeepsObjectsInDevelopmentBuilds) {
#ifdef HEWN_DEV_BUILD
  // The constant must follow the macro this test is compiled with, so each kind of build checks
  // its own branch.
  EXPECT_TRUE(game::core::OnlyActiveInDebug::kDevelopmentBuild);
#else
  EXPECT_FALSE(game::core::OnlyActiveInDebug::kDevelopmentBuild);
#endif
  GameObject* cheats = driver.world().CreateGameObject("Cheats");
  // The rule takes the kind of build as an argument, which lets one binary test both outcomes;
  // true means a development build.
  cheats->AddComponent<game::core::OnlyActiveInDebug>()->ApplyBuildRule(true);
  engine::scene::Ref<GameObject> ref(cheats);
  // Destruction is carried out by a later frame, so the reference is checked after frames have run
  // and not straight after the rule.
  driver.Frames(2);
  EXPECT_TRUE(ref);
}

// Counts wake-ups, to show that the release rule acts before the object's other components run.
class WakeCounter : public engine::scene::Component {
 public:
  void Awake() override { ++awakes; }
  void Update() override { ++updates; }
  int awakes = 0;
  int updates = 0;
};

TEST_F(CoreComponents, OnlyActiveInDebugRemovesObjectsInReleaseBuilds) {
  GameObject* cheats = driver.world().CreateGameObject("Cheats");
  engine::scene::Ref<GameObject> ref(cheats);
  // Marks the object at once but leaves it in place until the next frame, so a component can still
  // be added to it below.
  cheats->AddComponent<game::core::OnlyActiveInDebug>()->ApplyBuildRule(false);
  EXPECT_TRUE(cheats->destroyMarked());
  auto* counter = cheats->AddComponent<WakeCounter>();
  // Has to be read before the next frame: the counter belongs to the object and goes away with it.
  EXPECT_EQ(counter->awakes, 0);
  driver.Frame();
  EXPECT_FALSE(ref);
}

}  // namespace
