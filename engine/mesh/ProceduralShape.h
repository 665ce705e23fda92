#pragma once
// An authored description of a procedural mesh, as templates write it on a MeshFilter:
//   { "type": "MeshFilter", "primitive": "Box", "size": [1, 2, 1] }
//   { "type": "MeshFilter", "primitive": "Sphere", "radius": 0.5, "segments": 12, "flat": true }
// Fields that a primitive does not use are ignored by it.
#include <utility>

#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"

namespace engine::mesh {

enum class PrimitiveType { None = 0, Box, Sphere, Cylinder, Capsule, Cone, Plane };

struct ProceduralShape {
  PrimitiveType primitive = PrimitiveType::None;
  glm::vec3 size{1.0f};  // Box: edge lengths; Plane: x and z are width and depth
  float radius = 0.5f;   // Sphere, Cylinder, Capsule, Cone
  float height = 2.0f;   // Cylinder, Capsule (whole length), Cone
  int segments = 16;     // around the y axis
  int rings = 10;        // Sphere and Capsule, pole to pole
  int subdivisions = 1;  // Plane, quads per side
  bool flat = false;     // faceted low-poly shading

  // Null for PrimitiveType::None.
  MeshPtr Build() const;

  template <class V>
  void Reflect(V& v) {
    v("primitive", primitive);
    v("size", size);
    v("radius", radius);
    v("height", height);
    v("segments", segments);
    v("rings", rings);
    v("subdivisions", subdivisions);
    v("flat", flat);
  }
};

}  // namespace engine::mesh

namespace engine::content {
template <class E>
struct EnumNames;
template <>
struct EnumNames<mesh::PrimitiveType> {
  using P = mesh::PrimitiveType;
  static constexpr std::pair<const char*, P> names[] = {{"None", P::None},         {"Box", P::Box},
                                                        {"Sphere", P::Sphere},     {"Cylinder", P::Cylinder},
                                                        {"Capsule", P::Capsule},   {"Cone", P::Cone},
                                                        {"Plane", P::Plane}};
};
}  // namespace engine::content
