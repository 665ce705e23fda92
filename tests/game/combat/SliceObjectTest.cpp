// Cutting an object: the re-slice delay, the feedback throttle, the fallback planes, the impulses
// on the halves, how a half is set up, its shrink and removal, and the failures.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/combat/ObjectSlicer.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace {

using engine::scene::GameObject;
using game::combat::Slicable;

// Calls the blade's SliceObject directly, so each test chooses the plane, contact and swing
// exactly and needs no physics contact to start a cut.
class SliceObjectTest : public combat_test::CombatFixture {
 protected:
  // By default the plane is horizontal through `at` and the blade is at rest. The force is read
  // from the config at the call, so a test must set m_sliceForce beforehand.
  void Cut(GameObject& object, const glm::vec3& at, const glm::vec3& up = {0.0f, 1.0f, 0.0f},
           const glm::vec3& normal = {0.0f, 0.0f, 1.0f}, const glm::vec3& swing = glm::vec3(0.0f)) {
    blade->SliceObject(object, config.m_sliceForce, up, at, normal, swing);
  }
  // World-space extent of a half's mesh along `axis`.
  static std::pair<float, float> Extent(GameObject& half, int axis) {
    // Works on halves, which carry their own filter; a box from MakeBox has its filter on the
    // child.
    auto* filter = half.GetComponent<engine::render::MeshFilter>();
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec3& p : filter->mesh->positions) {
      float v = half.transform().TransformPoint(p)[axis];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return {lo, hi};
  }
  // The middle of the world extents. A half's transform position need not lie inside its mesh, so
  // a cut meant to hit the half is aimed here.
  static glm::vec3 Center(GameObject& half) {
    glm::vec3 c;
    for (int axis = 0; axis < 3; ++axis) {
      const auto [lo, hi] = Extent(half, axis);
      c[axis] = (lo + hi) * 0.5f;
    }
    return c;
  }
  void SetUp() override {
    CombatFixture::SetUp();
    blade = MakeBlade();
  }
  game::combat::SwordCollisionHandler* blade = nullptr;
};

TEST_F(SliceObjectTest, AFreshHalfStaysWholeUntilItsDelayHasPassed) {
  config.m_sliceDelay = 0.2f;
  Cut(*MakeBox("Crate", glm::vec3(0.0f)), {0.0f, 0.1f, 0.0f});
  driver.Frame();
  ASSERT_EQ(Halves().size(), 2u);
  GameObject* half = Halves().front();
  // One frame after the first cut the half is still within its 0.2 s, so this is refused and the
  // half stays unmarked. The run of 0.25 s below takes it past the delay.
  Cut(*half, half->transform().position(), {1.0f, 0.0f, 0.0f});
  EXPECT_FALSE(half->destroyMarked());
  driver.RunFor(0.25);
  Cut(*half, Center(*half), {1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(half->destroyMarked());
}

TEST_F(SliceObjectTest, ADelayOverrideOnTheObjectWins) {
  config.m_sliceDelay = 0.1f;
  GameObject* crate = MakeBox("Crate", glm::vec3(0.0f));
  auto* slicable = crate->GetComponent<Slicable>();
  slicable->m_sliceDelayOverride = 1.0f;
  // Stamps a cut at the present moment, so the crate has a delay to wait out. After 0.5 s the
  // config's 0.1 s is over but the override's 1 s is not; after 1.1 s both are.
  slicable->SetTimeLastSlice(static_cast<float>(engine::time::Time::unscaledTime()));
  driver.RunFor(0.5);
  Cut(*crate, {0.0f, 0.1f, 0.0f});
  EXPECT_FALSE(crate->destroyMarked());
  driver.RunFor(0.6);
  Cut(*crate, {0.0f, 0.1f, 0.0f});
  EXPECT_TRUE(crate->destroyMarked());
}

TEST_F(SliceObjectTest, FeedbackPlaysOncePerSoundDelayHoweverManyAreCut) {
  config.m_sliceSoundDelay = 0.1f;
  config.m_vibrationSlice = sdk::haptics::HapticType::HeavyImpact;
  driver.RunFor(0.2);  // the first sound may play only once the delay has passed since the start
  // Three cuts in the same frame, at crates 3 m apart, give one sound and one vibration between
  // them.
  for (int i = 0; i < 3; ++i) Cut(*MakeBox("Crate" + std::to_string(i), {3.0f * i, 0.0f, 0.0f}), {3.0f * i, 0.1f, 0.0f});
  EXPECT_EQ(sounds, std::vector<std::string>{"slice_object_0"});
  ASSERT_EQ(vibrations.size(), 1u);
  EXPECT_EQ(vibrations.front(), sdk::haptics::HapticType::HeavyImpact);
  driver.RunFor(0.05);
  // 0.05 s after the sound is inside the 0.1 s delay, so the crate is cut silently. The next cut
  // comes 0.15 s after that sound and is heard.
  Cut(*MakeBox("Late", {10.0f, 0.0f, 0.0f}), {10.0f, 0.1f, 0.0f});
  EXPECT_EQ(sounds.size(), 1u);
  driver.RunFor(0.1);
  Cut(*MakeBox("Later", {20.0f, 0.0f, 0.0f}), {20.0f, 0.1f, 0.0f});
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(vibrations.size(), 2u);
}

// A contact point and blade up axis, with the axis (0, 1, 2 for x, y, z) and the position where
// the crate is expected to be divided.
struct PlaneCase {
  const char* name;
  glm::vec3 contact;
  glm::vec3 bladeUp;
  int cutAxis;  // -1: no cut at all
  float cutAt;
};

class SlicePlaneTest : public SliceObjectTest, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(SlicePlaneTest, TheBladePlaneOrTheFirstFallbackThatCuts) {
  const PlaneCase& c = GetParam();
  GameObject* crate = MakeBox("Crate", glm::vec3(0.0f));  // spans -0.5 .. 0.5
  int sliceEvents = 0;
  blade->OnSliceObject.Add([&](Slicable&) { ++sliceEvents; });
  Cut(*crate, c.contact, c.bladeUp);
  // The crate goes even when no plane divides it; the object is used up by the attempt and simply
  // leaves no halves.
  EXPECT_TRUE(crate->destroyMarked());
  EXPECT_EQ(sliceEvents, 1);  // raised whether or not halves came of it
  std::vector<GameObject*> halves = Halves();
  if (c.cutAxis < 0) {
    EXPECT_TRUE(halves.empty());
    return;
  }
  ASSERT_EQ(halves.size(), 2u);
  // Before they move far: one half ends at the plane from below, the other starts there.
  const auto [lo0, hi0] = Extent(*halves[0], c.cutAxis);
  // The order of the halves is not fixed, so the checks use the smaller and larger extent.
  // Together they must make up the crate's width of 1, with no gap or overlap. The smaller must
  // match the thin side of the plane: a cut at 0.2 leaves 0.7 and 0.3.
  const auto [lo1, hi1] = Extent(*halves[1], c.cutAxis);
  EXPECT_NEAR(std::min(hi0 - lo0, hi1 - lo1) + std::max(hi0 - lo0, hi1 - lo1), 1.0f, 1e-3f);
  EXPECT_NEAR(std::min(hi0 - lo0, hi1 - lo1), std::min(c.cutAt + 0.5f, 0.5f - c.cutAt), 1e-3f);
}

// The planes are tried in the order blade up, right, up, each through the contact point. A
// coordinate of 2 lies outside the crate, so the plane across that axis misses. With contact (0.1,
// 0.3, 2) the blade's z plane misses and the x plane at 0.1 cuts, leaving 0.6 and 0.4; with x at 2
// as well, the y plane at 0.3 is next.
INSTANTIATE_TEST_SUITE_P(
    Planes, SlicePlaneTest,
    ::testing::Values(PlaneCase{"BladeUpCuts", {0.3f, 0.2f, 0.0f}, {0, 1, 0}, 1, 0.2f},
                      PlaneCase{"BladeTiltedCutsAlongItsOwnAxis", {0.1f, 0.3f, 0.2f}, {0, 0, 1}, 2, 0.2f},
                      PlaneCase{"BladeMissesRightIsNext", {0.1f, 0.3f, 2.0f}, {0, 0, 1}, 0, 0.1f},
                      PlaneCase{"RightMissesUpIsNext", {2.0f, 0.3f, 2.0f}, {0, 0, 1}, 1, 0.3f},
                      PlaneCase{"NothingCutsAboveAndBeside", {2.0f, 2.0f, 2.0f}, {0, 0, 1}, -1, 0.0f}),
    [](const ::testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

// Despite their names, the last two fields hold impulses: the test multiplies each velocity by the
// mass before comparing. A forceOverride of 0 means the config's force applies.
struct ForceCase {
  const char* name;
  glm::vec3 contactNormal;
  glm::vec3 swing;
  float forceOverride;
  glm::vec3 lowerVelocity;
  glm::vec3 upperVelocity;
};

class SliceForceTest : public SliceObjectTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(SliceForceTest, HalvesFlyApartForwardUpAndWithTheSwing) {
  const ForceCase& c = GetParam();
  config.m_sliceForce = 10.0f;
  config.m_sliceForceForward = 5.0f;
  config.m_sliceForceUp = 2.0f;
  config.m_sliceForceDirectional = 10.0f;
  // No spin, so the halves receive just the linear pushes being compared.
  config.m_sliceTorque = 0.0f;
  GameObject* crate = MakeBox("Crate", glm::vec3(0.0f));
  crate->GetComponent<Slicable>()->m_sliceForceOverride = c.forceOverride;
  // SliceObject is handed its force as an argument, so the choice is made here: 4 for the case
  // with an override, 10 for the others.
  const float scale = c.forceOverride > 0.0f ? c.forceOverride : config.m_sliceForce;
  // Against the plane x = 0 the lower half lies on -x.
  blade->SliceObject(*crate, scale, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, c.contactNormal, c.swing);
  std::vector<GameObject*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  // Picks the halves by place, not by list order: the lower one reaches down to x = -0.5, while
  // the upper one starts at 0.
  GameObject* lower = Extent(*halves[0], 0).first < -0.4f ? halves[0] : halves[1];
  GameObject* upper = lower == halves[0] ? halves[1] : halves[0];
  const float mass = lower->GetComponent<engine::physics::Rigidbody>()->mass();
  // Velocity times mass gives back the impulse, whatever the half weighs. No frame has run since
  // the cut, so gravity has not added to it yet.
  const glm::vec3 vl = lower->GetComponent<engine::physics::Rigidbody>()->velocity() * mass;
  const glm::vec3 vu = upper->GetComponent<engine::physics::Rigidbody>()->velocity() * mass;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(vl[i], c.lowerVelocity[i], 1e-3f) << i;
    EXPECT_NEAR(vu[i], c.upperVelocity[i], 1e-3f) << i;
  }
}

// With the normal along x the split force is (0, 0, 10): the lower half gets 10 + 5 = 15 along z
// and the upper -10 + 5 = -5. A swing counts by its direction, not its length: 0.2 upwards adds
// the full 10, giving 2 + 10 = 12. A swing of 0.09 is short enough to count as no movement.
INSTANTIATE_TEST_SUITE_P(
    Forces, SliceForceTest,
    ::testing::Values(
        // force = (-n.z, 0, n.x) * scale; both get forward 5 and up 2.
        ForceCase{"NormalAlongXPushesAlongZ", {1, 0, 0}, {0, 0, 0}, 0.0f, {0, 2, 15}, {0, 2, -5}},
        ForceCase{"NormalAlongZPushesAlongX", {0, 0, 1}, {0, 0, 0}, 0.0f, {-10, 2, 5}, {10, 2, 5}},
        ForceCase{"OverrideScalesTheSplit", {0, 0, 1}, {0, 0, 0}, 4.0f, {-4, 2, 5}, {4, 2, 5}},
        ForceCase{"SwingAddsItsDirection", {0, 0, 1}, {0, 0.2f, 0}, 0.0f, {-10, 12, 5}, {10, 12, 5}},
        ForceCase{"MotionlessBladeAddsNoSwing", {0, 0, 1}, {0, 0.09f, 0}, 0.0f, {-10, 2, 5}, {10, 2, 5}}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(SliceObjectTest, AHalfIsABodyOnSlicedPartUnderTheLevelThatCanBeCutAgain) {
  GameObject* crate = MakeBox("Crate", glm::vec3(0.0f));
  // Still readable after the cut, because the crate is only marked then and no frame runs in this
  // test to remove it. For the same reason `now` equals the time stamped on the halves.
  auto* original = crate->GetComponent<Slicable>();
  original->m_particle = "Sparks";
  original->m_sliceForceOverride = 7.0f;
  original->m_sliceDelayOverride = 2.0f;
  original->m_crossSectionMaterial = std::make_shared<engine::render::Material>();
  const float now = static_cast<float>(engine::time::Time::unscaledTime());
  Cut(*crate, {0.0f, 0.1f, 0.0f});
  std::vector<GameObject*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  for (GameObject* half : halves) {
    EXPECT_EQ(half->layer(), Layer("SlicedPart"));
    EXPECT_EQ(half->transform().parent(), &level->transform());
    auto* collider = half->GetComponent<engine::physics::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->convex());
    // The collider uses the very mesh that is drawn, so shape and picture cannot differ.
    EXPECT_EQ(collider->mesh(), half->GetComponent<engine::render::MeshFilter>()->mesh);
    auto* body = half->GetComponent<engine::physics::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    auto* slicable = half->GetComponent<Slicable>();
    ASSERT_NE(slicable, nullptr);
    EXPECT_TRUE(slicable->IsSlicedPart());
    EXPECT_FLOAT_EQ(slicable->timeLastSlice(), now);
    EXPECT_EQ(slicable->m_particle, "Sparks");
    EXPECT_FLOAT_EQ(slicable->m_sliceForceOverride, 7.0f);
    // The particle, the force override and the cut-face material pass to the halves, but the delay
    // override does not: the crate's 2 becomes 0 here.
    EXPECT_FLOAT_EQ(slicable->m_sliceDelayOverride, 0.0f);
    EXPECT_EQ(slicable->m_crossSectionMaterial, original->m_crossSectionMaterial);
    // The countdown to removal starts with the cut itself, not at a later frame.
    EXPECT_TRUE(slicable->IsDestroying());
    // The cut face is drawn with the object's own cut-face material.
    EXPECT_EQ(half->GetComponent<engine::render::MeshRenderer>()->materials.back(), original->m_crossSectionMaterial);
  }
}

TEST_F(SliceObjectTest, HalvesWaitThenShrinkThenGo) {
  config.m_slicableDestroyDelay = 1.0f;
  Cut(*MakeBox("Crate", glm::vec3(0.0f)), {0.0f, 0.1f, 0.0f});
  // Refs, because the last check looks at the halves after they have been deleted.
  std::vector<engine::scene::Ref<GameObject>> halves;
  for (GameObject* half : Halves()) halves.emplace_back(half);
  ASSERT_EQ(halves.size(), 2u);
  // With a delay of 1 s the halves are still full size at 0.9 s, visibly smaller but present at
  // 1.15 s, and gone by 1.35 s.
  driver.RunFor(0.9);
  for (auto& half : halves) EXPECT_NEAR(half->transform().localScale().x, 1.0f, 1e-5f);
  driver.RunFor(0.25);
  for (auto& half : halves) {
    ASSERT_TRUE(half);
    EXPECT_LT(half->transform().localScale().x, 0.9f);
  }
  driver.RunFor(0.2);
  for (auto& half : halves) EXPECT_FALSE(half);
}

TEST_F(SliceObjectTest, ACutStopsTheShrinkAndStartDestroyRunsOnce) {
  GameObject* object = MakeBox("Crate", glm::vec3(0.0f));
  auto* slicable = object->GetComponent<Slicable>();
  int heard = 0, heardAny = 0;
  slicable->OnSlicedEvent.Add([&] { ++heard; });
  // Another object would add 100, so a total of 1 proves one call, and for this Slicable.
  Slicable::OnAnyObjectSliced().Add([&](Slicable& s) { heardAny += &s == slicable ? 1 : 100; });
  slicable->StartDestroy(0.2f);
  slicable->StartDestroy(5.0f);  // ignored: already under way
  driver.RunFor(0.1);
  // Comes 0.1 s into a wait of 0.2 s. Slice raises the events and stops the countdown but does not
  // remove the object, so a second later it is still there at full size.
  slicable->Slice();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(heardAny, 1);
  driver.RunFor(1.0);
  ASSERT_FALSE(object->destroyMarked());
  EXPECT_NEAR(object->transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(SliceObjectTest, AnObjectThatShowsNothingGoesWithoutHalvesOrSound) {
  GameObject* ghost = MakeBox("Ghost", glm::vec3(0.0f));
  // Child 0 is the "Body" that MakeBox adds; with its renderer off, the object has nothing visible
  // to cut.
  ghost->transform().GetChild(0)->gameObject().GetComponent<engine::render::MeshRenderer>()->SetEnabled(false);
  int heard = 0, sliceEvents = 0;
  ghost->GetComponent<Slicable>()->OnSlicedEvent.Add([&] { ++heard; });
  blade->OnSliceObject.Add([&](Slicable&) { ++sliceEvents; });
  Cut(*ghost, {0.0f, 0.1f, 0.0f});
  EXPECT_TRUE(ghost->destroyMarked());
  EXPECT_EQ(heard, 1);
  // The object's own event fires but the blade's does not. That differs from a visible crate
  // missed by all the planes, where the blade's event is raised although no halves come of it.
  EXPECT_EQ(sliceEvents, 0);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(Halves().empty());
}

TEST_F(SliceObjectTest, AHalfCutAgainKeepsOneCutFaceMaterial) {
  Cut(*MakeBox("Crate", glm::vec3(0.0f)), {0.0f, 0.1f, 0.0f});
  GameObject* half = Halves().front();
  const size_t materials = half->GetComponent<engine::render::MeshRenderer>()->materials.size();
  // Puts the last cut far in the past, so the half can be cut again at once without running time
  // forward.
  half->GetComponent<Slicable>()->SetTimeLastSlice(-100.0f);
  // This plane stands upright and crosses the existing cut face, so each quarter has both an old
  // and a new cut surface. They must share one material slot; a slot added per cut would make the
  // count below grow.
  Cut(*half, Center(*half), {1.0f, 0.0f, 0.0f});
  std::vector<GameObject*> quarters = Halves();
  // Two halves, less the one just cut and marked, plus its two pieces.
  ASSERT_EQ(quarters.size(), 3u);  // the other half and two quarters
  for (GameObject* piece : quarters) {
    EXPECT_EQ(piece->GetComponent<engine::render::MeshRenderer>()->materials.size(), materials);
  }
}

}  // namespace
