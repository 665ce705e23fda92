#pragma once
// Closed (and one open) meshes with known geometry for the slicer's tests and benchmarks: every
// attribute is filled, seams are split like real assets, and the cut-relevant features are there
// (holes, concave outlines, several parts).
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::mesh {

class TestShapes {
 public:
  // Axis-aligned box, 24 vertices (one set per face), 12 triangles.
  static Mesh Box(const glm::vec3& halfExtents = {1, 1, 1});
  // UV sphere: 2 * segments * (rings - 1) triangles, a seam column and per-segment pole vertices.
  // Ring k (1..rings-1) of vertices lies at y = radius * cos(pi * k / rings).
  static Mesh UvSphere(int segments, int rings, float radius = 1.0f);
  // Torus around the y axis: 2 * majorSegments * minorSegments triangles.
  static Mesh Torus(int majorSegments, int minorSegments, float majorRadius = 1.0f, float minorRadius = 0.35f);
  // A star outline extruded along y from 0 to height: concave everywhere between the tips.
  static Mesh StarPrism(int tips = 5, float outerRadius = 1.0f, float innerRadius = 0.4f, float height = 1.0f);
  // A "C": an annular arc with its opening towards +x, extruded along y from 0 to height.
  static Mesh CExtrusion(int arcSegments = 24, float outerRadius = 1.0f, float innerRadius = 0.6f, float height = 0.5f);
  // A cylinder wall with a bottom and no top (open at y = height).
  static Mesh OpenCup(int segments = 24, float radius = 0.5f, float height = 1.0f);
  // A low-poly figure of separate closed parts (head, body, limbs), about 1k triangles.
  static Mesh Character();
  // Extrudes an outline in the xz plane (points as (x, z), counter-clockwise seen from +y) along y
  // from 0 to height; `capTriangles` index the outline and triangulate the flat faces, counter-
  // clockwise seen from +y.
  static Mesh Prism(const std::vector<glm::vec2>& outline, const std::vector<uint32_t>& capTriangles, float height);
  // Places a copy of `part` into `into` at `offset`, scaled per axis; submeshes are merged by index.
  static void Append(Mesh& into, const Mesh& part, const glm::vec3& offset, const glm::vec3& scale = {1, 1, 1});
  // Splits the one submesh of `mesh` into `count` bands along y, as if it used `count` materials.
  static void SplitIntoBands(Mesh& mesh, int count);
};

}  // namespace engine::mesh
