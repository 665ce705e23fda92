/*
 * Turns an object and its visible parts into one mesh, cuts it by a plane and keeps what is needed
 * to build the halves. Slice calls GatherMesh, moves the world plane into the object's space, runs
 * MeshSlicer and fills an ObjectSlicedHull with copies of the name, pose and materials. The hull
 * no longer needs the source object after that, but it holds a plain World pointer, so the world
 * must outlive it. The material list runs parallel to the submeshes of a merged mesh, and that
 * order must be kept through each step.
 */
#include "game/combat/ObjectSlicer.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/anim/Animator.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game::combat {

using engine::mesh::Mesh;
using engine::mesh::MeshPtr;
using engine::render::MaterialPtr;
using engine::scene::GameObject;

namespace {

// One renderer's share of the merge. The pointers are borrowed from live components, so a Part is
// used only inside the GatherMesh call that made it.
struct Part {
  const Mesh* mesh;
  const engine::render::MeshRenderer* renderer;
  glm::mat4 toObject;
  bool identity;
};

// Adds one part to the merged mesh: vertices first, moved into the object's space, then triangles,
// sorted into submeshes by material. The three flags are the same for each part of a merge, so an
// attribute array is either left empty or stays as long as positions.
void Append(Mesh& out, const Part& part, bool withNormals, bool withUvs, bool withColors,
            std::vector<MaterialPtr>& materials) {
  const Mesh& in = *part.mesh;
  // Indices of the part count from its own first vertex, so they are shifted by the vertices
  // already present: with 24 in place, index 5 becomes 29.
  const auto base = static_cast<uint32_t>(out.positions.size());
  // The inverse transpose keeps normals at right angles to the surface when a part is scaled
  // unevenly; the plain matrix would tilt them.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.toObject)));
  for (size_t i = 0; i < in.positions.size(); ++i) {
    out.positions.push_back(glm::vec3(part.toObject * glm::vec4(in.positions[i], 1.0f)));
    if (withNormals) {
      // A part without normals gets up vectors, and below zero UVs and white colours, because
      // another part has them and the arrays must not fall out of step.
      glm::vec3 n = in.normals.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : normalMatrix * in.normals[i];
      const float length = glm::length(n);
      out.normals.push_back(length > 1e-8f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f));
    }
    if (withUvs) out.uvs.push_back(in.uvs.empty() ? glm::vec2(0.0f) : in.uvs[i]);
    if (withColors) out.colors.push_back(in.colors.empty() ? glm::vec4(1.0f) : in.colors[i]);
  }
  for (size_t s = 0; s < in.submeshes.size(); ++s) {
    std::vector<uint32_t> indices;
    indices.reserve(in.submeshes[s].size());
    for (uint32_t index : in.submeshes[s]) indices.push_back(base + index);
    const MaterialPtr* material = nullptr;
    if (!part.renderer->materials.empty()) {
      // With fewer materials than submeshes the last one is reused: three submeshes and two
      // materials give 0, 1, 1.
      material = &part.renderer->materials[s < part.renderer->materials.size() ? s : part.renderer->materials.size() - 1];
    }
    // Parts drawn with the very same material share a submesh.
    size_t slot = out.submeshes.size();
    if (material) {
      for (size_t m = 0; m < materials.size(); ++m) {
        if (materials[m] == *material) slot = m;
      }
    }
    // A new submesh and its material are added together, which keeps slot valid as an index into
    // both lists. A part with no materials lands here for each of its submeshes and gets a null
    // entry.
    if (slot == out.submeshes.size()) {
      out.submeshes.emplace_back();
      materials.push_back(material ? *material : nullptr);
    }
    out.submeshes[slot].insert(out.submeshes[slot].end(), indices.begin(), indices.end());
  }
}

}  // namespace

void ObjectSlicer::BakePose(GameObject& object) {
  for (engine::anim::Animator* animator : object.GetComponentsInChildren<engine::anim::Animator>()) {
    // No time passes: the current state is only written to the parts it moves.
    if (animator->enabled()) animator->Advance(0.0f);
  }
}

MeshPtr ObjectSlicer::GatherMesh(GameObject& object, std::vector<MaterialPtr>& materials) {
  materials.clear();
  std::vector<Part> parts;
  const glm::mat4 worldToObject = object.transform().worldToLocalMatrix();
  object.VisitDepthFirst(false, [&](GameObject& node) {
    auto* renderer = node.GetComponent<engine::render::MeshRenderer>();
    auto* filter = node.GetComponent<engine::render::MeshFilter>();
    if (renderer && renderer->enabled() && filter && filter->mesh && !filter->mesh->positions.empty()) {
      const bool identity = &node == &object;
      parts.push_back({filter->mesh.get(), renderer,
                       identity ? glm::mat4(1.0f) : worldToObject * node.transform().localToWorldMatrix(), identity});
    }
    return true;
  });
  if (parts.empty()) return nullptr;
  // A lone mesh on a child does not qualify, as it still has to be moved into the object's space.
  // The mesh returned here is the filter's own, not a copy, so callers must not change it.
  if (parts.size() == 1 && parts.front().identity) {
    // The object draws its own single mesh (a half of an earlier cut): cut that one as it is.
    GameObject* self = &object;
    materials = parts.front().renderer->materials;
    return self->GetComponent<engine::render::MeshFilter>()->mesh;
  }
  bool withNormals = false, withUvs = false, withColors = false;
  for (const Part& part : parts) {
    withNormals |= !part.mesh->normals.empty();
    withUvs |= !part.mesh->uvs.empty();
    withColors |= !part.mesh->colors.empty();
  }
  auto merged = std::make_shared<Mesh>();
  merged->name = object.name();
  for (const Part& part : parts) Append(*merged, part, withNormals, withUvs, withColors, materials);
  return merged;
}

std::optional<ObjectSlicedHull> ObjectSlicer::Slice(GameObject& object, const glm::vec3& planePoint,
                                                    const glm::vec3& planeNormal,
                                                    const MaterialPtr& crossSectionMaterial) {
  std::vector<MaterialPtr> materials;
  MeshPtr mesh = GatherMesh(object, materials);
  if (!mesh) return std::nullopt;

  // The plane in the object's own space; normals go through the transposed matrix.
  engine::scene::Transform& t = object.transform();
  const glm::vec3 localPoint = t.InverseTransformPoint(planePoint);
  // A plane normal n becomes transpose(M) * n when points go from world to local. With a scale of
  // (2, 1, 1), the normal (1, 1, 0) becomes (2, 1, 0): the world plane x + y = c is 2x + y = c in
  // local terms.
  const glm::vec3 localNormal = glm::mat3(glm::transpose(t.localToWorldMatrix())) * planeNormal;
  // Written as a negated comparison so that a NaN length is turned away along with a zero one,
  // before normalize divides by it.
  if (!(glm::length(localNormal) > 1e-8f)) return std::nullopt;

  engine::mesh::MeshSlicer::Options options;
  // A half cut again keeps its cut face in the same submesh instead of growing its material list.
  for (size_t i = 0; i < materials.size(); ++i) {
    if (crossSectionMaterial && materials[i] == crossSectionMaterial) options.capSubmesh = static_cast<int>(i);
  }
  auto hull = engine::mesh::MeshSlicer::Slice(*mesh, localPoint, glm::normalize(localNormal), options);
  if (!hull) return std::nullopt;
  // A negative capSubmesh means no submesh had the cut-face material, so it joins the end of the
  // list, even when it is null.
  if (options.capSubmesh < 0) materials.push_back(crossSectionMaterial);

  ObjectSlicedHull result;
  result.world_ = &object.world();
  result.name_ = object.name();
  result.position_ = t.position();
  result.rotation_ = t.rotation();
  // The halves are made without a parent, so the scale gathered from the whole parent chain
  // becomes their local scale.
  result.scale_ = t.lossyScale();
  result.lower_ = hull->Lower();
  result.upper_ = hull->Upper();
  result.materials_ = std::move(materials);
  return result;
}

GameObject* ObjectSlicedHull::Create(const MeshPtr& mesh, const char* suffix) const {
  // A default-made hull has no world and no meshes and gives null. Each successful call makes
  // another object, and those made from the same half share its mesh.
  if (!world_ || !mesh) return nullptr;
  GameObject* piece = world_->CreateGameObject(name_ + suffix);
  piece->transform().SetPositionAndRotation(position_, rotation_);
  piece->transform().SetLocalScale(scale_);
  piece->AddComponent<engine::render::MeshFilter>()->mesh = mesh;
  piece->AddComponent<engine::render::MeshRenderer>()->materials = materials_;
  return piece;
}

}  // namespace game::combat
