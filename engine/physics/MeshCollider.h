#pragma once
// A collider made from a mesh (its own `mesh`, or else the MeshFilter's on the same object).
//   convex = true: the convex hull of the vertices, thinned to at most 64 points; what moving bodies
//                  (the halves of cut objects) use. A mesh without volume falls back to a box of its
//                  bounds, with a logged reason.
//   convex = false: the triangles as they are, for level geometry. Only static colliders and
//                  kinematic bodies can use it; on a dynamic body the hull is used instead.
#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace engine::physics {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  const mesh::MeshPtr& mesh() const { return mesh_; }
  void SetMesh(mesh::MeshPtr mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

  // What the last built shape turned out to be, for tools and tests.
  size_t hullPointCount() const { return hullPointCount_; }
  bool usesBoxFallback() const { return boxFallback_; }

  template <class V>
  void Reflect(V& v) {
    ReflectCommon(v);
    v("convex", convex_);
  }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3& origin, bool forDynamicBody) override;

 private:
  const mesh::Mesh* SourceMesh() const;
  std::unique_ptr<btCollisionShape> BoxOf(const mesh::Bounds& bounds, glm::vec3& origin);

  mesh::MeshPtr mesh_;
  bool convex_ = false;
  size_t hullPointCount_ = 0;
  bool boxFallback_ = false;
  std::unique_ptr<btTriangleMesh> triangles_;  // referenced by the concave shape
};

}  // namespace engine::physics
