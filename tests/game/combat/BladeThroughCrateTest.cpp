// The whole path with the real physics world: a blade swept through a crate cuts it into two halves
// whose volumes add up to the crate's, and which fall.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace {

using engine::scene::GameObject;

// Volume enclosed by a closed mesh, in world units, through the signed tetrahedra to the origin.
float Volume(GameObject& object) {
  // Reads the filter on the object itself, where a half carries its mesh; MakeBox puts the crate's
  // filter on a child instead.
  const auto& mesh = *object.GetComponent<engine::render::MeshFilter>()->mesh;
  double volume = 0.0;
  for (const auto& submesh : mesh.submeshes) {
    for (size_t i = 0; i + 2 < submesh.size(); i += 3) {
      const glm::vec3 a = object.transform().TransformPoint(mesh.positions[submesh[i]]);
      const glm::vec3 b = object.transform().TransformPoint(mesh.positions[submesh[i + 1]]);
      const glm::vec3 c = object.transform().TransformPoint(mesh.positions[submesh[i + 2]]);
      // Each triangle spans a tetrahedron with the world origin, worth a·(b×c)/6 with a sign from
      // its winding. On a closed mesh the parts outside the body cancel, so the result does not
      // depend on where the object stands.
      volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
  }
  // The winding decides the sign of the sum, so the sign is dropped.
  return static_cast<float>(std::abs(volume));
}

class BladeThroughCrateTest : public combat_test::CombatFixture {};

TEST_F(BladeThroughCrateTest, ASweptBladeLeavesTwoFallingHalvesOfTheCratesVolume) {
  MakeBox("Crate", {0.0f, 1.0f, 0.0f}, 0.8f);
  GameObject* blade = driver.world().CreateGameObject("Blade");
  blade->SetActive(false);
  blade->SetLayer(Layer("Sword"));
  blade->transform().SetPosition({-2.0f, 1.1f, 0.0f});
  auto* body = blade->AddComponent<engine::physics::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* hitbox = blade->AddComponent<engine::physics::BoxCollider>();
  hitbox->SetSize({1.0f, 0.05f, 1.2f});
  hitbox->SetIsTrigger(true);
  blade->AddComponent<game::combat::SwordCollisionHandler>();
  blade->SetActive(true);

  // The blade's front edge starts at x = -1.5 and the crate's near side is at -0.4, so contact
  // comes after about 11 moves. The limit of 40 ends the loop if no cut happens, and stopping at
  // the first halves records their heights before they have fallen far.
  for (int frame = 0; frame < 40 && Halves().empty(); ++frame) {
    blade->transform().SetPosition(blade->transform().position() + glm::vec3(0.1f, 0.0f, 0.0f));
    driver.Frame();
  }
  std::vector<GameObject*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  // 0.8 cubed is 0.512; the next check rules out a cut that merely shaves off a sliver.
  EXPECT_NEAR(Volume(*halves[0]) + Volume(*halves[1]), 0.8f * 0.8f * 0.8f, 1e-3f);
  EXPECT_GT(std::min(Volume(*halves[0]), Volume(*halves[1])), 0.01f);
  std::vector<float> heights;
  std::vector<engine::scene::Ref<GameObject>> refs;
  for (GameObject* half : halves) {
    heights.push_back(half->transform().position().y);
    // Refs, because a half could be destroyed during the second that follows and a plain pointer
    // would not show it.
    refs.emplace_back(half);
  }
  driver.RunFor(1.0);
  for (size_t i = 0; i < refs.size(); ++i) {
    ASSERT_TRUE(refs[i]);
    EXPECT_LT(refs[i]->transform().position().y, heights[i] - 1.0f);
  }
}

}  // namespace
