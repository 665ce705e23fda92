// The shipped skins: the catalogue and try-skin list load cleanly, every skin object exists as a
// template and as the weapon's pre-built model, the looks differ, and the try-skin level puts its
// pick-up where the blade passes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/spline/BezierSpline.h"
#include "game/flow/LevelManager.h"
#include "game/skins/EquipSkinTrigger.h"
#include "app/ComponentTypes.h"
#include "game/skins/SkinSystem.h"
#include "game/skins/SwordSkinComponent.h"
#include "tests/game/skins/SkinGameFixture.h"

namespace {

using engine::content::Json;

class SkinContentTest : public skin_test::SkinGameFixture {
 protected:
  // Returns a copy of the template's root node. A failed load marks the test as failed and gives a
  // null Json, since a function with a return value can't use the ASSERT macros.
  Json Template(const std::string& address) const {
    std::string error;
    engine::content::TemplatePtr source = store.LoadTemplate(address, error);
    EXPECT_NE(source, nullptr) << error;
    return source ? source->root : Json();
  }
  // Looks at this node alone, not its children. A node without components gives an empty list, and
  // a component without a type gives an empty string.
  static std::vector<std::string> ComponentTypes(const Json& node) {
    std::vector<std::string> types;
    for (const Json& c : node.value("components", Json::array())) types.push_back(c.value("type", ""));
    return types;
  }
  // Searches the node itself and then its children, depth first, and stops at the first match.
  // Inactive nodes count too, as the active field isn't read.
  static bool HasComponentBelow(const Json& node, const std::string& type) {
    for (const std::string& t : ComponentTypes(node)) {
      if (t == type) return true;
    }
    for (const Json& child : node.value("children", Json::array())) {
      if (HasComponentBelow(child, type)) return true;
    }
    return false;
  }
};

TEST_F(SkinContentTest, CatalogueHasEnoughSwordsAndTrailsWithUniqueNames) {
  std::map<int, int> perCategory;
  std::set<std::string> names;
  for (const auto& skin : skins.SkinsData()) {
    ++perCategory[skin.m_category];
    // insert reports false in second when the name is already in the set, so a duplicate is named
    // at its second appearance.
    EXPECT_TRUE(names.insert(skin.m_name).second) << skin.m_name;
  }
  EXPECT_GE(perCategory[game::skins::skin_category_sword], 12);
  EXPECT_GE(perCategory[game::skins::skin_category_trail], 8);
  // Both known categories have entries by now, so a size of 2 means that no skin uses a third one.
  EXPECT_EQ(perCategory.size(), 2u);
  EXPECT_EQ(skins.SkinsData().front().m_category, game::skins::skin_category_trail);
}

TEST_F(SkinContentTest, CatalogueUsesEveryWayOfGettingASkin) {
  bool coins = false, watch = false, progress = false, randomOnly = false;
  for (const auto& skin : skins.SkinsData()) {
    coins = coins || (skin.HasFlag(game::skins::SkinFlags::BuyWithCoins) && skin.m_costCoins > 0);
    // The count is 0 without the watch flag and at least 1 with it, so more than 1 shows that some
    // skin has a larger count authored.
    watch = watch || skin.GetRVWatchCount() > 1;
    progress = progress || skin.m_requiredCompletedLevelCount > 0;
    // A skin with no flags and no level requirement can be neither bought, watched for nor reached
    // by progress. The first record and Classic are not accepted as the example. The first is
    // recognised by address, so the loop must go by reference: a copy would never match it.
    randomOnly =
        randomOnly || (skin.m_flags == game::skins::SkinFlags::None && skin.m_requiredCompletedLevelCount == 0 &&
                       &skin != &skins.SkinsData().front() && skin.m_name != "Classic");
  }
  EXPECT_TRUE(coins && watch && progress && randomOnly);
}

TEST_F(SkinContentTest, EverySkinObjectIsATemplateNamedAfterItsAddress) {
  for (const auto& skin : skins.SkinsData()) {
    Json root = Template(skin.m_object);
    EXPECT_EQ(root.value("name", ""), skin.m_object);
    const std::vector<std::string> types = ComponentTypes(root);
    // The sum makes it exactly one: the root must carry either SkinObject or SkinObject3D, not
    // both and not neither.
    EXPECT_TRUE(std::count(types.begin(), types.end(), "SkinObject") +
                    std::count(types.begin(), types.end(), "SkinObject3D") ==
                1)
        << skin.m_object;
    const char* look = skin.m_category == game::skins::skin_category_sword ? "MeshRenderer" : "TrailRenderer";
    EXPECT_TRUE(HasComponentBelow(root, look)) << skin.m_object;
  }
}

// The weapon template repeats each skin's own template, so a change to one must be made in the
// other as well. This test compares the two and fails when they drift apart.
TEST_F(SkinContentTest, WeaponSkinsHoldsEverySkinObjectAsItsTemplateBuiltInactive) {
  Json weapon = Template(game::skins::SwordSkinComponent::kWeaponSkinsTemplate);
  // Keys are "SwordSkins/" or "TrailSkins/" followed by the child's name, so a model under the
  // wrong parent isn't found. The pointers lead into weapon, which must stay alive and unchanged
  // while they are used.
  std::map<std::string, const Json*> models;
  for (const Json& parent : weapon["children"]) {
    for (const Json& child : parent["children"]) {
      models[parent["name"].get<std::string>() + "/" + child["name"].get<std::string>()] = &child;
    }
  }
  size_t expected = 0;
  for (const auto& skin : skins.SkinsData()) {
    const std::string parent = skin.m_category == game::skins::skin_category_sword ? "SwordSkins" : "TrailSkins";
    auto it = models.find(parent + "/" + skin.m_object);
    ASSERT_NE(it, models.end()) << skin.m_object;
    Json model = *it->second;
    // A missing active field counts as true, so each model must say false outright.
    EXPECT_EQ(model.value("active", true), false) << skin.m_object;
    // The flag is the one permitted difference; it is taken off a copy so that the rest can be
    // compared as a whole, nested parts and values included.
    model.erase("active");
    EXPECT_EQ(model, Template(skin.m_object)) << skin.m_object << " differs from its template";
    ++expected;
  }
  EXPECT_EQ(models.size(), expected);  // nothing that the catalogue does not name
}

TEST_F(SkinContentTest, SkinsLookDifferent) {
  std::set<std::string> looks;
  for (const auto& skin : skins.SkinsData()) {
    Json root = Template(skin.m_object);
    // What is drawn: the parts of a sword, the trail's settings; names do not count.
    Json look = skin.m_category == game::skins::skin_category_sword ? root["children"] : root["components"];
    // Drops the name of each top-level entry so that renaming a part doesn't pass for a new look.
    // Names deeper in the tree still take part in the comparison.
    for (Json& part : look) part.erase("name");
    EXPECT_TRUE(looks.insert(look.dump()).second) << skin.m_object << " looks like another skin";
  }
}

TEST_F(SkinContentTest, TrySkinsAreLockedSwordsOfTheCatalogue) {
  ASSERT_FALSE(tries.data.empty());
  for (const auto& entry : tries.data) {
    int index = skins.GetSkinIndexByName(entry.SkinName);
    // This must stop the test: an unknown name gives -1, which the cast below would turn into a
    // huge subscript.
    ASSERT_GE(index, 0) << entry.SkinName;
    EXPECT_EQ(skins.SkinsData()[static_cast<size_t>(index)].m_category, game::skins::skin_category_sword);
    EXPECT_NE(entry.SkinName, "Classic");  // owned from the first start: nothing to try
  }
}

TEST_F(SkinContentTest, SkinSystemTemplateHasAPriceTablePerCategory) {
  engine::scene::World world;
  engine::scene::GameObject* root = world.CreateGameObject("GameManager");
  // The capture starts before Instantiate so that errors logged while the template is being built
  // are counted.
  engine::core::LogCapture log;
  game::skins::SkinSystem* made = game::skins::SkinSystem::Instantiate(store, *root);
  EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 0);
  ASSERT_EQ(made->m_unlockRandomCostsPerCategory.size(), 2u);
  for (const auto& table : made->m_unlockRandomCostsPerCategory) {
    ASSERT_FALSE(table.m_unlockRandomCosts.empty());
    // Costs may stay level but not fall: 100, 100, 200 would pass, 200, 100 would not. The empty
    // check comes first because an empty table counts as sorted.
    EXPECT_TRUE(std::is_sorted(table.m_unlockRandomCosts.begin(), table.m_unlockRandomCosts.end()));
  }
}

// A missing template is logged with its name and leaves a usable component with no price tables,
// so code that reads the tables must cope with an empty list.
TEST_F(SkinContentTest, MissingSkinSystemTemplateStillGivesASkinSystem) {
  engine::scene::World world;
  engine::scene::GameObject* root = world.CreateGameObject("GameManager");
  engine::core::LogCapture log;
  game::skins::SkinSystem* made = game::skins::SkinSystem::Instantiate(store, *root, "NoSkinSystem");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->m_unlockRandomCostsPerCategory.empty());
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "NoSkinSystem"));
}

TEST_F(SkinContentTest, WeaponSkinsBuildsUnderASwordWithoutProblems) {
  engine::scene::GameObject* sword = driver.world().CreateGameObject("Sword");
  std::string error;
  engine::content::TemplatePtr source = store.LoadTemplate("WeaponSkins", error);
  ASSERT_NE(source, nullptr) << error;
  engine::content::ContentErrors errors;
  engine::scene::GameObject* made =
      engine::content::TemplateInstantiator::Instantiate(*source, driver.world(), sword, errors);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  ASSERT_NE(made, nullptr);
  auto* component = made->GetComponent<game::skins::SwordSkinComponent>();
  ASSERT_NE(component, nullptr);
  // The parents are references written in the template. They must resolve to the children of the
  // instance just built under this sword.
  EXPECT_EQ(component->m_swordSkinsParent.Get(), &made->transform().Find("SwordSkins")->gameObject());
  EXPECT_EQ(component->m_trailSkinsParent.Get(), &made->transform().Find("TrailSkins")->gameObject());
}

class TrySkinLevelTest : public SkinContentTest {
 protected:
  void SetUp() override {
    SkinContentTest::SetUp();
    // Types have to be registered before the level is instantiated, as its components are created
    // by type name.
    app::RegisterComponentTypes();  // the level also holds props and enemies
    savedLayers = engine::scene::Layers::Names();
    physics = std::make_unique<engine::physics::PhysicsWorld>(driver.world());
    ASSERT_TRUE(physics->LoadLayers(store));
    // The game has to be running before the level is built: the trigger checks its offer as it
    // wakes, and needs the save data and skin system for that.
    StartGame();
    std::string error;
    engine::content::TemplatePtr source = store.LoadTemplate("Level_8_TrySkin_", error);
    ASSERT_NE(source, nullptr) << error;
    engine::content::ContentErrors errors;
    level = engine::content::TemplateInstantiator::Instantiate(*source, driver.world(), nullptr, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(level, nullptr);
    manager = level->GetComponent<game::flow::LevelManager>();
    ASSERT_NE(manager, nullptr);
    // The true includes inactive objects, so a trigger that has switched itself off is still found
    // and the tests can then check its state.
    triggers = level->GetComponentsInChildren<game::skins::EquipSkinTrigger>(true);
    ASSERT_EQ(triggers.size(), 1u);
  }
  // Physics goes first because it refers to the driver's world, and the saved layer names replace
  // the level's before the base class cleans up.
  void TearDown() override {
    physics.reset();
    engine::scene::Layers::SetNames(savedLayers);
    SkinContentTest::TearDown();
  }
  std::vector<std::string> savedLayers;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  // The pointers below belong to the driver's world. The tests use them without null checks
  // because gtest skips the test body after a fatal failure in SetUp.
  engine::scene::GameObject* level = nullptr;
  game::flow::LevelManager* manager = nullptr;
  std::vector<game::skins::EquipSkinTrigger*> triggers;
};

TEST_F(TrySkinLevelTest, PathRunsAlongZInAFewGentleCurves) {
  const auto& nodes = manager->m_path.nodes;
  ASSERT_GE(nodes.size(), 4u);
  ASSERT_LE(nodes.size(), 6u);
  for (size_t i = 1; i < nodes.size(); ++i) {
    // Each node lies more than 10 further along z than the one before, so the path never doubles
    // back: after a node at z 40 the next must be beyond 50.
    EXPECT_GT(nodes[i].position.z, nodes[i - 1].position.z + 10.0f);
    EXPECT_LT(std::abs(nodes[i].position.x), 3.0f);
  }
}

TEST_F(TrySkinLevelTest, PickUpOffersTheTrySkinWhereTheBladePassesAboutFortyPercentAlong) {
  game::skins::EquipSkinTrigger* trigger = triggers[0];
  EXPECT_TRUE(trigger->gameObject().activeSelf());
  // A fresh save stands at the first try skin, so the offer must be entry 0 of the list.
  EXPECT_EQ(trigger->OfferedSkinIndex(), Index(tries.data[0].SkinName));
  ASSERT_NE(trigger->m_skinMeshFilter.Get(), nullptr);
  auto* box = trigger->gameObject().GetComponent<engine::physics::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());

  const engine::spline::BezierSpline& path = manager->Spline();
  const glm::vec3 at = trigger->transform().position();
  float distance = 0.0f;
  // Projects the pick-up onto the path and gives the distance travelled to that point. Dividing by
  // the length makes the check independent of the path's size: on a path of 200 the pick-up may
  // lie between 150 * 0 + 70 and 90.
  path.GetProjectionSample(at, &distance);
  EXPECT_NEAR(distance / path.Length(), 0.4f, 0.05f);

  // The resting blade of a rider at the trigger: 0.35 to the right of the path, 1.15 up.
  engine::spline::CurveSample sample = path.GetSampleAtDistance(distance);
  // The tangent turned a quarter circle in the ground plane, with its height dropped: heading (0,
  // 0, 1) gives (1, 0, 0), which is right.
  const glm::vec3 right = glm::normalize(glm::vec3(sample.tangent.z, 0.0f, -sample.tangent.x));
  const glm::vec3 blade = sample.location + right * 0.35f + glm::vec3(0, 1.15f, 0);
  // Taken into the trigger's own space and measured from the box centre, so a pick-up turned to
  // follow the path can be compared with plain half sizes. A box 0.5 wide accepts up to 0.25 to
  // either side.
  const glm::vec3 local = trigger->transform().InverseTransformPoint(blade) - box->center();
  const glm::vec3 half = box->size() * 0.5f;
  EXPECT_LE(std::abs(local.x), half.x);
  EXPECT_LE(std::abs(local.y), half.y);
  EXPECT_LE(std::abs(local.z), half.z);
  EXPECT_GT(at.y - half.y, 0.1f);  // clear of the ground, which could touch it too
}

}  // namespace
