/*
 * Converts JSON nodes into C++ values, with a Read overload for each supported type. A node of the
 * wrong kind is reported through Error with its path, and the target keeps the value it had, so
 * defaults survive bad content. Whole numbers share ReadInteger, and vectors and rotations share
 * ReadFloats. ReportUnknownKeys compares an object's keys with known_, so it must run after the
 * expected names are in there.
 */
#include "engine/content/JsonReader.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"

namespace engine::content {

std::string JsonReader::TypeName(const Json& node) {
  switch (node.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    // Signed and unsigned are a storage detail of the JSON library, so authors see one name for
    // both.
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

void JsonReader::ReportUnknownKeys() {
  if (!node_.is_object()) return;
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    // Keys starting with "//" are authors' comments.
    if (it.key().rfind("//", 0) == 0) continue;
    // Catches misspelled field names, which would otherwise leave a default in place unnoticed.
    if (!known_.count(it.key())) Error(path_ + "/" + it.key(), "unknown field");
  }
}

void JsonReader::Read(const Json& node, const std::string& path, bool& value) {
  if (!node.is_boolean()) return Error(path, "expected a boolean, got " + TypeName(node));
  value = node.get<bool>();
}

// Returns false, leaving value alone, for a node that is not an integer or does not fit the
// target. 3.0 is refused too, as it is stored as a floating-point number.
template <class I>
static bool ReadInteger(const Json& node, I& value) {
  if (node.is_number_integer() || node.is_number_unsigned()) {
    if (node.is_number_unsigned()) {
      uint64_t raw = node.get<uint64_t>();
      // Compared at 64 bits before narrowing: 3000000000 exceeds the int32_t maximum of 2147483647
      // and is refused instead of wrapping.
      if (raw > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
      value = static_cast<I>(raw);
      return true;
    }
    int64_t raw = node.get<int64_t>();
    // The raw > 0 test keeps negatives out of the unsigned comparison, where -5 would turn into a
    // huge number and be refused. For unsigned targets the minimum is 0, so -5 fails the first
    // test.
    if (raw < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        (raw > 0 && static_cast<uint64_t>(raw) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
      return false;
    value = static_cast<I>(raw);
    return true;
  }
  return false;
}

void JsonReader::Read(const Json& node, const std::string& path, int32_t& value) {
  if (!ReadInteger(node, value)) Error(path, "expected a 32-bit integer, got " + TypeName(node));
}

void JsonReader::Read(const Json& node, const std::string& path, int64_t& value) {
  if (!ReadInteger(node, value)) Error(path, "expected an integer, got " + TypeName(node));
}

void JsonReader::Read(const Json& node, const std::string& path, uint32_t& value) {
  // Identifiers are often written in hex: "0xCC349BCC".
  if (node.is_string()) {
    const std::string& text = node.get_ref<const std::string&>();
    char* end = nullptr;
    // Base 0 lets the prefix choose: "0x10" is 16, "10" is 10 and "010" is octal 8. The end check
    // below refuses trailing text such as "12abc".
    unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (!text.empty() && end && *end == '\0' && parsed <= std::numeric_limits<uint32_t>::max()) {
      value = static_cast<uint32_t>(parsed);
      return;
    }
  }
  // A string that did not parse also ends up here, and is reported because it is not an integer
  // node.
  if (!ReadInteger(node, value)) Error(path, "expected an unsigned 32-bit integer, got " + TypeName(node));
}

void JsonReader::Read(const Json& node, const std::string& path, float& value) {
  if (!node.is_number()) return Error(path, "expected a number, got " + TypeName(node));
  double raw = node.get<double>();
  if (!std::isfinite(raw)) return Error(path, "expected a finite number");
  value = static_cast<float>(raw);
}

void JsonReader::Read(const Json& node, const std::string& path, double& value) {
  if (!node.is_number()) return Error(path, "expected a number, got " + TypeName(node));
  value = node.get<double>();
}

void JsonReader::Read(const Json& node, const std::string& path, std::string& value) {
  if (!node.is_string()) return Error(path, "expected a string, got " + TypeName(node));
  value = node.get<std::string>();
}

bool JsonReader::ReadFloats(const Json& node, const std::string& path, float* out, size_t count) {
  if (!node.is_array() || node.size() != count) {
    Error(path, "expected an array of " + std::to_string(count) + " numbers, got " + TypeName(node));
    return false;
  }
  // Values are gathered here first, so [1, 2, "x"] reports element 2 and leaves the target
  // untouched. The buffer limits count to 4.
  float read[4] = {};
  for (size_t i = 0; i < count; ++i) {
    if (!node[i].is_number()) {
      Error(path + "/" + std::to_string(i), "expected a number, got " + TypeName(node[i]));
      return false;
    }
    read[i] = node[i].get<float>();
  }
  for (size_t i = 0; i < count; ++i) out[i] = read[i];
  return true;
}

// Passing the address of x relies on the vector's components lying next to each other in memory.
void JsonReader::Read(const Json& node, const std::string& path, glm::vec2& value) { ReadFloats(node, path, &value.x, 2); }
void JsonReader::Read(const Json& node, const std::string& path, glm::vec3& value) { ReadFloats(node, path, &value.x, 3); }

void JsonReader::Read(const Json& node, const std::string& path, glm::vec4& value) {
  if (node.is_string()) {
    const std::string& text = node.get_ref<const std::string&>();
    bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
               text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) return Error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
    // The check above leaves 6 or 8 hex digits, so the conversion cannot throw and fits 32 bits.
    unsigned long bits = std::stoul(text.substr(1), nullptr, 16);
    // Adds full alpha so both forms share the shifts below: "#FF8000" becomes FF8000FF, which
    // gives 1, about 0.502, 0 and 1.
    if (text.size() == 7) bits = (bits << 8) | 0xFFu;
    value = {((bits >> 24) & 0xFF) / 255.0f, ((bits >> 16) & 0xFF) / 255.0f, ((bits >> 8) & 0xFF) / 255.0f,
             (bits & 0xFF) / 255.0f};
    return;
  }
  ReadFloats(node, path, &value.x, 4);
}

void JsonReader::Read(const Json& node, const std::string& path, glm::quat& value) {
  glm::vec3 euler{0.0f};
  // Authors write three Euler angles; the rotation is replaced only if they were read
  // successfully.
  if (ReadFloats(node, path, &euler.x, 3)) value = scene::EulerToQuat(euler);
}

}  // namespace engine::content
