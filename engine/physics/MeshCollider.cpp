/*
 * Chooses and builds the Bullet shape for a mesh: triangles for static or kinematic use, a centred
 * convex hull otherwise, or a box when the chosen one cannot be made. BuildShape returns the shape
 * and reports through origin where its centre lies in mesh space. The triangle data stays in
 * triangles_ because the concave shape reads it in place.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ConvexHullBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {

// Defined here, where btTriangleMesh is a complete type, as the unique_ptr member needs.
MeshCollider::MeshCollider() = default;

// The shape has to go first: triangles_ is destroyed before the base class's members, and a
// concave shape points at it.
MeshCollider::~MeshCollider() { ReleaseShape(); }

void MeshCollider::SetMesh(mesh::MeshPtr mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  ShapeChanged();
}

const mesh::Mesh* MeshCollider::SourceMesh() const {
  if (mesh_) return mesh_.get();
  if (auto* filter = gameObject().GetComponent<render::MeshFilter>(); filter && filter->mesh) return filter->mesh.get();
  return nullptr;
}

std::unique_ptr<btCollisionShape> MeshCollider::BoxOf(const mesh::Bounds& bounds, glm::vec3& origin) {
  boxFallback_ = true;
  hullPointCount_ = 0;
  origin = bounds.center;
  // A flat mesh has a zero extent; the floor keeps the box solid.
  const glm::vec3 half = glm::max(bounds.extents, glm::vec3(0.005f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin must fit inside the box: the smallest half extent of 0.005 gets 0.0025, while 0.5
  // gets the full 0.04.
  box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(glm::vec3& origin, bool forDynamicBody) {
  triangles_.reset();
  boxFallback_ = false;
  const mesh::Mesh* source = SourceMesh();
  if (!source || source->positions.empty()) {
    core::Log::Warning("MeshCollider: build: '" + gameObject().name() + "' has no mesh; using a unit box");
    return BoxOf(mesh::Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, origin);
  }
  if (!convex_ && !forDynamicBody) {
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    const auto& p = source->positions;
    for (const auto& indices : source->submeshes) {
      // Leftover indices that do not fill a triangle are ignored: 7 indices make 2 triangles.
      for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= p.size() || indices[i + 1] >= p.size() || indices[i + 2] >= p.size()) continue;
        triangles->addTriangle(ToBt(p[indices[i]]), ToBt(p[indices[i + 1]]), ToBt(p[indices[i + 2]]), false);
      }
    }
    if (triangles->getNumTriangles() > 0) {
      // The triangles stay in mesh space, so there is no offset.
      origin = glm::vec3(0.0f);
      hullPointCount_ = 0;
      auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
      triangles_ = std::move(triangles);
      return shape;
    }
    core::Log::Warning("MeshCollider: build: '" + gameObject().name() + "' has no triangles; using a box of its bounds");
    return BoxOf(source->bounds(), origin);
  }
  ConvexHullBuilder::Result hull = ConvexHullBuilder::Build(source->positions);
  if (hull.degenerate) {
    core::Log::Warning("MeshCollider: build: convex hull of '" + gameObject().name() + "' is flat (" + hull.reason +
                       "); using a box of its bounds");
    return BoxOf(source->bounds(), origin);
  }
  // Centre the hull on its vertex average so a body's origin sits near its real middle.
  glm::vec3 centre(0.0f);
  for (const auto& point : hull.points) centre += point;
  centre /= static_cast<float>(hull.points.size());
  origin = centre;
  auto shape = std::make_unique<btConvexHullShape>();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const auto& point : hull.points) {
    // false puts off the bounds update, which recalcLocalAabb does once after the loop.
    shape->addPoint(ToBt(point - centre), false);
    lo = glm::min(lo, point);
    hi = glm::max(hi, point);
  }
  shape->recalcLocalAabb();
  const glm::vec3 size = hi - lo;
  // A tenth of the thinnest side, within limits: 0.05 gives 0.005, and 1 gives 0.02.
  shape->setMargin(std::clamp(0.1f * std::min({size.x, size.y, size.z}), 0.001f, 0.02f));
  hullPointCount_ = hull.points.size();
  return shape;
}

}  // namespace engine::physics
