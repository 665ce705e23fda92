/*
 * Parses glTF through tinygltf and flattens its node tree into one mesh. The public entry points
 * only choose a tinygltf reader; LoadWith runs it, then Convert walks the nodes depth-first,
 * carrying each world matrix down to AddPrimitive, which appends vertices and one submesh per
 * primitive it accepts. ReadFloats and ReadIndices check accessor, view and buffer bounds before
 * copying bytes. Failures travel up as false with a bare reason in `error`, and LoadWith puts the
 * file's label in front of it. A failed load can stop halfway through the mesh, so Convert empties
 * the result before it returns false.
 */
#include "engine/mesh/GltfLoader.h"

#include <cstring>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

// The implementation is compiled here, geometry only: no image codecs, so no stb symbols clash with
// the rest of the engine.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace engine::mesh {
namespace {

// Returning true tells tinygltf the image was handled, so a textured model still loads although no
// codec is compiled in.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

// Reads `count` elements of `components` floats from an accessor; integer data must be normalized.
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, int components, std::vector<float>& out, std::string& error) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
    error = "accessor " + std::to_string(accessorIndex) + " does not exist";
    return false;
  }
  const tinygltf::Accessor& acc = model.accessors[static_cast<size_t>(accessorIndex)];
  int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
  // One component fewer than asked is accepted, so an RGB colour can be read as RGBA. An accessor
  // without a buffer view is refused, since there are no bytes to read.
  if (have < components - 1 || have > 4 || acc.bufferView < 0 ||
      acc.bufferView >= static_cast<int>(model.bufferViews.size())) {
    error = "accessor " + std::to_string(accessorIndex) + " has an unexpected layout";
    return false;
  }
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
    error = "buffer view " + std::to_string(acc.bufferView) + " names no buffer";
    return false;
  }
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
  if (componentSize <= 0) {
    error = "accessor " + std::to_string(accessorIndex) + " has an unknown component type";
    return false;
  }
  size_t elementSize = static_cast<size_t>(componentSize * have);
  // A byteStride of 0 means tightly packed elements: 12 bytes apart for three floats.
  size_t stride = view.byteStride ? view.byteStride : elementSize;
  size_t start = view.byteOffset + acc.byteOffset;
  // The last element needs only its own size, not a whole stride: ten 12-byte positions at stride
  // 32 need 32 * 9 + 12 = 300 bytes past the start. The count test comes first because count - 1
  // would wrap around at zero.
  if (acc.count > 0 && start + stride * (acc.count - 1) + elementSize > data.size()) {
    error = "accessor " + std::to_string(accessorIndex) + " reads past the end of its buffer";
    return false;
  }
  // The prefill supplies whatever component the file lacks: 1 for four-component reads, so an RGB
  // colour gets alpha 1, and 0 otherwise.
  out.assign(acc.count * static_cast<size_t>(components), components == 4 ? 1.0f : 0.0f);
  for (size_t i = 0; i < acc.count; ++i) {
    const unsigned char* element = data.data() + start + stride * i;
    // Extra source components are ignored; the stride still steps over them.
    for (int c = 0; c < std::min(have, components); ++c) {
      const unsigned char* p = element + c * componentSize;
      float value = 0.0f;
      switch (acc.componentType) {
        // memcpy, because the offsets come from the file and may not be aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, p, 4); break;
        // Integers are scaled to 0..1, so a byte of 51 becomes 0.2.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = static_cast<float>(*p) / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t v;
          std::memcpy(&v, p, 2);
          value = static_cast<float>(v) / 65535.0f;
          break;
        }
        default:
          error = "accessor " + std::to_string(accessorIndex) + " has a component type the loader does not read";
          return false;
      }
      out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = value;
    }
  }
  return true;
}

// Widens one-, two- or four-byte indices to 32 bits. The accessor index must already be in range:
// AddPrimitive tests it before calling. The values themselves are checked there too, against the
// vertex count.
bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<uint32_t>& out, std::string& error) {
  const tinygltf::Accessor& acc = model.accessors[static_cast<size_t>(accessorIndex)];
  if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) {
    error = "index accessor " + std::to_string(accessorIndex) + " has no buffer view";
    return false;
  }
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
    error = "index buffer view names no buffer";
    return false;
  }
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
  size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
  size_t start = view.byteOffset + acc.byteOffset;
  // An unknown component type gives a size that is not positive; testing it first keeps the stride
  // derived from it out of the sum.
  if (size <= 0 || (acc.count > 0 && start + stride * (acc.count - 1) + static_cast<size_t>(size) > data.size())) {
    error = "index accessor " + std::to_string(accessorIndex) + " reads past the end of its buffer";
    return false;
  }
  out.resize(acc.count);
  for (size_t i = 0; i < acc.count; ++i) {
    const unsigned char* p = data.data() + start + stride * i;
    uint32_t value = 0;
    if (size == 1) {
      value = *p;
    } else if (size == 2) {
      uint16_t v;
      std::memcpy(&v, p, 2);
      value = v;
    } else {
      std::memcpy(&value, p, 4);
    }
    out[i] = value;
  }
  return true;
}

// Local transform of a node. A full matrix wins over separate translation, rotation and scale, and
// parts that are absent count as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    // Both glTF and glm store matrices column by column, so the 16 values copy straight across.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    return m;
  }
  // Built as T * R * S, so a point is scaled first and moved last: x = 1 with scale 2 and
  // translation 5 lands at 7. Reordering these steps would scale the translation as well.
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3) {
    m = glm::translate(m, glm::vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                                    static_cast<float>(node.translation[2])));
  }
  if (node.rotation.size() == 4) {
    // glTF stores quaternions as x, y, z, w, while this glm constructor takes w first.
    glm::quat q(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
    m *= glm::mat4_cast(q);
  }
  if (node.scale.size() == 3) {
    m = glm::scale(m, glm::vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                static_cast<float>(node.scale[2])));
  }
  return m;
}

bool AddPrimitive(const tinygltf::Model& source, const tinygltf::Primitive& prim, const glm::mat4& world, GltfModel& out,
                  std::string& error) {
  // A mode of -1 means the file gave none, which glTF defines as triangles. Strips and fans are
  // passed over as well, and returning true lets the other primitives load.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines are not drawn
  auto position = prim.attributes.find("POSITION");
  if (position == prim.attributes.end()) return true;
  std::vector<float> p, n, uv, col;
  if (!ReadFloats(source, position->second, 3, p, error)) return false;
  size_t count = p.size() / 3;
  // Reads an optional attribute. If it is absent, `values` stays empty and the call succeeds; the
  // vertex loop tests for that. If present, its count must match, because that loop indexes all
  // attributes by the same i.
  auto read = [&](const char* name, int comps, std::vector<float>& values) {
    auto it = prim.attributes.find(name);
    if (it == prim.attributes.end()) return true;
    if (!ReadFloats(source, it->second, comps, values, error)) return false;
    if (values.size() / static_cast<size_t>(comps) != count) {
      error = std::string("attribute ") + name + " has a different count than POSITION";
      return false;
    }
    return true;
  };
  if (!read("NORMAL", 3, n) || !read("TEXCOORD_0", 2, uv) || !read("COLOR_0", 4, col)) return false;
  std::vector<uint32_t> indices;
  if (prim.indices >= 0) {
    if (prim.indices >= static_cast<int>(source.accessors.size())) {
      error = "primitive names index accessor " + std::to_string(prim.indices) + " that does not exist";
      return false;
    }
    if (!ReadIndices(source, prim.indices, indices, error)) return false;
  } else {
    // Without indices the vertices are taken in order, three to a triangle.
    indices.resize(count);
    for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
  }

  Mesh& mesh = *out.mesh;
  const glm::mat3 mirror(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 must
  // scale a normal's x by 0.5. The mirror needs no such treatment, being its own inverse
  // transpose.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
  // Mirroring x turns the winding; a node that already mirrors turns it back.
  bool swap = glm::determinant(glm::mat3(world)) > 0.0f;
  // Taken before the vertices are appended, as it shifts this primitive's indices to their place
  // in the shared arrays.
  uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  bool hadColors = !mesh.colors.empty();
  if (!col.empty() && !hadColors) mesh.colors.assign(mesh.positions.size(), glm::vec4(1.0f));
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 pos(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
    mesh.positions.push_back(mirror * glm::vec3(world * glm::vec4(pos, 1.0f)));
    glm::vec3 normal = n.empty() ? glm::vec3(0, 1, 0) : glm::vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
    normal = mirror * (normalMatrix * normal);
    // A zero-length normal cannot be normalized, so it becomes straight up.
    mesh.normals.push_back(glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0, 1, 0));
    mesh.uvs.push_back(uv.empty() ? glm::vec2(0.0f) : glm::vec2(uv[i * 2], uv[i * 2 + 1]));
    if (!mesh.colors.empty()) {
      mesh.colors.push_back(col.empty() ? glm::vec4(1.0f) : glm::vec4(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]));
    }
  }
  std::vector<uint32_t> tris;
  // One or two leftover indices are dropped: seven indices give two triangles.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // Checked before `base` is added; afterwards a bad index could land on another primitive's
    // vertices unnoticed.
    if (a >= count || b >= count || c >= count) {
      error = "an index is out of range of the primitive's vertices";
      return false;
    }
    // With base 100, triangle (0, 1, 2) is stored as (100, 102, 101) when swapped.
    if (swap) std::swap(b, c);
    tris.insert(tris.end(), {base + a, base + b, base + c});
  }
  // Pushed even when it holds no triangles, together with one colour and one name below, so the
  // three lists share the same index.
  mesh.submeshes.push_back(std::move(tris));

  glm::vec4 color(1.0f);
  std::string materialName;
  // A missing or out-of-range material is not an error; the submesh stays white and unnamed.
  if (prim.material >= 0 && prim.material < static_cast<int>(source.materials.size())) {
    const tinygltf::Material& m = source.materials[static_cast<size_t>(prim.material)];
    const auto& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) {
      color = glm::vec4(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3]));
    }
    materialName = m.name;
  }
  out.baseColors.push_back(color);
  out.materialNames.push_back(materialName);
  return true;
}

bool Convert(const tinygltf::Model& source, const std::string& name, GltfModel& out, std::string& error) {
  out = GltfModel{};
  out.mesh = std::make_shared<Mesh>();
  out.mesh->name = name;
  // A std::function, because the lambda has to call itself for the children.
  std::function<bool(int, const glm::mat4&, int)> visit = [&](int nodeIndex, const glm::mat4& parent, int depth) {
    // Roots start at depth 0, so a chain of 65 nodes passes. The limit also ends the recursion
    // when a node is its own descendant.
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(source.nodes.size()) || depth > 64) {
      error = "node " + std::to_string(nodeIndex) + " does not exist or the hierarchy loops";
      return false;
    }
    const tinygltf::Node& node = source.nodes[static_cast<size_t>(nodeIndex)];
    glm::mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(source.meshes.size())) {
        error = "node " + std::to_string(nodeIndex) + " names a mesh that does not exist";
        return false;
      }
      // Vertices are baked in world space, so a mesh used by two nodes is appended twice, once per
      // placement.
      for (const tinygltf::Primitive& prim : source.meshes[static_cast<size_t>(node.mesh)].primitives) {
        if (!AddPrimitive(source, prim, world, out, error)) return false;
      }
    }
    for (int child : node.children) {
      if (!visit(child, world, depth + 1)) return false;
    }
    return true;
  };
  std::vector<int> roots;
  if (!source.scenes.empty()) {
    // An unset or invalid default scene falls back to the first one.
    size_t scene = source.defaultScene >= 0 && source.defaultScene < static_cast<int>(source.scenes.size())
                       ? static_cast<size_t>(source.defaultScene)
                       : 0;
    roots = source.scenes[scene].nodes;
  } else {
    for (size_t i = 0; i < source.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
  }
  for (int root : roots) {
    if (!visit(root, glm::mat4(1.0f), 0)) {
      out = GltfModel{};
      return false;
    }
  }
  // Reached when the walk succeeded but each primitive it met was skipped, or it met none.
  if (out.mesh->submeshes.empty()) {
    error = "no triangles in the default scene";
    out = GltfModel{};
    return false;
  }
  ++out.mesh->version;
  return true;
}

// Shared path for file and memory sources: `call` does the parsing, while `label` goes into error
// messages and `name` into the mesh. Warnings are collected but not reported.
template <class LoadCall>
bool LoadWith(const std::string& label, const std::string& name, GltfModel& model, std::string& error, LoadCall&& call) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&IgnoreImage, nullptr);
  tinygltf::Model source;
  std::string err, warn;
  bool ok = false;
  // Exceptions thrown while parsing become an ordinary failure, so callers only need to test the
  // result.
  try {
    ok = call(loader, source, err, warn);
  } catch (const std::exception& e) {
    err = e.what();
    ok = false;
  }
  if (!ok) {
    error = label + ": " + (err.empty() ? "cannot be read" : err);
    model = GltfModel{};
    return false;
  }
  if (!Convert(source, name, model, error)) {
    // Convert leaves only the reason, so the result reads like "a.glb: no triangles in the default
    // scene".
    error = label + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

bool GltfLoader::Load(const std::string& path, GltfModel& model, std::string& error) {
  // Only a path ending in exactly ".glb" goes to the binary reader; others are parsed as JSON
  // text.
  bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
  // The mesh is named after the file, extension included: "props/crate.glb" gives "crate.glb".
  // Both slash kinds count, and a path without one is used whole.
  std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  return LoadWith(path, name, model, error, [&](tinygltf::TinyGLTF& loader, tinygltf::Model& source, std::string& err, std::string& warn) {
    return binary ? loader.LoadBinaryFromFile(&source, &err, &warn, path) : loader.LoadASCIIFromFile(&source, &err, &warn, path);
  });
}

bool GltfLoader::LoadFromText(const std::string& text, const std::string& baseDir, GltfModel& model, std::string& error) {
  return LoadWith("(glTF text)", "gltf", model, error, [&](tinygltf::TinyGLTF& loader, tinygltf::Model& source, std::string& err, std::string& warn) {
    return loader.LoadASCIIFromString(&source, &err, &warn, text.c_str(), static_cast<unsigned int>(text.size()), baseDir);
  });
}

// Runs the full load, then lets the base colours and material names go with the local model.
MeshPtr GltfLoader::LoadMesh(const std::string& path, std::string& error) {
  GltfModel model;
  if (!Load(path, model, error)) return nullptr;
  return model.mesh;
}

}  // namespace engine::mesh
