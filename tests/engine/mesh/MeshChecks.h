#pragma once
// Geometry checks shared by the mesh tests. Vertices are welded by exact position, because real
// meshes split vertices at UV seams and hard edges while the surface stays closed.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::mesh::testing {

struct Welded {
  std::vector<uint32_t> id;  // per vertex
};

inline Welded Weld(const Mesh& mesh) {
  std::map<std::tuple<float, float, float>, uint32_t> ids;
  Welded welded;
  for (const glm::vec3& p : mesh.positions) {
    auto [it, inserted] = ids.try_emplace({p.x, p.y, p.z}, uint32_t(ids.size()));
    welded.id.push_back(it->second);
  }
  return welded;
}

// Directed edges (welded) of the chosen submeshes with how often each is used.
inline std::map<std::pair<uint32_t, uint32_t>, int> DirectedEdges(const Mesh& mesh, const Welded& w,
                                                                   const std::set<size_t>& submeshes) {
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t s : submeshes) {
    const auto& indices = mesh.submeshes[s];
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
      uint32_t v[3] = {w.id[indices[k]], w.id[indices[k + 1]], w.id[indices[k + 2]]};
      if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
      for (int e = 0; e < 3; ++e) ++edges[{v[e], v[(e + 1) % 3]}];
    }
  }
  return edges;
}

inline std::set<size_t> AllSubmeshes(const Mesh& mesh) {
  std::set<size_t> all;
  for (size_t s = 0; s < mesh.submeshes.size(); ++s) all.insert(s);
  return all;
}

// Empty when every edge is used once in each direction (closed and consistently wound); otherwise
// a description of the first offending edge.
inline std::string ClosureProblem(const Mesh& mesh) {
  Welded w = Weld(mesh);
  auto edges = DirectedEdges(mesh, w, AllSubmeshes(mesh));
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    int reverse = back == edges.end() ? 0 : back->second;
    if (count != 1 || reverse != 1) {
      const glm::vec3& a = mesh.positions[size_t(std::find(w.id.begin(), w.id.end(), edge.first) - w.id.begin())];
      const glm::vec3& b = mesh.positions[size_t(std::find(w.id.begin(), w.id.end(), edge.second) - w.id.begin())];
      return "edge (" + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z) + ")-(" +
             std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.z) + ") used " +
             std::to_string(count) + " time(s) forward and " + std::to_string(reverse) + " backward";
    }
  }
  return {};
}

inline double SignedVolume(const Mesh& mesh) {
  double volume = 0.0;
  for (const auto& indices : mesh.submeshes) {
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
      glm::dvec3 a(mesh.positions[indices[k]]), b(mesh.positions[indices[k + 1]]), c(mesh.positions[indices[k + 2]]);
      volume += glm::dot(a, glm::cross(b, c));
    }
  }
  return volume / 6.0;
}

inline double Area(const Mesh& mesh, size_t submesh) {
  double area = 0.0;
  const auto& indices = mesh.submeshes[submesh];
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    glm::dvec3 a(mesh.positions[indices[k]]), b(mesh.positions[indices[k + 1]]), c(mesh.positions[indices[k + 2]]);
    area += 0.5 * glm::length(glm::cross(b - a, c - a));
  }
  return area;
}

}  // namespace engine::mesh::testing
