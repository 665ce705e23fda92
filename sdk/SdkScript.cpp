/*
 * Turns a JSON script into an SdkScript, or reports why it cannot. LoadFile parses the file and
 * passes the result to LoadJson, which reads the fields, checks their values and then merges in
 * the optional file of remote values. Each stage runs only if the one before added no error, and
 * problems are collected in the caller's list. The caller's script is replaced only at the very
 * end, so a failed load leaves it as it was.
 */
#include "sdk/SdkScript.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace sdk {
namespace {

using engine::content::ContentErrors;
using engine::content::Json;

// `what` only names the file in the message, as in "cannot open the SDK script".
bool ReadJsonFile(const std::string& file, Json& json, ContentErrors& errors, const char* what) {
  std::ifstream in(file);
  if (!in) {
    errors.push_back({file, "", std::string("cannot open the ") + what});
    return false;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, which is then
  // reported as an error entry.
  json = Json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    errors.push_back({file, "", "not valid JSON"});
    return false;
  }
  return true;
}

void CheckSeconds(const std::string& file, const std::string& path, double seconds, ContentErrors& errors) {
  if (seconds < 0.0) errors.push_back({file, path, "a time cannot be negative"});
}

// Negative clickSeconds and revenue pass, since they mean no click and a correction.
void CheckUnit(const std::string& file, const std::string& path, const AdUnitScript& unit, ContentErrors& errors) {
  CheckSeconds(file, path + "/loadSeconds", unit.loadSeconds, errors);
  CheckSeconds(file, path + "/expireSeconds", unit.expireSeconds, errors);
  CheckSeconds(file, path + "/watchSeconds", unit.watchSeconds, errors);
  if (unit.failFirstLoads < 0) errors.push_back({file, path + "/failFirstLoads", "a count cannot be negative"});
  if (unit.failFirstShows < 0) errors.push_back({file, path + "/failFirstShows", "a count cannot be negative"});
}

// What a script asks for that no reader could mean: negative waits and counts.
void CheckScript(const std::string& file, const SdkScript& s, ContentErrors& errors) {
  CheckSeconds(file, "/ads/initializeSeconds", s.ads.initializeSeconds, errors);
  for (const auto& [id, unit] : s.ads.units) CheckUnit(file, "/ads/units/" + id, unit, errors);
  CheckUnit(file, "/ads/otherUnits", s.ads.otherUnits, errors);
  CheckSeconds(file, "/ads/banner/loadSeconds", s.ads.banner.loadSeconds, errors);
  static const std::set<std::string> kFormats{"INTER", "REWARDED", "BANNER"};
  static const std::set<std::string> kCallbacks{"loaded",  "loadFailed",  "displayed",   "displayFailed",
                                                "clicked", "hidden",      "revenuePaid", "rewardReceived"};
  // The index goes into the path, so a bad format in the second entry is reported at
  // /ads/strayCallbacks/1/format.
  for (size_t i = 0; i < s.ads.strayCallbacks.size(); ++i) {
    const StrayAdCallback& stray = s.ads.strayCallbacks[i];
    std::string path = "/ads/strayCallbacks/" + std::to_string(i);
    CheckSeconds(file, path + "/seconds", stray.seconds, errors);
    if (!kFormats.count(stray.format)) errors.push_back({file, path + "/format", "expected INTER, REWARDED or BANNER"});
    if (!kCallbacks.count(stray.callback)) errors.push_back({file, path + "/callback", "unknown callback \"" + stray.callback + "\""});
  }
  CheckSeconds(file, "/consent/requestSeconds", s.consent.requestSeconds, errors);
  CheckSeconds(file, "/consent/formSeconds", s.consent.formSeconds, errors);
  CheckSeconds(file, "/consent/privacyOptionsSeconds", s.consent.privacyOptionsSeconds, errors);
  CheckSeconds(file, "/network/headSeconds", s.network.headSeconds, errors);
  CheckSeconds(file, "/remoteConfig/readySeconds", s.remoteConfig.readySeconds, errors);
  CheckSeconds(file, "/activation/initSeconds", s.activation.initSeconds, errors);
  CheckSeconds(file, "/cloud/initializeSeconds", s.cloud.initializeSeconds, errors);
}

}  // namespace

bool SdkScript::LoadJson(const Json& json, const std::string& file, SdkScript& script, ContentErrors& errors) {
  // The list may already hold entries, so success is judged by its growth: 2 before and 3 after
  // means this load failed.
  size_t before = errors.size();
  SdkScript read;
  engine::content::JsonReader::ReadRecord(json, file, "", read, errors);
  if (errors.size() == before) CheckScript(file, read, errors);
  if (errors.size() == before && !read.remoteConfig.valuesFile.empty()) {
    std::filesystem::path valuesPath = read.remoteConfig.valuesFile;
    // A relative name is taken from the script's folder: "values.json" named in
    // "content/sdk/a.json" opens "content/sdk/values.json".
    if (valuesPath.is_relative()) valuesPath = std::filesystem::path(file).parent_path() / valuesPath;
    Json values;
    if (ReadJsonFile(valuesPath.string(), values, errors, "remote values file")) {
      if (!values.is_object()) {
        errors.push_back({valuesPath.string(), "", "expected an object of values by key, got " +
                                                       engine::content::JsonReader::TypeName(values)});
      } else {
        // emplace keeps a key that is already there, so {"a": 1} in the script and {"a": 2, "b":
        // 3} in the file give a = 1 and b = 3.
        for (auto it = values.begin(); it != values.end(); ++it) read.remoteConfig.values.emplace(it.key(), it.value());
      }
    }
  }
  if (errors.size() != before) return false;
  script = std::move(read);
  return true;
}

bool SdkScript::LoadFile(const std::string& file, SdkScript& script, ContentErrors& errors) {
  Json json;
  if (!ReadJsonFile(file, json, errors, "SDK script")) return false;
  return LoadJson(json, file, script, errors);
}

}  // namespace sdk
