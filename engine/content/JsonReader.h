#pragma once
// Reads configuration records and component fields from JSON. A record describes its fields once:
//
//   struct VignetteConfig {
//     glm::vec4 color{1, 0, 0, 1};
//     float duration = 0.8f;
//     template <class V> void Reflect(V& v) { v("color", color); v("duration", duration); }
//   };
//
// Keys that are present overwrite the default; missing keys keep it; a key of the wrong type, or a
// key the record does not know, is reported with the file and the JSON path and leaves the default.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"

namespace engine::content {

using Json = nlohmann::json;

// Enumerations read by name (or by integer value) declare their names once:
//   template <> struct EnumNames<HapticType> { static constexpr std::array names{...}; };
// with `names` an array of std::pair<const char*, HapticType>.
template <class E>
struct EnumNames;

class JsonReader;

template <class T>
concept Reflectable = requires(T& t, JsonReader& reader) { t.Reflect(reader); };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

class JsonReader {
 public:
  JsonReader(const Json& node, std::string file, std::string path, ContentErrors& errors)
      : node_(node), file_(std::move(file)), path_(std::move(path)), errors_(errors) {}

  // Called by Reflect for each field.
  template <class T>
  void operator()(const char* key, T& field) {
    known_.insert(key);
    if (!node_.is_object()) return;
    auto it = node_.find(key);
    if (it == node_.end()) return;
    Read(*it, path_ + "/" + key, field);
  }

  // Reads a whole record from `node`, then reports keys it did not know.
  template <class T>
  static void ReadRecord(const Json& node, const std::string& file, const std::string& path, T& record,
                         ContentErrors& errors) {
    if (!node.is_object()) {
      errors.push_back({file, path, "expected an object, got " + TypeName(node)});
      return;
    }
    JsonReader reader(node, file, path, errors);
    record.Reflect(reader);
    reader.ReportUnknownKeys();
  }

  // Keys that a record reads itself, outside Reflect (a template's "type").
  void Ignore(const char* key) { known_.insert(key); }
  void ReportUnknownKeys();
  void Error(const std::string& path, const std::string& message) { errors_.push_back({file_, path, message}); }

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  ContentErrors& errors() { return errors_; }
  static std::string TypeName(const Json& node);

  // One value at `path`; overloads per field type.
  void Read(const Json& node, const std::string& path, bool& value);
  void Read(const Json& node, const std::string& path, int32_t& value);
  void Read(const Json& node, const std::string& path, int64_t& value);
  void Read(const Json& node, const std::string& path, uint32_t& value);
  void Read(const Json& node, const std::string& path, float& value);
  void Read(const Json& node, const std::string& path, double& value);
  void Read(const Json& node, const std::string& path, std::string& value);
  void Read(const Json& node, const std::string& path, glm::vec2& value);
  void Read(const Json& node, const std::string& path, glm::vec3& value);
  // Colours: [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA".
  void Read(const Json& node, const std::string& path, glm::vec4& value);
  // Rotations as Euler angles in degrees [x, y, z].
  void Read(const Json& node, const std::string& path, glm::quat& value);
  void Read(const Json& node, const std::string& /*path*/, Json& value) { value = node; }

  template <NamedEnum E>
  void Read(const Json& node, const std::string& path, E& value) {
    if (node.is_string()) {
      for (const auto& [name, enumValue] : EnumNames<E>::names) {
        if (node.get<std::string>() == name) {
          value = enumValue;
          return;
        }
      }
      std::string allowed;
      for (const auto& [name, enumValue] : EnumNames<E>::names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
      Error(path, "unknown value \"" + node.get<std::string>() + "\" (expected one of " + allowed + ")");
    } else if (node.is_number_integer()) {
      int raw = node.get<int>();
      for (const auto& [name, enumValue] : EnumNames<E>::names) {
        if (static_cast<int>(enumValue) == raw) {
          value = enumValue;
          return;
        }
      }
      Error(path, "value " + std::to_string(raw) + " is out of range");
    } else {
      Error(path, "expected a name, got " + TypeName(node));
    }
  }

  template <Reflectable T>
  void Read(const Json& node, const std::string& path, T& value) {
    ReadRecord(node, file_, path, value, errors_);
  }

  template <class T>
  void Read(const Json& node, const std::string& path, std::vector<T>& values) {
    if (!node.is_array()) {
      Error(path, "expected an array, got " + TypeName(node));
      return;
    }
    std::vector<T> read(node.size());
    size_t before = errors_.size();
    for (size_t i = 0; i < node.size(); ++i) Read(node[i], path + "/" + std::to_string(i), read[i]);
    if (errors_.size() == before) values = std::move(read);
  }

  template <class T>
  void Read(const Json& node, const std::string& path, std::map<std::string, T>& values) {
    if (!node.is_object()) {
      Error(path, "expected an object, got " + TypeName(node));
      return;
    }
    for (auto it = node.begin(); it != node.end(); ++it) Read(it.value(), path + "/" + it.key(), values[it.key()]);
  }

 private:
  bool ReadFloats(const Json& node, const std::string& path, float* out, size_t count);

  const Json& node_;
  std::string file_;
  std::string path_;
  ContentErrors& errors_;
  std::set<std::string> known_;
};

}  // namespace engine::content
