#pragma once
// Meshes built from code: the primitives every template is made of, and a helper that combines
// several meshes into one. All are centred on the origin, with outward normals and UVs in [0, 1].
// Triangles wind so that cross(b - a, c - a) points outward: clockwise seen from outside, which is
// what the renderer treats as the front in the left-handed world (+z forward).
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::mesh {

struct MeshPart {
  const Mesh* mesh = nullptr;
  glm::mat4 transform{1.0f};
  int submesh = 0;  // every triangle of the part goes to this submesh of the result
};

class ProceduralMeshes {
 public:
  static MeshPtr Box(const glm::vec3& size = glm::vec3(1.0f));
  // Latitude-longitude sphere; `segments` around, `rings` from pole to pole.
  static MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  // Along y, from -height/2 to +height/2, with flat caps.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
  // Along y; `height` is the whole length including both round ends (at least 2 * radius).
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
  // Base at -height/2, tip at +height/2.
  static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
  // In the x-z plane facing +y; `subdivisions` quads along each side.
  static MeshPtr Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);

  // One mesh from several, each placed by its transform (mirroring transforms keep the winding right).
  static MeshPtr Combine(const std::vector<MeshPart>& parts, std::string name = "Combined");
  // Every triangle gets its own vertices and its face normal: the faceted low-poly look.
  static MeshPtr FlatShaded(const Mesh& source);
};

}  // namespace engine::mesh
