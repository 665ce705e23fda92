/*
 * Generates meshes with exactly known geometry. The basic builders start with one submesh, add
 * vertices through AddVertex, and then write indices wound so that cross(b - a, c - a) points
 * outward. StarPrism and CExtrusion compute an outline and pass it to Prism, while Character
 * assembles scaled spheres and boxes with Append. Vertices that meet at a seam or a hard edge stay
 * separate but share one position exactly, so edges can be matched by position.
 */
#include "engine/mesh/TestShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::mesh {
namespace {

constexpr float kPi = 3.14159265358979f;

// Pushing to all four arrays together keeps them the same length, so one index serves them all.
// The colour is the normal remapped from [-1, 1] to [0, 1]: (0, 1, 0) becomes (0.5, 1, 0.5).
uint32_t AddVertex(Mesh& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  mesh.colors.push_back({0.5f + 0.5f * normal, 1.0f});
  return uint32_t(mesh.positions.size() - 1);
}

void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  mesh.submeshes[0].insert(mesh.submeshes[0].end(), {a, b, c, a, c, d});
}

}  // namespace

// The vertex order is n top, n bottom, then four per side wall. StarPrism indexes the first two
// rings directly, so keep it. Neighbouring outline points must differ, or normalize gets a zero
// vector, and capTriangles must hold whole triples.
Mesh TestShapes::Prism(const std::vector<glm::vec2>& outline, const std::vector<uint32_t>& capTriangles, float height) {
  Mesh mesh;
  mesh.name = "prism";
  mesh.submeshes.resize(1);
  const uint32_t n = uint32_t(outline.size());
  // Outline points are (x, z); counter-clockwise seen from +y means clockwise in (x, z).
  uint32_t top = uint32_t(mesh.positions.size());
  for (const glm::vec2& p : outline) AddVertex(mesh, {p.x, height, p.y}, {0, 1, 0}, p);
  uint32_t bottom = uint32_t(mesh.positions.size());
  for (const glm::vec2& p : outline) AddVertex(mesh, {p.x, 0, p.y}, {0, -1, 0}, p);
  for (size_t k = 0; k < capTriangles.size(); k += 3) {
    uint32_t a = capTriangles[k], b = capTriangles[k + 1], c = capTriangles[k + 2];
    mesh.submeshes[0].insert(mesh.submeshes[0].end(), {top + a, top + b, top + c, bottom + a, bottom + c, bottom + b});
  }
  for (uint32_t i = 0; i < n; ++i) {
    glm::vec2 p = outline[i], q = outline[(i + 1) % n];
    glm::vec2 edge = q - p;
    // This points outward for the required outline direction: from (1, 0) to (0, -1) the edge is
    // (-1, -1), which gives a normal along (1, 0, -1).
    glm::vec3 normal = glm::normalize(glm::vec3(-edge.y, 0, edge.x));
    float u0 = float(i) / float(n), u1 = float(i + 1) / float(n);
    uint32_t a = AddVertex(mesh, {p.x, 0, p.y}, normal, {u0, 0});
    uint32_t b = AddVertex(mesh, {q.x, 0, q.y}, normal, {u1, 0});
    uint32_t c = AddVertex(mesh, {q.x, height, q.y}, normal, {u1, 1});
    uint32_t d = AddVertex(mesh, {p.x, height, p.y}, normal, {u0, 1});
    AddQuad(mesh, a, b, c, d);
  }
  return mesh;
}

Mesh TestShapes::Box(const glm::vec3& h) {
  Mesh mesh;
  mesh.name = "box";
  mesh.submeshes.resize(1);
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      glm::vec3 normal(0.0f);
      normal[axis] = float(sign);
      glm::vec3 t1(0.0f), t2(0.0f);
      t1[(axis + 1) % 3] = 1.0f;
      t2[(axis + 2) % 3] = 1.0f;
      // t1 x t2 points along the positive axis, so the negative face needs them swapped to wind
      // outward.
      if (sign < 0) std::swap(t1, t2);
      glm::vec3 centre = normal * h;
      glm::vec3 e1 = t1 * h, e2 = t2 * h;
      uint32_t a = AddVertex(mesh, centre - e1 - e2, normal, {0, 0});
      uint32_t b = AddVertex(mesh, centre + e1 - e2, normal, {1, 0});
      uint32_t c = AddVertex(mesh, centre + e1 + e2, normal, {1, 1});
      uint32_t d = AddVertex(mesh, centre - e1 + e2, normal, {0, 1});
      AddQuad(mesh, a, b, c, d);
    }
  }
  return mesh;
}

Mesh TestShapes::UvSphere(int segments, int rings, float radius) {
  Mesh mesh;
  mesh.name = "sphere";
  mesh.submeshes.resize(1);
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  for (int k = 0; k <= rings; ++k) {
    float theta = kPi * float(k) / float(rings);
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kPi * float(s % segments) / float(segments);  // the seam column repeats the first bit for bit
      glm::vec3 normal(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
      // In float, sin(theta) is not exactly zero at the lower pole, so without this the pole
      // vertices would form a tiny ring instead of sharing one position.
      if (k == 0 || k == rings) normal = {0.0f, k == 0 ? 1.0f : -1.0f, 0.0f};
      AddVertex(mesh, normal * radius, normal, {float(s) / float(segments), 1.0f - float(k) / float(rings)});
    }
  }
  auto at = [&](int k, int s) { return uint32_t(k * (segments + 1) + s); };
  auto& indices = mesh.submeshes[0];
  indices.reserve(size_t(6 * segments * rings));
  for (int k = 0; k < rings; ++k) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = at(k, s), b = at(k + 1, s), c = at(k + 1, s + 1), d = at(k, s + 1);
      // Next to a pole, one triangle of the quad would have two coincident corners and is left
      // out: a and d meet at the top, b and c at the bottom. 16 segments and 12 rings give 2 * 16
      // * 11 = 352 triangles.
      if (k != 0) indices.insert(indices.end(), {a, b, d});
      if (k != rings - 1) indices.insert(indices.end(), {b, c, d});
    }
  }
  return mesh;
}

Mesh TestShapes::Torus(int majorSegments, int minorSegments, float majorRadius, float minorRadius) {
  Mesh mesh;
  mesh.name = "torus";
  mesh.submeshes.resize(1);
  for (int i = 0; i <= majorSegments; ++i) {
    float phi = 2.0f * kPi * float(i) / float(majorSegments);
    glm::vec3 radial(std::cos(phi), 0.0f, -std::sin(phi));
    for (int j = 0; j <= minorSegments; ++j) {
      float theta = 2.0f * kPi * float(j) / float(minorSegments);
      glm::vec3 normal = radial * std::cos(theta) + glm::vec3(0, 1, 0) * std::sin(theta);
      AddVertex(mesh, radial * majorRadius + normal * minorRadius, normal,
                {float(i) / float(majorSegments), float(j) / float(minorSegments)});
    }
  }
  auto at = [&](int i, int j) { return uint32_t(i * (minorSegments + 1) + j); };
  auto& indices = mesh.submeshes[0];
  indices.reserve(size_t(6 * majorSegments * minorSegments));
  for (int i = 0; i < majorSegments; ++i) {
    for (int j = 0; j < minorSegments; ++j) {
      uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      indices.insert(indices.end(), {a, b, c, a, c, d});
    }
  }
  // Seam vertices coincide; give them the same position bit for bit so edges weld.
  for (int i = 0; i <= majorSegments; ++i) mesh.positions[at(i, minorSegments)] = mesh.positions[at(i, 0)];
  // The far corner copies (0, minorSegments), which the loop above already set to (0, 0), so all
  // four seam corners coincide.
  for (int j = 0; j <= minorSegments; ++j) mesh.positions[at(majorSegments, j)] = mesh.positions[at(0, j)];
  return mesh;
}

Mesh TestShapes::StarPrism(int tips, float outerRadius, float innerRadius, float height) {
  // Counter-clockwise seen from +y: angle decreasing in (x, z) because z points towards the viewer.
  std::vector<glm::vec2> outline;
  for (int i = 0; i < 2 * tips; ++i) {
    float angle = -kPi * float(i) / float(tips);
    float r = i % 2 == 0 ? outerRadius : innerRadius;
    outline.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  Mesh mesh = Prism(outline, {}, height);
  mesh.name = "star";
  // Flat faces as fans from a centre vertex.
  uint32_t topCentre = AddVertex(mesh, {0, height, 0}, {0, 1, 0}, {0, 0});
  uint32_t bottomCentre = AddVertex(mesh, {0, 0, 0}, {0, -1, 0}, {0, 0});
  const uint32_t n = uint32_t(2 * tips);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t j = (i + 1) % n;
    // Relies on Prism's layout: with 5 tips n is 10, the rings are 0-9 and 10-19, the walls 20-59
    // and the centres 60 and 61. The bottom fan swaps i and j to face down.
    mesh.submeshes[0].insert(mesh.submeshes[0].end(), {topCentre, i, j, bottomCentre, n + j, n + i});
  }
  return mesh;
}

Mesh TestShapes::CExtrusion(int arcSegments, float outerRadius, float innerRadius, float height) {
  // The arc runs from 45 to 315 degrees, leaving the opening towards +x.
  std::vector<glm::vec2> outline;
  const float start = kPi * 0.25f, end = kPi * 1.75f;
  for (int i = 0; i <= arcSegments; ++i) {
    float a = start + (end - start) * float(i) / float(arcSegments);
    outline.push_back({outerRadius * std::cos(a), -outerRadius * std::sin(a)});
  }
  for (int i = arcSegments; i >= 0; --i) {
    float a = start + (end - start) * float(i) / float(arcSegments);
    outline.push_back({innerRadius * std::cos(a), -innerRadius * std::sin(a)});
  }
  // Flat faces as a strip between the arcs: outer i, outer i+1, inner i+1, inner i.
  std::vector<uint32_t> cap;
  const uint32_t m = uint32_t(arcSegments + 1);
  // Gives the inner point at the same angle as outer point i; the inner arc was added backwards.
  // With 24 segments m is 25, so inner(0) is 49 and inner(24) is 25.
  auto inner = [&](uint32_t i) { return 2 * m - 1 - i; };
  for (uint32_t i = 0; i < uint32_t(arcSegments); ++i) cap.insert(cap.end(), {i, i + 1, inner(i + 1), i, inner(i + 1), inner(i)});
  Mesh mesh = Prism(outline, cap, height);
  mesh.name = "c_shape";
  return mesh;
}

Mesh TestShapes::OpenCup(int segments, float radius, float height) {
  Mesh mesh;
  mesh.name = "cup";
  mesh.submeshes.resize(1);
  std::vector<uint32_t> rimBottom;
  for (int s = 0; s <= segments; ++s) {
    float phi = 2.0f * kPi * float(s % segments) / float(segments);
    glm::vec3 normal(std::cos(phi), 0.0f, -std::sin(phi));
    uint32_t a = AddVertex(mesh, normal * radius, normal, {float(s) / float(segments), 0});
    AddVertex(mesh, normal * radius + glm::vec3(0, height, 0), normal, {float(s) / float(segments), 1});
    rimBottom.push_back(a);
  }
  for (int s = 0; s < segments; ++s) {
    // Each column added a bottom vertex and then a top one, so column s sits at 2s and 2s + 1.
    // This needs the wall to come first in the mesh.
    uint32_t a = uint32_t(2 * s), b = a + 2;
    AddQuad(mesh, a, b, b + 1, a + 1);
  }
  uint32_t centre = AddVertex(mesh, {0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f});
  uint32_t first = uint32_t(mesh.positions.size());
  for (int s = 0; s < segments; ++s) {
    const glm::vec3 p = mesh.positions[rimBottom[size_t(s)]];
    AddVertex(mesh, p, {0, -1, 0}, {0.5f + p.x, 0.5f + p.z});
  }
  for (uint32_t s = 0; s < uint32_t(segments); ++s) {
    mesh.submeshes[0].insert(mesh.submeshes[0].end(), {centre, first + (s + 1) % uint32_t(segments), first + s});
  }
  return mesh;
}

// `into` must not be `part`, or the loop would chase its own growing size. Each scale component
// should be positive: normals are divided by it, and indices are copied without reversing the
// winding for a mirror.
void TestShapes::Append(Mesh& into, const Mesh& part, const glm::vec3& offset, const glm::vec3& scale) {
  uint32_t base = uint32_t(into.positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    into.positions.push_back(part.positions[i] * scale + offset);
    // Dividing by the scale keeps normals perpendicular to the stretched surface: with scale (2,
    // 1, 1), (0.71, 0.71, 0) ends as (0.45, 0.89, 0).
    into.normals.push_back(glm::normalize(part.normals[i] / scale));
    into.uvs.push_back(part.uvs[i]);
    into.colors.push_back(part.colors[i]);
  }
  if (into.submeshes.size() < part.submeshes.size()) into.submeshes.resize(part.submeshes.size());
  for (size_t s = 0; s < part.submeshes.size(); ++s) {
    for (uint32_t index : part.submeshes[s]) into.submeshes[s].push_back(base + index);
  }
}

Mesh TestShapes::Character() {
  Mesh mesh;
  mesh.name = "character";
  // The sources have unit radius or unit half extents, so each scale below is the part's half
  // size. The total is 352 + 4 * 140 + 4 * 12 = 960 triangles.
  Mesh head = UvSphere(16, 12), limb = UvSphere(10, 8), box = Box();
  Append(mesh, head, {0, 1.75f, 0}, glm::vec3(0.25f));
  Append(mesh, box, {0, 1.15f, 0}, {0.3f, 0.3f, 0.18f});
  for (float side : {-1.0f, 1.0f}) {
    Append(mesh, limb, {side * 0.45f, 1.1f, 0}, {0.1f, 0.35f, 0.1f});
    Append(mesh, limb, {side * 0.15f, 0.4f, 0}, {0.12f, 0.4f, 0.12f});
    Append(mesh, box, {side * 0.15f, 0.02f, 0.08f}, {0.08f, 0.02f, 0.14f});
  }
  Append(mesh, box, {0, 2.08f, 0}, {0.12f, 0.04f, 0.12f});
  return mesh;
}

// Triangles are assigned whole by the height of their centroid, never cut, so band borders are
// ragged and a band can stay empty. Only the triangles of submesh 0 are kept.
void TestShapes::SplitIntoBands(Mesh& mesh, int count) {
  if (mesh.submeshes.empty() || count < 2) return;
  Bounds bounds = mesh.bounds();
  std::vector<uint32_t> all = std::move(mesh.submeshes[0]);
  mesh.submeshes.assign(size_t(count), {});
  for (size_t k = 0; k + 2 < all.size(); k += 3) {
    float y = (mesh.positions[all[k]].y + mesh.positions[all[k + 1]].y + mesh.positions[all[k + 2]].y) / 3.0f;
    float f = (y - bounds.min().y) / std::max(bounds.size().y, 1e-20f);
    // With 4 bands, a centroid three quarters of the way up falls in band 3; the min keeps f = 1
    // out of a nonexistent band 4.
    size_t band = std::min(size_t(f * float(count)), size_t(count - 1));
    mesh.submeshes[band].insert(mesh.submeshes[band].end(), {all[k], all[k + 1], all[k + 2]});
  }
}

}  // namespace engine::mesh
