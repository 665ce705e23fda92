#pragma once
// Cuts a scene object's look in two by a world plane. The object's mesh is every enabled mesh
// renderer on the object and its active children, gathered into the object's own space (one submesh
// per material), so a prop built of several parts is cut as one. Each half becomes a new root object
// placed, turned and scaled as the object was, carrying the half's mesh and the object's materials,
// with the cut face drawn in the material given to Slice.
//
//   if (auto hull = ObjectSlicer::Slice(crate, contact, bladeUp, cutFace)) {
//     GameObject* lower = hull->CreateLower(), *upper = hull->CreateUpper();
//   }
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace game::combat {

class ObjectSlicedHull {
 public:
  // The half on the side away from the plane normal, and the one the normal points to.
  engine::scene::GameObject* CreateLower() const { return Create(lower_, "_Lower"); }
  engine::scene::GameObject* CreateUpper() const { return Create(upper_, "_Upper"); }
  const engine::mesh::MeshPtr& LowerMesh() const { return lower_; }
  const engine::mesh::MeshPtr& UpperMesh() const { return upper_; }
  const std::vector<engine::render::MaterialPtr>& Materials() const { return materials_; }

 private:
  friend class ObjectSlicer;
  engine::scene::GameObject* Create(const engine::mesh::MeshPtr& mesh, const char* suffix) const;

  engine::scene::World* world_ = nullptr;
  std::string name_;
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale_{1.0f};
  engine::mesh::MeshPtr lower_;
  engine::mesh::MeshPtr upper_;
  std::vector<engine::render::MaterialPtr> materials_;
};

class ObjectSlicer {
 public:
  // Nothing when the object has nothing to cut or the plane misses its mesh.
  static std::optional<ObjectSlicedHull> Slice(engine::scene::GameObject& object, const glm::vec3& planePoint,
                                               const glm::vec3& planeNormal,
                                               const engine::render::MaterialPtr& crossSectionMaterial);
  // Puts the parts that animators move where their animators hold them now, so that a state begun this
  // frame (not yet shown) is the pose that is cut; called once before the first Slice of a cut.
  static void BakePose(engine::scene::GameObject& object);
  // The object's mesh in its own space and the material of each submesh; null when it shows nothing.
  static engine::mesh::MeshPtr GatherMesh(engine::scene::GameObject& object,
                                          std::vector<engine::render::MaterialPtr>& materials);
};

}  // namespace game::combat
