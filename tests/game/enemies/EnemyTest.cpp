// An enemy's authored references: the point that projectiles sent back aim at, and the template left
// where it is removed, which must exist in the content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "support/FrameDriver.h"

namespace {

using engine::content::ContentErrors;
using engine::content::ContentStore;
using engine::content::Json;
using engine::scene::GameObject;
using game::enemies::Enemy;

// Builds small enemies from inline JSON and checks how two authored references resolve: a child
// path to a point, and an address in the content. The fixture registers the enemy components and
// writes a one-template content folder, named by process id so that parallel runs don't collide.
// Only the address test opens a store on that folder and makes it current; the path test needs
// none. Build problems are gathered in an error list that the tests inspect.
class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::enemies::RegisterEnemyComponents();
    root = std::filesystem::temp_directory_path() / ("hewn-enemy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates/EnemyPoof.json") << R"({"name": "EnemyPoof"})";
  }
  // The current store is a local of the test that set it, so the pointer must not stay set for the
  // next test.
  void TearDown() override {
    ContentStore::SetCurrent(nullptr);
    std::filesystem::remove_all(root);
  }
  // The caller's list is passed on, so several builds can add to the same errors.
  GameObject* Make(const std::string& json, ContentErrors& errors) {
    engine::content::Template source{"Grunt", "templates/Grunt.json", Json::parse(json)};
    return engine::content::TemplateInstantiator::Instantiate(source, driver.world(), nullptr, errors, nullptr);
  }

  std::filesystem::path root;
  testing_support::FrameDriver driver;
};

TEST_F(EnemyTest, ProjectilesAimAtTheAuthoredPointOrElseAtTheEnemy) {
  ContentErrors errors;
  GameObject* aimed = Make(R"({"name": "Grunt", "position": [3, 0, 10],
      "components": [{"type": "Enemy", "m_projectileTargetTrans": "Body/Chest"}],
      "children": [{"name": "Body", "position": [0, 1, 0], "children": [{"name": "Chest", "position": [0, 0.4, 0]}]}]})",
                           errors);
  // The path names a child that doesn't exist. This is no build error, as the shared list must
  // still be empty below; the enemy's own position is used instead.
  GameObject* lost = Make(R"({"name": "Grunt", "position": [-3, 0, 10],
      "components": [{"type": "Enemy", "m_projectileTargetTrans": "Body/Nowhere"}]})",
                          errors);
  ASSERT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  glm::vec3 chest = aimed->GetComponent<Enemy>()->GetProjectileTargetPos();
  EXPECT_NEAR(chest.x, 3.0f, 1e-5f);
  // Heights add up along the path: 0 for the enemy, 1 for Body and 0.4 for Chest give 1.4.
  EXPECT_NEAR(chest.y, 1.4f, 1e-5f);
  EXPECT_NEAR(chest.z, 10.0f, 1e-5f);
  EXPECT_EQ(lost->GetComponent<Enemy>()->GetProjectileTargetPos(), glm::vec3(-3, 0, 10));
}

TEST_F(EnemyTest, ARemovalTemplateMustExistInTheContent) {
  ContentStore store(root);
  ContentStore::SetCurrent(&store);
  ContentErrors errors;
  GameObject* known =
      Make(R"({"name": "Grunt", "components": [{"type": "Enemy", "m_onRemovePrefabToSpawn": "EnemyPoof"}]})", errors);
  // Must be empty before the second build, which reuses the list; the single error expected later
  // is then surely from EnemyPuff.
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  EXPECT_EQ(known->GetComponent<Enemy>()->m_onRemovePrefabToSpawn, "EnemyPoof");

  GameObject* unknown =
      Make(R"({"name": "Grunt", "components": [{"type": "Enemy", "m_onRemovePrefabToSpawn": "EnemyPuff"}]})", errors);
  // Fatal on a mismatch, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u) << engine::content::JoinErrors(errors);
  // The path leads to the exact field: the first component, index 0, then the field's name.
  EXPECT_EQ(errors[0].path, "/components/0/m_onRemovePrefabToSpawn");
  EXPECT_NE(errors[0].message.find("no content with address \"EnemyPuff\""), std::string::npos);
  EXPECT_EQ(unknown->GetComponent<Enemy>()->m_onRemovePrefabToSpawn, "");  // nothing is spawned, nothing fails later
}

}  // namespace
