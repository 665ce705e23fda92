/*
 * Loads small glTF documents from text and checks the mesh, colours and names that come out, then
 * the answers to input that cannot be loaded. The good document is one triangle whose buffer is
 * embedded as base64, so no file is needed. The engine's world is left-handed, so the loader
 * mirrors x, and the test follows that through positions, normals and winding. Failures are
 * reported through a false or null result together with an error text.
 */
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/mesh/GltfLoader.h"

namespace {

using engine::mesh::GltfLoader;
using engine::mesh::GltfModel;

// One triangle (0,0,0) (1,0,0) (0,1,0), counter-clockwise seen from +z in glTF's right-handed frame,
// with normals along +z, placed by a node moved 2 along +x. Positions and normals are 36 bytes each,
// the three uint16 indices 6 bytes (padded to 8).
const char* kTriangle = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
  "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "buffers": [{"byteLength": 80, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 72, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

TEST(RenderGltfLoader, MirrorsIntoTheLeftHandedWorldAndKeepsTheFrontFacingTheNormal) {
  GltfModel model;
  std::string error;
  ASSERT_TRUE(GltfLoader::LoadFromText(kTriangle, "", model, error)) << error;
  ASSERT_EQ(model.mesh->submeshes.size(), 1u);
  ASSERT_EQ(model.mesh->vertexCount(), 3u);
  EXPECT_TRUE(model.mesh->Validate(error)) << error;
  // The node's +x translation lands on -x.
  EXPECT_EQ(model.mesh->positions[0], glm::vec3(-2, 0, 0));
  // The file's x of 1 plus the node's 2 is 3, mirrored to -3.
  EXPECT_EQ(model.mesh->positions[1], glm::vec3(-3, 0, 0));
  const auto& tri = model.mesh->submeshes[0];
  glm::vec3 a = model.mesh->positions[tri[0]], b = model.mesh->positions[tri[1]], c = model.mesh->positions[tri[2]];
  glm::vec3 n = model.mesh->normals[tri[0]];
  EXPECT_NEAR(n.z, 1.0f, 1e-6f);
  // Mirroring one axis reverses the winding. With the file's index order the corners (-2,0,0),
  // (-3,0,0), (-2,1,0) give a cross product of (0,0,-1), against the normal. Two corners have to
  // be swapped for the dot product to be positive.
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "winding turned with the mirror";
  ASSERT_EQ(model.baseColors.size(), 1u);
  EXPECT_EQ(model.baseColors[0], glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(model.materialNames[0], "Red");
}

TEST(RenderGltfLoader, RefusesBrokenInputWithAReason) {
  std::string broken = kTriangle;
  // 28 is the length of the text searched for, which only the index accessor contains. Nine uint16
  // indices need 18 bytes, but the buffer view holds 6.
  broken.replace(broken.find("\"count\": 3, \"type\": \"SCALAR\""), 28, "\"count\": 9, \"type\": \"SCALAR\"");
  struct Case {
    std::string text;
    const char* name;
  } cases[] = {{"not json", "not JSON"}, {broken, "indices past the buffer"}, {R"({"asset": {"version": "2.0"}})", "no triangles"}};
  for (const Case& c : cases) {
    GltfModel model;
    std::string error;
    EXPECT_FALSE(GltfLoader::LoadFromText(c.text, "", model, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A failed load leaves no partly filled mesh in the model.
    EXPECT_EQ(model.mesh, nullptr) << c.name;
  }
  std::string error;
  EXPECT_EQ(GltfLoader::LoadMesh("/nonexistent/model.gltf", error), nullptr);
  // The message has to name the path, so that a missing asset can be found from the log or error
  // text alone.
  EXPECT_NE(error.find("/nonexistent/model.gltf"), std::string::npos) << error;
}

}  // namespace
