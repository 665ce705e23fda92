/*
 * Builds basic solids and a flat grid as indexed triangle meshes, and derives new meshes from
 * existing ones by merging or unsharing vertices. Each shape fills a Builder, which appends to one
 * mesh with one submesh; round shapes hand a bottom-to-top profile to Revolve and close flat ends
 * with Cap. Shapes are centred on the origin, with y as the axis of the round ones. Triangles wind
 * clockwise seen from outside, and FlatShaded relies on that order to get outward normals. No
 * state outlives a call, and each call returns a newly made mesh.
 */
#include "engine/mesh/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

namespace engine::mesh {
namespace {

constexpr float kTau = glm::two_pi<float>();

// Appends vertices and triangles to one submesh, keeping the arrays parallel.
struct Builder {
  MeshPtr mesh = std::make_shared<Mesh>();
  // The submesh is created here because Triangle writes to submeshes[0] without checking that it
  // exists.
  explicit Builder(std::string name) {
    mesh->name = std::move(name);
    mesh->submeshes.emplace_back();
  }
  // Returns the index to use in Triangle and Quad. The normal is stored as given, so callers pass
  // unit length; the UV is clamped, which absorbs rounding just outside 0..1.
  uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    mesh->positions.push_back(p);
    mesh->normals.push_back(n);
    mesh->uvs.push_back(glm::clamp(uv, glm::vec2(0.0f), glm::vec2(1.0f)));
    return static_cast<uint32_t>(mesh->positions.size() - 1);
  }
  // a, b, c given in the outward (clockwise from outside) order.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    auto& indices = mesh->submeshes[0];
    indices.insert(indices.end(), {a, b, c});
  }
  // A quad a-b-c-d going clockwise seen from outside.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Splits along the a-c diagonal; both triangles keep the corner order, so they wind the same
    // way.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// Rings of a surface of revolution around y, from bottom to top; each ring is (radius, y, normal in
// the r-y plane, v). Segments share no vertices across the seam so the u coordinate stays in [0, 1].
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;  // (outward radial, up)
  float v;
};

// Lays out one row of vertices per profile point, then joins neighbouring rows. With 8 segments
// and 5 profile points whose ends are poles (a sphere of 4 rings) that gives 9 * 5 = 45 vertices
// and 8 + 16 + 16 + 8 = 48 triangles. It divides by segments, so callers clamp the count first.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = static_cast<uint32_t>(b.mesh->positions.size());
  int columns = segments + 1;
  for (const ProfilePoint& p : profile) {
    // Runs to segments inclusive: the last column lies on column 0 again, up to float rounding,
    // but carries u = 1 instead of 0.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float angle = u * kTau;
      float cx = std::cos(angle), cz = std::sin(angle);
      glm::vec3 normal = glm::normalize(glm::vec3(cx * p.normal.x, p.normal.y, cz * p.normal.x));
      b.Vertex({cx * p.radius, p.y, cz * p.radius}, normal, {u, p.v});
    }
  }
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t lo = base + static_cast<uint32_t>(r * columns + s);
      uint32_t hi = lo + static_cast<uint32_t>(columns);
      // Angle grows from +x towards +z, which is counter-clockwise seen from above (+y) in a
      // left-handed world; outward winding goes lo, hi, hi+1, lo+1.
      bool bottomPole = profile[r].radius <= 0.0f;
      bool topPole = profile[r + 1].radius <= 0.0f;
      // At a pole a whole row sits on one point, so one half of each quad would have no area; only
      // the other half is emitted.
      if (bottomPole) {
        b.Triangle(lo, hi, hi + 1);
      } else if (topPole) {
        b.Triangle(lo, hi, lo + 1);
      } else {
        b.Quad(lo, hi, hi + 1, lo + 1);
      }
    }
  }
}

// A flat disc cap at height y facing up (+1) or down (-1).
void Cap(Builder& b, float radius, float y, float facing, int segments) {
  glm::vec3 normal(0.0f, facing, 0.0f);
  uint32_t centre = b.Vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(b.mesh->positions.size());
  for (int s = 0; s <= segments; ++s) {
    float angle = static_cast<float>(s) / static_cast<float>(segments) * kTau;
    float cx = std::cos(angle), cz = std::sin(angle);
    b.Vertex({cx * radius, y, cz * radius}, normal, {0.5f + 0.5f * cx, 0.5f + 0.5f * cz});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = first + static_cast<uint32_t>(s), c = a + 1;
    // Angles run counter-clockwise seen from above, so the upper disc has to take the rim
    // backwards to be clockwise from its outside.
    if (facing > 0.0f) {
      b.Triangle(centre, c, a);
    } else {
      b.Triangle(centre, a, c);
    }
  }
}

}  // namespace

MeshPtr ProceduralMeshes::Box(const glm::vec3& size) {
  Builder b("Box");
  // The absolute value keeps a negative size from turning the box inside out.
  glm::vec3 h = glm::abs(size) * 0.5f;
  // Each face: normal, and the two in-plane axes (u, v) with cross(v, u) == normal, so the quad
  // corners c - u - v, c - u + v, c + u + v, c + u - v wind clockwise seen from outside.
  struct Face {
    glm::vec3 n, u, v;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    // Multiplying by h picks the half extent of each axis. For size (2, 4, 6) the +x face gets c =
    // (1, 0, 0), u = (0, 0, 3), v = (0, 2, 0), and its first corner is (1, -2, -3).
    glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
    uint32_t a = b.Vertex(c - u - v, f.n, {0, 0});
    uint32_t bb = b.Vertex(c - u + v, f.n, {0, 1});
    uint32_t cc = b.Vertex(c + u + v, f.n, {1, 1});
    uint32_t d = b.Vertex(c + u - v, f.n, {1, 0});
    b.Quad(a, bb, cc, d);
  }
  return b.mesh;
}

MeshPtr ProceduralMeshes::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b("Sphere");
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float polar = glm::pi<float>() * v;  // from the bottom pole up
    float s = std::sin(polar), c = -std::cos(polar);
    // The sine of a float pi is not exactly 0, so the pole radius is written as 0 to make the row
    // collapse to one point. On a sphere the normal is just the direction (s, c).
    profile.push_back({r == 0 || r == rings ? 0.0f : radius * s, radius * c, {s, c}, v});
  }
  Revolve(b, profile, segments);
  return b.mesh;
}

MeshPtr ProceduralMeshes::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b("Cylinder");
  float h = height * 0.5f;
  Revolve(b, {{radius, -h, {1, 0}, 0.0f}, {radius, h, {1, 0}, 1.0f}}, segments);
  Cap(b, radius, h, 1.0f, segments);
  Cap(b, radius, -h, -1.0f, segments);
  return b.mesh;
}

MeshPtr ProceduralMeshes::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b("Capsule");
  // Height includes both round ends: height 3 and radius 0.5 give half = 1 and total = 3. A height
  // below twice the radius leaves half at 0, and the result is a sphere.
  float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight middle
  float total = 2.0f * half + 2.0f * radius;
  std::vector<ProfilePoint> profile;
  auto add = [&](float polar, float centreY, bool pole) {
    float s = std::sin(polar), c = -std::cos(polar);
    // v follows height, not arc length, so the texture is not squeezed on the straight part; in
    // the example above the lower equator at y = -1 gets v = 0.5 / 3.
    float y = centreY + radius * c;
    profile.push_back({pole ? 0.0f : radius * s, y, {s, c}, total > 0.0f ? (y + half + radius) / total : 0.0f});
  };
  int halfRings = std::max(rings / 2, 1);
  for (int r = 0; r <= halfRings; ++r) {
    add(glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(halfRings), -half, r == 0);
  }
  // Without a straight middle the two equators coincide; keep one.
  for (int r = half > 0.0f ? 0 : 1; r <= halfRings; ++r) {
    float polar = glm::half_pi<float>() * (1.0f + static_cast<float>(r) / static_cast<float>(halfRings));
    add(polar, half, r == halfRings);
  }
  Revolve(b, profile, segments);
  return b.mesh;
}

MeshPtr ProceduralMeshes::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b("Cone");
  float h = height * 0.5f;
  // Perpendicular to the side line (-radius, height): radius 3 and height 4 give (0.8, 0.6). The
  // apex row repeats it per column, so each apex vertex has the normal of its own direction.
  glm::vec2 slope = glm::normalize(glm::vec2(height, radius));  // outward normal of the side
  Revolve(b, {{radius, -h, slope, 0.0f}, {0.0f, h, slope, 1.0f}}, segments);
  Cap(b, radius, -h, -1.0f, segments);
  return b.mesh;
}

MeshPtr ProceduralMeshes::Plane(float width, float depth, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  Builder b("Plane");
  int n = subdivisions;
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(z) / static_cast<float>(n);
      b.Vertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    }
  }
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      // Rows hold n + 1 vertices. With n = 2, the cell x = 1, z = 0 has a = 1 and up = 4, giving
      // the quad 1, 4, 5, 2.
      uint32_t a = static_cast<uint32_t>(z * (n + 1) + x);
      uint32_t up = a + static_cast<uint32_t>(n + 1);
      // Seen from above: +x right, +z up the screen; a, up, up+1, a+1 is clockwise.
      b.Quad(a, up, up + 1, a + 1);
    }
  }
  return b.mesh;
}

// Merges all submeshes of a part into the one the part names; null meshes are skipped.
MeshPtr ProceduralMeshes::Combine(const std::vector<MeshPart>& parts, std::string name) {
  auto out = std::make_shared<Mesh>();
  out->name = std::move(name);
  // Colours are all or nothing: once one part has them, vertices without one get white, so the
  // array stays parallel to positions.
  bool anyColors = std::any_of(parts.begin(), parts.end(), [](const MeshPart& p) { return p.mesh && !p.mesh->colors.empty(); });
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    const Mesh& m = *part.mesh;
    uint32_t base = static_cast<uint32_t>(out->positions.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale; they
    // are renormalised below.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
    for (size_t i = 0; i < m.positions.size(); ++i) {
      out->positions.push_back(glm::vec3(part.transform * glm::vec4(m.positions[i], 1.0f)));
      glm::vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : glm::vec3(0, 1, 0);
      out->normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0));
      out->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f));
      if (anyColors) out->colors.push_back(i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f));
    }
    size_t target = static_cast<size_t>(std::max(part.submesh, 0));
    // Grows only. A first part aimed at submesh 2 leaves 0 and 1 present but empty.
    if (out->submeshes.size() <= target) out->submeshes.resize(target + 1);
    auto& indices = out->submeshes[target];
    for (const auto& sub : m.submeshes) {
      for (size_t t = 0; t + 2 < sub.size(); t += 3) {
        uint32_t a = base + sub[t], b = base + sub[t + 1], c = base + sub[t + 2];
        // A mirroring transform reverses the winding; swapping two corners restores it.
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
      }
    }
  }
  return out;
}

// Gives each triangle three vertices of its own, so the face normal is not shared with neighbours.
// Submesh count and order are kept.
MeshPtr ProceduralMeshes::FlatShaded(const Mesh& source) {
  auto out = std::make_shared<Mesh>();
  out->name = source.name;
  out->submeshes.resize(source.submeshes.size());
  for (size_t s = 0; s < source.submeshes.size(); ++s) {
    const auto& sub = source.submeshes[s];
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      uint32_t idx[3] = {sub[t], sub[t + 1], sub[t + 2]};
      glm::vec3 p[3] = {source.positions[idx[0]], source.positions[idx[1]], source.positions[idx[2]]};
      glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
      // Zero-area triangles have no direction; they are kept and get an up normal instead of NaN.
      n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
      for (int k = 0; k < 3; ++k) {
        out->submeshes[s].push_back(static_cast<uint32_t>(out->positions.size()));
        out->positions.push_back(p[k]);
        out->normals.push_back(n);
        out->uvs.push_back(idx[k] < source.uvs.size() ? source.uvs[idx[k]] : glm::vec2(0.0f));
        if (!source.colors.empty()) out->colors.push_back(source.colors[idx[k]]);
      }
    }
  }
  return out;
}

}  // namespace engine::mesh
