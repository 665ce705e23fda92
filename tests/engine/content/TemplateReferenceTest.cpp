// Templates that place other templates: where the placed copy stands and what it is called, that the
// whole tree exists before any Awake, and that missing templates and cycles are named with their file
// and JSON path while the rest of the tree is still built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/scene/Layers.h"
#include "support/FrameDriver.h"

namespace {

using namespace engine::content;
using engine::scene::GameObject;

// Records what it saw when it woke.
struct RefProbe : engine::scene::Component {
  // Set from the JSON, so a test can tell the probes of crate, lid and coin apart.
  std::string label;
  bool awoken = false;
  size_t treeAtAwake = 0;  // objects below the outermost root when Awake ran
  void Awake() override {
    awoken = true;
    treeAtAwake = 0;
    // Starts at the topmost ancestor and not at the probe's own object. A placed template that
    // woke before it was attached to the level would therefore count only its own few objects. The
    // `true` takes in inactive objects, the root is counted as well, and returning true keeps the
    // walk going.
    transform().root()->gameObject().VisitDepthFirst(true, [this](GameObject&) {
      ++treeAtAwake;
      return true;
    });
  }
  template <class V>
  void Reflect(V& v) {
    v("label", label);
  }
};

// Writes a folder of templates that refer to each other and offers Build, which places them in a
// level that exists only in memory.
class TemplateReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Layer names are shared by the whole process, so the old ones are kept here and put back in
    // TearDown. Otherwise suites that run later would see these three.
    savedLayers_ = engine::scene::Layers::Names();
    engine::scene::Layers::SetNames({"Default", "Enemy", "Pickup"});
    ComponentRegistry::Register<RefProbe>("RefProbe");
    root = std::filesystem::temp_directory_path() / ("hewn-template-refs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates/props");
    std::filesystem::create_directories(root / "levels");
    // Tag, layer, position and scale all differ from what the levels below ask for, so each check
    // can tell the template's value from the reference's.
    Write("templates/props/Crate.json",
          R"({"name": "Crate", "tag": "Prop", "layer": "Enemy", "position": [0, 0.5, 0], "scale": [2, 2, 2],
              "components": [{"type": "RefProbe", "label": "crate"}],
              "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "RefProbe", "label": "lid"}]}]})");
    Write("templates/Coin.json",
          R"({"name": "Coin", "layer": "Pickup", "components": [{"type": "RefProbe", "label": "coin"}]})");
    // A stack of crates placed by reference inside a template of its own.
    Write("templates/props/CrateStack.json",
          R"({"name": "CrateStack", "children": [
                {"template": "props/Crate", "name": "Bottom"},
                {"template": "props/Crate", "name": "Top", "position": [0, 2, 0], "rotation": [0, 45, 0]}]})");
    // A variant: its root is a reference itself.
    Write("templates/GoldCrate.json", R"({"template": "props/Crate", "name": "GoldCrate", "scale": [3, 3, 3]})");
    // Each of these files is valid by itself; the cycle appears only when the references are
    // followed.
    Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Knot"}]})");
    Write("templates/Knot.json", R"({"name": "Knot", "children": [{"template": "Loop"}]})");
    Write("templates/Selfish.json", R"({"name": "Selfish", "children": [{"template": "Selfish"}]})");
    // The misspelt key is on purpose: it puts the mistake inside the placed template and not in
    // the level that places it.
    Write("templates/Wobbly.json", R"({"name": "Wobbly", "components": [{"type": "RefProbe", "lable": "x"}]})");
    // Really exists, but beside the templates folder. A reference to it must fail because of where
    // it lies, not because the file is absent.
    Write("levels/Outside.json", R"({"name": "Outside"})");
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    engine::scene::Layers::SetNames(savedLayers_);
  }
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  // Builds `json` as a template named "Level" with references resolved from `store`.
  GameObject* Build(const std::string& json, ContentErrors& errors, const ContentStore* store) {
    // The name and the file name are only labels, as no such file is written. They are what errors
    // and the chain in a cycle message show for the level.
    Template level{"Level", "levels/Level.json", Json::parse(json)};
    return TemplateInstantiator::Instantiate(level, driver.world(), nullptr, errors, store);
  }
  // Takes a path with slashes, such as Stack/Bottom/Lid, and gives null when nothing is found, so
  // callers check for null before going on.
  static GameObject* Child(GameObject& parent, const std::string& path) {
    engine::scene::Transform* found = parent.transform().Find(path);
    return found ? &found->gameObject() : nullptr;
  }

  std::filesystem::path root;
  testing_support::FrameDriver driver;
  std::vector<std::string> savedLayers_;
};

TEST_F(TemplateReferenceTest, APlacedTemplateTakesTheReferencesKeysAndKeepsItsOwnOtherwise) {
  ContentStore store(root);
  ContentErrors errors;
  // Three placings: one that overrides most keys, one that overrides nothing, and one that changes
  // only the name and the scale.
  GameObject* level = Build(R"({"name": "Level", "children": [
      {"template": "props/Crate", "name": "Crate_3", "position": [1, 0, 12], "rotation": [0, 90, 0], "layer": "Default"},
      {"template": "props/Crate"},
      {"template": "Coin", "name": "Coin_0", "scale": [0.5, 0.5, 0.5]}]})",
                            errors, &store);
  ASSERT_TRUE(errors.empty()) << JoinErrors(errors);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->transform().childCount(), 3u);

  GameObject* placed = Child(*level, "Crate_3");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->tag(), "Prop");  // not given by the reference: the template's
  EXPECT_EQ(placed->layer(), 0);     // given: "Default"
  // The reference's position replaces the template's and is not added to it: the crate's own
  // height of 0.5 is gone.
  EXPECT_EQ(placed->transform().localPosition(), glm::vec3(1, 0, 12));
  EXPECT_EQ(placed->transform().localScale(), glm::vec3(2, 2, 2));
  // A quarter turn about y takes +z to +x. It also proves the angles are degrees: 90 radians would
  // give an x of about 0.89.
  glm::vec3 forward = placed->transform().rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  ASSERT_NE(placed->GetComponent<RefProbe>(), nullptr);
  EXPECT_EQ(placed->GetComponent<RefProbe>()->label, "crate");
  GameObject* lid = Child(*placed, "Lid");
  ASSERT_NE(lid, nullptr);
  // The lid's local height of 1 is doubled by the crate's scale and added to the new height of 0.
  // Had the template's 0.5 survived, the result would be 2.5.
  EXPECT_NEAR(lid->transform().position().y, 2.0f, 1e-5f);  // the template's child, under the new place and scale

  // Taken by index because the reference gives it no name; children keep the order of the JSON
  // array.
  GameObject* plain = &level->transform().GetChild(1)->gameObject();
  EXPECT_EQ(plain->name(), "Crate");
  EXPECT_EQ(plain->layer(), engine::scene::Layers::NameToLayer("Enemy"));
  EXPECT_EQ(plain->transform().localPosition(), glm::vec3(0, 0.5f, 0));

  GameObject* coin = Child(*level, "Coin_0");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->layer(), engine::scene::Layers::NameToLayer("Pickup"));
  EXPECT_EQ(coin->transform().localScale(), glm::vec3(0.5f));
}

TEST_F(TemplateReferenceTest, TheWholeTreeExistsBeforeAnyAwakeAndAnInactiveReferenceStaysAsleep) {
  ContentStore store(root);
  ContentErrors errors;
  GameObject* level = Build(R"({"name": "Level", "children": [
      {"template": "props/CrateStack", "name": "Stack"},
      {"template": "Coin", "name": "Hidden", "active": false}]})",
                            errors, &store);
  ASSERT_TRUE(errors.empty()) << JoinErrors(errors);
  // Level, Stack, Bottom, Bottom/Lid, Top, Top/Lid, Hidden.
  size_t total = 0;
  // The `true` counts inactive objects too, and the walk starts with Level itself, which makes
  // seven.
  level->VisitDepthFirst(true, [&total](GameObject&) {
    ++total;
    return true;
  });
  ASSERT_EQ(total, 7u);
  for (RefProbe* probe : level->GetComponentsInChildren<RefProbe>(true)) {
    // The coin sits under an inactive reference, so its Awake has not run and its count is still
    // 0.
    if (probe->label == "coin") continue;
    EXPECT_TRUE(probe->awoken);
    // Four probes get here, a crate and a lid in each half of the stack. Each must have seen all
    // seven objects, although they come from templates nested two deep.
    EXPECT_EQ(probe->treeAtAwake, total) << probe->gameObject().name();
  }
  GameObject* hidden = Child(*level, "Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  // The component is built with the rest of the tree; only its waking is held back.
  EXPECT_FALSE(hidden->GetComponent<RefProbe>()->awoken);

  GameObject* top = Child(*level, "Stack/Top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->transform().localPosition(), glm::vec3(0, 2, 0));
  EXPECT_NE(Child(*level, "Stack/Bottom/Lid"), nullptr);
}

// Three layers of keys meet here: props/Crate, the GoldCrate that places it, and the level. The
// outermost one that gives a key wins. Scale goes from 2 to 3 in the variant and to 1 for Renamed,
// while the crate's component comes through both steps unchanged.
TEST_F(TemplateReferenceTest, AVariantsOwnKeysWinOverTheTemplateItPlaces) {
  ContentStore store(root);
  ContentErrors errors;
  GameObject* level = Build(R"({"name": "Level", "children": [
      {"template": "GoldCrate", "position": [4, 0, 0]},
      {"template": "GoldCrate", "name": "Renamed", "scale": [1, 1, 1]}]})",
                            errors, &store);
  ASSERT_TRUE(errors.empty()) << JoinErrors(errors);
  GameObject* gold = Child(*level, "GoldCrate");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->transform().localScale(), glm::vec3(3, 3, 3));
  EXPECT_EQ(gold->transform().localPosition(), glm::vec3(4, 0, 0));
  GameObject* renamed = Child(*level, "Renamed");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->transform().localScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(renamed->GetComponent<RefProbe>()->label, "crate");
}

struct BrokenReference {
  // Also becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* child;  // one child of the level, between two good crates
  const char* file;   // where the problem is reported
  const char* path;
  const char* message;  // part of the message
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class BrokenReferenceTest : public TemplateReferenceTest, public ::testing::WithParamInterface<BrokenReference> {};

TEST_P(BrokenReferenceTest, IsNamedWithItsFileAndPathAndTheRestIsBuilt) {
  ContentStore store(root);
  ContentErrors errors;
  // The broken child always lands at index 1, so problems in the level itself are reported under
  // /children/1.
  GameObject* level =
      Build(std::string(R"({"name": "Level", "children": [{"template": "props/Crate", "name": "Before"}, )") +
                GetParam().child + R"(, {"template": "props/Crate", "name": "After"}]})",
            errors, &store);
  ASSERT_EQ(errors.size(), 1u) << JoinErrors(errors);
  // The file is the one that holds the faulty key. For a mistake inside a placed template that is
  // the template's file, and the path starts again from that file's root.
  EXPECT_EQ(errors[0].file, GetParam().file);
  EXPECT_EQ(errors[0].path, GetParam().path);
  EXPECT_NE(errors[0].message.find(GetParam().message), std::string::npos) << errors[0].message;
  ASSERT_NE(level, nullptr);
  EXPECT_NE(Child(*level, "Before"), nullptr);
  EXPECT_NE(Child(*level, "After"), nullptr);
  // The sibling after the broken one is not only built but awake, so an error does not cancel the
  // waking of the tree.
  EXPECT_TRUE(Child(*level, "After")->GetComponent<RefProbe>()->awoken);
}

// References are paths below the templates folder, so plain "Crate" fails although props/Crate
// exists; LoadTemplate, by contrast, finds CrateStack by its bare name. Even an empty components
// list is refused on a reference. A cycle is reported at the reference that closes it: Level
// places Loop, Loop places Knot, and the first child of Knot names Loop again.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenReferenceTest,
    ::testing::Values(BrokenReference{"Missing", R"({"template": "props/Barrel"})", "levels/Level.json",
                                      "/children/1/template", "missing template \"props/Barrel\""},
                      BrokenReference{"WrongFolder", R"({"template": "Crate"})", "levels/Level.json",
                                      "/children/1/template", "missing template \"Crate\""},
                      BrokenReference{"OutsideTheTemplates", R"({"template": "../levels/Outside"})",
                                      "levels/Level.json", "/children/1/template",
                                      "missing template \"../levels/Outside\""},
                      BrokenReference{"Absolute", R"({"template": "/templates/Coin"})", "levels/Level.json",
                                      "/children/1/template", "missing template"},
                      BrokenReference{"NotAString", R"({"template": 3})", "levels/Level.json", "/children/1/template",
                                      "expected a string"},
                      BrokenReference{"ComponentsOnAReference", R"({"template": "Coin", "components": []})",
                                      "levels/Level.json", "/children/1/components", "unknown field"},
                      BrokenReference{"UnknownLayer", R"({"template": "Coin", "layer": "Nowhere"})",
                                      "levels/Level.json", "/children/1/layer", "unknown layer \"Nowhere\""},
                      BrokenReference{"CycleOfTwo", R"({"template": "Loop"})", "templates/Knot.json",
                                      "/children/0/template", "template cycle: Level -> Loop -> Knot -> Loop"},
                      BrokenReference{"SelfReference", R"({"template": "Selfish"})", "templates/Selfish.json",
                                      "/children/0/template", "template cycle: Level -> Selfish -> Selfish"},
                      BrokenReference{"ProblemInsideTheTemplate", R"({"template": "Wobbly"})", "templates/Wobbly.json",
                                      "/components/0/lable", "unknown field"}),
    [](const ::testing::TestParamInfo<BrokenReference>& info) { return std::string(info.param.name); });

TEST_F(TemplateReferenceTest, WithoutAContentStoreAReferenceIsAnError) {
  ContentErrors errors;
  // Coin exists on disk, but with no store to look it up the reference is reported as missing, and
  // the plain sibling is still made.
  GameObject* level =
      Build(R"({"name": "Level", "children": [{"template": "Coin"}, {"name": "Plain"}]})", errors, nullptr);
  ASSERT_EQ(errors.size(), 1u) << JoinErrors(errors);
  EXPECT_EQ(errors[0].path, "/children/0/template");
  EXPECT_NE(errors[0].message.find("missing template \"Coin\""), std::string::npos);
  EXPECT_NE(Child(*level, "Plain"), nullptr);
}

TEST_F(TemplateReferenceTest, TheCurrentStoreResolvesReferencesByDefault) {
  ContentStore store(root);
  ContentStore::SetCurrent(&store);
  std::string error;
  TemplatePtr stack = store.LoadTemplate("CrateStack", error);
  ASSERT_TRUE(stack) << error;
  // Neither an error list nor a store is passed, so the crates inside the stack can only be found
  // through the current store.
  GameObject* made = TemplateInstantiator::Instantiate(*stack, driver.world());
  ContentStore::SetCurrent(nullptr);
  ASSERT_NE(made, nullptr);
  // The lid belongs to a template placed by the stack, so finding it proves that the reference was
  // followed.
  EXPECT_NE(Child(*made, "Top/Lid"), nullptr);
}

}  // namespace
