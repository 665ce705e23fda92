/*
 * Turns an authored shape record into a mesh by limiting its counts and calling the matching
 * generator in ProceduralMeshes, with optional faceting as the last step.
 */
#include "engine/mesh/ProceduralShape.h"

#include <algorithm>

#include "engine/mesh/ProceduralMeshes.h"

namespace engine::mesh {

MeshPtr ProceduralShape::Build() const {
  // Segment counts are capped so a typo in content cannot ask for a million triangles.
  int seg = std::clamp(segments, 3, 128);
  int rng = std::clamp(rings, 2, 128);
  MeshPtr mesh;
  switch (primitive) {
    case PrimitiveType::None:
      return nullptr;
    case PrimitiveType::Box:
      mesh = ProceduralMeshes::Box(size);
      break;
    case PrimitiveType::Sphere:
      mesh = ProceduralMeshes::Sphere(radius, seg, rng);
      break;
    case PrimitiveType::Cylinder:
      mesh = ProceduralMeshes::Cylinder(radius, height, seg);
      break;
    case PrimitiveType::Capsule:
      mesh = ProceduralMeshes::Capsule(radius, height, seg, rng);
      break;
    case PrimitiveType::Cone:
      mesh = ProceduralMeshes::Cone(radius, height, seg);
      break;
    case PrimitiveType::Plane:
      // A plane has no thickness, so size.y is ignored here.
      mesh = ProceduralMeshes::Plane(size.x, size.z, std::clamp(subdivisions, 1, 256));
      break;
  }
  // Faceting works on finished triangles, so it has to follow the switch. The null test covers a
  // primitive value that matches no case.
  if (mesh && flat) mesh = ProceduralMeshes::FlatShaded(*mesh);
  return mesh;
}

}  // namespace engine::mesh
