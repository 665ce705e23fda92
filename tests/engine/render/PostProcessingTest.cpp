// The camera's post-processing as the headless renderer runs it: which effects run and in what order,
// the draws they make with the material as drawn, and the rules every step keeps (non-post shaders,
// missing passes, rectangles, an effect that draws nothing).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

using namespace engine::render;
using engine::core::LogCapture;
using engine::core::LogLevel;

// An effect whose drawing the test gives; by default one full-screen vignette tagged with its id.
class ProbeEffect final : public ImageEffect {
 public:
  // Written to the material's _Falloff before each drawing, which is how a recorded draw is traced
  // back to its probe.
  float id = 0.0f;
  // Replaces the default full-screen draw when set. It receives the effect's own material, so
  // changes it makes there last into later frames unless something sets them again.
  std::function<void(PostPass&, Material&)> draw;
  Material material;

  ProbeEffect() { material.shader = "Vignette"; }
  void OnRenderImage(PostPass& pass) override {
    material.SetFloat("_Falloff", id);
    if (draw) {
      draw(pass, material);
    } else {
      pass.Blit(material);
    }
  }
};

class RenderPostProcessing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::time::Time::Reset(&clock);
    loop.AddSystem(&renderer);
    cameraObject = world.CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<Camera>();
  }
  // The renderer is declared last and so destroyed first. It is taken out of the loop here so that
  // the loop does not keep a pointer to it.
  void TearDown() override { loop.RemoveSystem(&renderer); }
  void Tick() {
    clock.Advance(1.0 / 60.0);
    loop.Tick();
  }
  // Adds a probe to the object. The order in which probes are added matters, because it decides
  // between effects with equal order values.
  ProbeEffect* Add(engine::scene::GameObject* on, float id, int order = 0) {
    auto* effect = on->AddComponent<ProbeEffect>();
    effect->id = id;
    effect->order = order;
    return effect;
  }
  // The _Falloff of each draw, i.e. which probe drew it.
  std::vector<float> DrawnIds() const {
    std::vector<float> ids;
    // A draw whose material has no _Falloff shows up as -1, so it cannot be mistaken for a probe
    // with an id of zero or more.
    for (const PostDrawRecord& d : renderer.lastPostDraws()) ids.push_back(d.material.GetFloat("_Falloff", -1.0f));
    return ids;
  }

  engine::time::VirtualClock clock;
  engine::scene::World world;
  engine::loop::FrameLoop loop{world};
  HeadlessRenderer renderer{world, 540, 960};
  engine::scene::GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
};

TEST_F(RenderPostProcessing, TheMainCamerasEffectsRunByOrderThenComponentOrderAndTheLastWritesTheWindow) {
  Add(cameraObject, 1, 2);
  Add(cameraObject, 2, 0);
  Add(cameraObject, 3, 1);
  Add(cameraObject, 4, 0);
  Add(world.CreateGameObject("Elsewhere"), 9);  // not on the camera: never runs
  Tick();
  // Ids 2 and 4 share order 0 and keep the order they were added in, followed by 3 with order 1
  // and 1 with order 2.
  EXPECT_EQ(DrawnIds(), (std::vector<float>{2, 4, 3, 1}));
  const auto& draws = renderer.lastPostDraws();
  ASSERT_EQ(draws.size(), 4u);
  for (size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].step, i);
    EXPECT_EQ(draws[i].toWindow, i == 3) << "only the last step writes the window";
    EXPECT_EQ(draws[i].object, "Camera");
    EXPECT_TRUE(draws[i].whole);
    EXPECT_EQ(draws[i].rect, (PixelRect{0, 0, 540, 960}));
  }
  EXPECT_EQ(renderer.lastStats().postPasses, 4);
  EXPECT_EQ(renderer.lastStats().drawCalls, 1 + 4) << "the sky and the four passes";
}

TEST_F(RenderPostProcessing, EffectsThatAreOffOrNotOnTheMainCameraDoNotRun) {
  struct Case {
    const char* name;
    bool onCamera;  // the effect sits on the camera's object, else on an object of its own
    bool gone;      // the effect is gone after the frame
    std::function<void(ProbeEffect&)> spoil;
  } cases[] = {
      {"disabled", true, false, [](ProbeEffect& e) { e.SetEnabled(false); }},
      {"being destroyed", true, true, [this](ProbeEffect& e) { world.Destroy(&e); }},
      {"on a child of the camera", false, false,
       [this](ProbeEffect& e) { e.gameObject().transform().SetParent(&cameraObject->transform()); }},
      {"on a camera that is not the main one", false, false,
       [](ProbeEffect& e) { e.gameObject().AddComponent<Camera>(); }},
  };
  for (const Case& c : cases) {
    engine::scene::GameObject* holder = c.onCamera ? cameraObject : world.CreateGameObject(c.name);
    ProbeEffect* effect = Add(holder, 5);
    c.spoil(*effect);
    Tick();
    EXPECT_TRUE(renderer.lastPostDraws().empty()) << c.name;
    EXPECT_EQ(renderer.lastStats().postPasses, 0) << c.name << ": the scene goes straight to the window";
    // The one draw left is the sky.
    EXPECT_EQ(renderer.lastStats().drawCalls, 1) << c.name;
    // A holder made for this case is destroyed together with its effect. On the camera only the
    // effect may go, and if the case already destroyed it the pointer must not be used again.
    if (!c.onCamera) {
      world.Destroy(holder);
    } else if (!c.gone) {
      world.Destroy(effect);
    }
    // Gives the destroyed objects a frame to leave the world before the next case.
    Tick();
  }
}

TEST_F(RenderPostProcessing, WithoutACameraNoEffectRuns) {
  Add(cameraObject, 1);
  camera->SetEnabled(false);
  Tick();
  EXPECT_TRUE(renderer.lastPostDraws().empty());
  // Without a camera not even the sky is drawn.
  EXPECT_EQ(renderer.lastStats().drawCalls, 0);
}

TEST_F(RenderPostProcessing, EachDrawIsRecordedWithTheMaterialAsItWasThen) {
  Add(cameraObject, 1)->draw = [](PostPass& pass, Material& m) {
    m.SetColor("_Color", {1, 0, 0, 1});
    pass.Blit(m);
    m.SetColor("_Color", {0, 0, 1, 1});  // changed after drawing: the record keeps red
    pass.Blit(m);
  };
  Tick();
  const auto& draws = renderer.lastPostDraws();
  // One effect draws twice with the same material object, so the records can differ only if each
  // one holds a copy.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].material.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(draws[1].material.GetColor("_Color"), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(draws[0].shader, "Vignette");
}

// What a step draws for what the effect asks.
TEST_F(RenderPostProcessing, EveryStepKeepsTheSameDrawingRules) {
  // A draw the step should record. The rectangle is x, y, width and height in pixels, after
  // clipping, and whole says that it covers the entire picture.
  struct Expected {
    const char* shader;
    PixelRect rect;
    bool whole;
  };
  // What the effect asks for, and the full list of draws that must come out of it, in order. Copy
  // passes the incoming picture on unchanged.
  struct Case {
    const char* name;
    std::function<void(PostPass&, Material&)> draw;
    std::vector<Expected> draws;
    const char* logged;  // a warning naming this, or null
  } cases[] = {
      {"nothing drawn: the picture is passed on",
       [](PostPass&, Material&) {},
       {{"Copy", {0, 0, 540, 960}, true}},
       nullptr},
      {"a surface shader is drawn as a copy",
       [](PostPass& p, Material& m) {
         // Lit is a known shader but not a post effect, so the step draws a copy in its place and
         // logs a warning.
         m.shader = "Lit";
         p.Blit(m);
       },
       {{"Copy", {0, 0, 540, 960}, true}},
       "'Lit' is not a post effect"},
      {"a pass the shader lacks draws nothing",
       [](PostPass& p, Material& m) { p.Blit(m, 1); },
       {{"Copy", {0, 0, 540, 960}, true}},
       "has no pass 1"},
      {"a rectangle first keeps the picture under it",
       [](PostPass& p, Material& m) {
         // Nothing has been drawn in this step yet, so the picture is copied first. Otherwise the
         // area outside the small rectangle would hold nothing from the scene.
         p.DrawRect(m, 0, {10, 20, 30, 40});
       },
       {{"Copy", {0, 0, 540, 960}, true}, {"Vignette", {10, 20, 30, 40}, false}},
       nullptr},
      {"a rectangle after a blit is drawn alone",
       [](PostPass& p, Material& m) {
         p.Blit(m);
         // The blit has already covered the picture, so no copy is needed. Row 959 is the last one
         // of 960, so the rectangle fits without clipping.
         p.DrawRect(m, 0, {0, 959, 540, 1});
       },
       {{"Vignette", {0, 0, 540, 960}, true}, {"Vignette", {0, 959, 540, 1}, false}},
       nullptr},
      {"a rectangle is clipped to the picture",
       [](PostPass& p, Material& m) {
         p.Blit(m);
         // x runs from -5 to 15 and is cut to 0..15, a width of 15. y starts at 950, which leaves
         // 10 rows. 950 + 2147483000 is more than a 32-bit int can hold, so this also covers a
         // bottom edge that would overflow if it were added up as an int.
         p.DrawRect(m, 0, {-5, 950, 20, 2147483000});
       },
       {{"Vignette", {0, 0, 540, 960}, true}, {"Vignette", {0, 950, 15, 10}, false}},
       nullptr},
      {"a rectangle off the picture draws nothing",
       [](PostPass& p, Material& m) {
         // x 600 is past the width of 540, so nothing is left after clipping and the step ends as
         // if the effect had drawn nothing.
         p.DrawRect(m, 0, {600, 0, 10, 10});
       },
       {{"Copy", {0, 0, 540, 960}, true}},
       nullptr},
      {"a rectangle over the whole picture is a whole draw",
       [](PostPass& p, Material& m) {
         // Clipping leaves exactly 540 x 960. That counts as a whole draw, so no copy comes before
         // it.
         p.DrawRect(m, 0, {-1, -1, 600, 1000});
       },
       {{"Vignette", {0, 0, 540, 960}, true}},
       nullptr},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that a warning from an earlier one cannot satisfy this
    // check.
    LogCapture log;
    ProbeEffect* effect = Add(cameraObject, 1);
    effect->draw = c.draw;
    Tick();
    const auto& draws = renderer.lastPostDraws();
    // Stops on a wrong count, because the loop below indexes both lists with the same i.
    ASSERT_EQ(draws.size(), c.draws.size()) << c.name;
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].shader, c.draws[i].shader) << c.name << " #" << i;
      EXPECT_EQ(draws[i].rect, c.draws[i].rect) << c.name << " #" << i;
      EXPECT_EQ(draws[i].whole, c.draws[i].whole) << c.name << " #" << i;
      // The copies a step adds by itself are recorded under the effect too.
      EXPECT_EQ(draws[i].effect, effect) << c.name << " #" << i;
    }
    EXPECT_EQ(renderer.lastStats().postPasses, static_cast<int>(c.draws.size())) << c.name;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.name;
    }
    // The effect has to be gone before the next case, or its draws would be added to that case's
    // list.
    world.Destroy(effect);
    Tick();
  }
}

TEST_F(RenderPostProcessing, AStepKnowsItsCameraAndPictureSize) {
  renderer.SetScreenSize(800, 600);
  int width = 0, height = 0;
  const Camera* seen = nullptr;
  // The lambda refers to the local variables above, so it may run only while this test is running.
  Add(cameraObject, 1)->draw = [&](PostPass& p, Material& m) {
    width = p.width();
    height = p.height();
    seen = &p.camera();
    p.Blit(m);
  };
  Tick();
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(seen, camera);
  // 800 / 600 is the new size's ratio; the renderer was constructed with 540 x 960.
  EXPECT_FLOAT_EQ(seen->aspect(), 800.0f / 600.0f) << "the camera is sized before the effects run";
}

}  // namespace
