/*
 * Keeps typed values in a map of variants and moves them to and from JSON text. The constructor
 * reads the file through Parse, the getters and setters touch only the map, and Save hands the
 * whole map to WriteFileAtomically. The type is stored beside each value, so an int and a float
 * with the same number stay distinct across a restart. Changes that are not followed by Save are
 * lost with the object.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SafeFile.h"

namespace engine::platform {

using Json = nlohmann::json;

namespace {
std::unique_ptr<Preferences>& SharedSlot() {
  static std::unique_ptr<Preferences> shared;
  return shared;
}
}  // namespace

Preferences& Preferences::Shared() {
  auto& slot = SharedSlot();
  // The path is fixed when the store is made, so a later change of the data folder takes effect
  // only after ResetShared. That call destroys the object, so references from an earlier Shared()
  // must not be used after it.
  if (!slot) slot = std::make_unique<Preferences>(Application::persistentDataPath() / "prefs.json");
  return *slot;
}

void Preferences::ResetShared() { SharedSlot().reset(); }

// Stored as {"version": 1, "values": {"key": {"int": 3}, "other": {"string": "x"}}}.
bool Preferences::Parse(const std::string& text, std::map<std::string, Value>& out) {
  // The false argument turns parse exceptions off; malformed text comes back as a discarded value
  // instead.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  auto values = json.find("values");
  if (values == json.end() || !values->is_object()) return false;
  std::map<std::string, Value> parsed;
  for (auto it = values->begin(); it != values->end(); ++it) {
    const Json& entry = it.value();
    // Each entry holds exactly one type name and its value, so {"int": 3, "float": 3.0} is
    // rejected, and one bad entry rejects the whole text.
    if (!entry.is_object() || entry.size() != 1) return false;
    auto typed = entry.begin();
    if (typed.key() == "int" && typed->is_number_integer()) {
      int64_t v = typed->get<int64_t>();
      // The value is read wide and checked before narrowing, so 3000000000 is refused instead of
      // wrapping to a negative int.
      if (v < INT32_MIN || v > INT32_MAX) return false;
      parsed[it.key()] = static_cast<int>(v);
    } else if (typed.key() == "float" && typed->is_number()) {
      float v = typed->get<float>();
      if (!std::isfinite(v)) return false;
      parsed[it.key()] = v;
    } else if (typed.key() == "string" && typed->is_string()) {
      parsed[it.key()] = typed->get<std::string>();
    } else {
      return false;
    }
  }
  // The output is assigned only after the last entry has passed, so a failed parse leaves the
  // caller's map untouched.
  out = std::move(parsed);
  return true;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  // A missing file is the normal first run: the store starts empty with nothing logged.
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in.bad() && Parse(text.str(), values_)) return;
  // Moving the file away matters because the next Save replaces file_, which would destroy the
  // contents that could not be parsed.
  std::filesystem::path aside = file_;
  aside += ".corrupt";
  std::filesystem::rename(file_, aside, ec);
  core::Log::Error("Preferences: load: " + file_.string() + " is not a valid preferences file; kept as " +
                   aside.string() + " and starting empty");
  values_.clear();
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void Preferences::DeleteKey(const std::string& key) { values_.erase(key); }
void Preferences::DeleteAll() { values_.clear(); }

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  // There is no conversion between types: after SetInt("volume", 3), GetFloat("volume") gives its
  // default, not 3.0.
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                 : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) { values_[key] = value; }
// JSON has no NaN or infinity; the library would write null, and Parse would then reject the
// entire file on the next start. Zero is stored instead.
void Preferences::SetFloat(const std::string& key, float value) { values_[key] = std::isfinite(value) ? value : 0.0f; }
void Preferences::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

bool Preferences::Save() {
  Json values = Json::object();
  for (const auto& [key, value] : values_) {
    // The double braces make a one-member object, {"int": 3}, the shape that Parse expects.
    if (std::holds_alternative<int>(value)) values[key] = {{"int", std::get<int>(value)}};
    else if (std::holds_alternative<float>(value)) values[key] = {{"float", std::get<float>(value)}};
    else values[key] = {{"string", std::get<std::string>(value)}};
  }
  Json root = {{"version", 1}, {"values", values}};
  std::string error;
  if (!WriteFileAtomically(file_, root.dump(1), error)) {
    core::Log::Error("Preferences: save: " + error);
    return false;
  }
  return true;
}

}  // namespace engine::platform
