/*
 * Runs whole frames through the frame loop with a renderer that records what it would draw, then
 * checks its statistics and its sorted queue. Objects, lights, trails and particles are placed in
 * a world, Tick moves the virtual clock and the loop one frame on, and lastStats and lastQueue
 * describe that frame. Changes to the scene therefore show up only after the next Tick. The last
 * test needs no frame: it checks the vertex data and the outline normals built for a mesh.
 */
#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffect.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

using namespace engine::render;
using engine::mesh::ProceduralMeshes;

// The world is declared before the loop and the renderer because both are constructed from it.
// Time is reset onto the virtual clock before the first frame, so frame times do not depend on the
// machine.
class RenderHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::time::Time::Reset(&clock);
    loop.AddSystem(&renderer);
    camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
    // The camera looks along +z, so an object at the origin is 10 units in front of it.
    camera->transform().SetPosition({0, 0, -10});
  }
  void Tick() {
    clock.Advance(1.0 / 60.0);
    loop.Tick();
  }
  // Builds an object whose mesh has the given number of box submeshes, all sharing one material.
  // The parts only point at the box, so it has to stay alive until Combine returns. An alpha below
  // 1 puts the object among the blended draws.
  MeshRenderer* AddObject(const glm::vec3& position, int submeshes, float alpha = 1.0f) {
    auto* object = world.CreateGameObject("Object");
    object->transform().SetPosition(position);
    std::vector<engine::mesh::MeshPart> parts;
    auto box = ProceduralMeshes::Box();
    for (int i = 0; i < submeshes; ++i) parts.push_back({box.get(), glm::mat4(1.0f), i});
    object->AddComponent<MeshFilter>()->mesh = ProceduralMeshes::Combine(parts);
    auto* r = object->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", {1, 1, 1, alpha});
    r->materials.push_back(material);
    return r;
  }
  engine::time::VirtualClock clock;
  engine::scene::World world;
  engine::loop::FrameLoop loop{world};
  HeadlessRenderer renderer{world, 540, 960};
  Camera* camera = nullptr;
};

TEST_F(RenderHeadless, CountsOneDrawPerSubmeshPlusSkyOutlinesAndPasses) {
  AddObject({0, 0, 0}, 2)->outlineEnabled = true;
  AddObject({1, 0, 0}, 1);
  AddObject({2, 0, 0}, 1, 0.5f);
  camera->gameObject().AddComponent<PostEffect>();
  Tick();
  const RenderStats& s = renderer.lastStats();
  EXPECT_EQ(s.skyDraws, 1);
  // 2 + 1 + 1 submeshes, the see-through one included.
  EXPECT_EQ(s.meshDraws, 4);
  // One outline draw covers both submeshes of the outlined object.
  EXPECT_EQ(s.outlineDraws, 1);
  EXPECT_EQ(s.postPasses, 1);
  EXPECT_EQ(s.drawCalls, 1 + 4 + 1 + 1);
  EXPECT_EQ(renderer.lastQueue().transparent().size(), 1u) << "see-through materials are drawn blended";
  // A box has 12 triangles: 48 for the four submeshes and 24 for the hull around the two outlined
  // ones, 72 in all.
  EXPECT_EQ(s.triangles, 4 * 12u + 2 * 12u) << "meshes plus the outlined mesh's hull";
}

TEST_F(RenderHeadless, SkipsWhatIsNotDrawable) {
  struct Case {
    const char* name;
    void (*spoil)(MeshRenderer&);
  } cases[] = {
      {"disabled renderer", [](MeshRenderer& r) { r.SetEnabled(false); }},
      {"inactive object", [](MeshRenderer& r) { r.gameObject().SetActive(false); }},
      {"no mesh", [](MeshRenderer& r) { r.gameObject().GetComponent<MeshFilter>()->mesh = nullptr; }},
      {"layer culled", [](MeshRenderer& r) { r.gameObject().SetLayer(5); }},
  };
  // Clears only layer 5, so the first three cases stay on a visible layer and are skipped for
  // their own reason.
  camera->cullingMask = ~(1 << 5);
  for (const Case& c : cases) {
    MeshRenderer* r = AddObject({0, 0, 0}, 1);
    c.spoil(*r);
    Tick();
    EXPECT_EQ(renderer.lastStats().meshDraws, 0) << c.name;
    world.Destroy(&r->gameObject());
  }
}

TEST_F(RenderHeadless, WithoutACameraNothingIsDrawn) {
  AddObject({0, 0, 0}, 1);
  camera->SetEnabled(false);
  Tick();
  EXPECT_EQ(renderer.lastStats().drawCalls, 0);
  camera->SetEnabled(true);
  Tick();
  // The sky and the one box.
  EXPECT_EQ(renderer.lastStats().drawCalls, 2);
  EXPECT_EQ(camera->pixelWidth, 540) << "the renderer keeps the camera's screen size";
}

TEST_F(RenderHeadless, OpaqueDrawsGoFrontToBackAndBlendedOnesBackToFront) {
  // With the camera at z -10 the depths are 15 and 5. The far object is added first, so the opaque
  // list has to be reordered to start with the near one.
  AddObject({0, 0, 5}, 1);
  AddObject({0, 0, -5}, 1);
  AddObject({0, 0, 5}, 1, 0.5f);
  AddObject({0, 0, -5}, 1, 0.5f);
  Tick();
  const auto& q = renderer.lastQueue();
  ASSERT_EQ(q.opaque().size(), 2u);
  ASSERT_EQ(q.transparent().size(), 2u);
  EXPECT_LT(q.opaque()[0].depth, q.opaque()[1].depth);
  EXPECT_GT(q.transparent()[0].depth, q.transparent()[1].depth);
}

TEST_F(RenderHeadless, TrailsAndParticlesCountOnceTheyHaveSomethingToShow) {
  auto* mover = world.CreateGameObject("Mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->time = 0.2f;
  auto* sparks = world.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
  // Keeps the particle system empty until the test starts it by hand.
  sparks->burstCount = 0;
  sparks->playOnAwake = false;
  Tick();
  EXPECT_EQ(renderer.lastStats().trailDraws, 0) << "one point is not a ribbon";
  EXPECT_EQ(renderer.lastStats().particleDraws, 0);
  // Five frames take about 0.083 s, well within the trail's 0.2 s, so the points laid down on the
  // way are still there.
  for (int i = 0; i < 5; ++i) {
    mover->transform().Translate({0.5f, 0, 0});
    Tick();
  }
  sparks->burstCount = 8;
  sparks->Play();
  Tick();
  EXPECT_EQ(renderer.lastStats().trailDraws, 1);
  EXPECT_EQ(renderer.lastStats().particleDraws, 1);
  EXPECT_EQ(renderer.lastStats().particles, 8u);
  // Once it stops moving, the points age out after the trail's time.
  for (int i = 0; i < 30; ++i) Tick();
  // Thirty frames are 0.5 s, longer than the trail's 0.2 s.
  EXPECT_LE(trail->points().size(), 2u);
}

TEST_F(RenderHeadless, KeyLightIsTheFirstEnabledDirectionalLight) {
  // Created before the sun, so choosing simply the first light would pick the wrong one.
  auto* point = world.CreateGameObject("Point")->AddComponent<Light>();
  point->type = LightType::Point;
  auto* sun = world.CreateGameObject("Sun")->AddComponent<Light>();
  sun->intensity = 2.0f;
  sun->color = {1, 0.5f, 0.25f, 1};
  sun->transform().SetEulerAngles({90, 0, 0});
  Tick();
  const ViewSetup& v = renderer.lastQueue().view();
  ASSERT_TRUE(v.hasLight);
  EXPECT_NEAR(v.lightDirection.y, -1.0f, 1e-4f) << "pitched 90 degrees: shining straight down";
  // The light's colour arrives multiplied by its intensity: red 1 * 2 = 2 and blue 0.25 * 2 = 0.5.
  EXPECT_NEAR(v.lightColor.r, 2.0f, 1e-5f);
  EXPECT_NEAR(v.lightColor.b, 0.5f, 1e-5f);
  sun->SetEnabled(false);
  Tick();
  // The point light is still enabled, but it does not stand in as the key light.
  EXPECT_FALSE(renderer.lastQueue().view().hasLight);
}

TEST(RenderGpuMeshCache, OutlineNormalsAreSharedAcrossHardEdges) {
  // The corners lie at plus or minus 1 on each axis, so the sign of a position gives the direction
  // of its corner.
  auto box = ProceduralMeshes::Box({2, 2, 2});
  auto outline = GpuMeshCache::OutlineNormals(*box);
  ASSERT_EQ(outline.size(), box->vertexCount());
  for (size_t i = 0; i < outline.size(); ++i) {
    // At a box corner the three face normals add up to the diagonal.
    glm::vec3 expected = glm::normalize(glm::sign(box->positions[i]));
    EXPECT_NEAR(glm::distance(outline[i], expected), 0.0f, 1e-4f) << "vertex " << i;
  }
  auto data = GpuMeshCache::BuildVertexData(*box);
  EXPECT_EQ(data.size(), box->vertexCount() * GpuMeshCache::kFloatsPerVertex);
  EXPECT_FLOAT_EQ(data[8], 1.0f) << "a mesh without colours draws white";
}

}  // namespace
