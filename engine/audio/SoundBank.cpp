/*
 * Parses a JSON sound table and serves recipes and rendered clips by name. Both lookups go through
 * Resolve, so names linked by sameAs share one recipe and one cached clip. Pointers from Recipe
 * and Clip last only until SetTable replaces the table and drops the clips.
 */
#include "engine/audio/SoundBank.h"

#include <fstream>
#include <sstream>

#include "engine/audio/SoundSynth.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"

namespace engine::audio {

bool SoundBank::Load(const std::filesystem::path& contentRoot, const std::string& file,
                     content::ContentErrors& errors) {
  std::ifstream in(contentRoot / file, std::ios::binary);
  if (!in) {
    errors.push_back({file, "", "cannot open the file"});
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadFromText(text.str(), file, errors);
}

bool SoundBank::LoadFromText(const std::string& text, const std::string& file, content::ContentErrors& errors) {
  // The caller's list may already hold errors, so success is judged by whether it grew.
  const size_t before = errors.size();
  content::Json json = content::Json::parse(text, nullptr, false);
  // Returning before SetTable keeps the previous table when the text is not JSON at all.
  if (json.is_discarded()) {
    errors.push_back({file, "", "not valid JSON"});
    return false;
  }
  SoundTable table;
  content::JsonReader::ReadRecord(json, file, "", table, errors);
  for (const auto& [name, recipe] : table.sounds) {
    if (!recipe.sameAs.empty() && !table.sounds.count(recipe.sameAs)) {
      // The entry stays in the table; Resolve ignores the missing target, so the recipe's own
      // fields are used.
      errors.push_back({file, "/sounds/" + name + "/sameAs", "no sound named \"" + recipe.sameAs + "\""});
    }
  }
  SetTable(std::move(table));
  return errors.size() == before;
}

void SoundBank::SetTable(SoundTable table) {
  table_ = std::move(table);
  clips_.clear();
}

std::vector<std::string> SoundBank::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : table_.sounds) names.push_back(entry.first);
  return names;
}

// Gives an empty string for an unknown name, otherwise a name that is in the table: if a points to
// b and b to c, the result is c. The hop limit ends circular chains.
std::string SoundBank::Resolve(const std::string& name) const {
  std::string current = name;
  // A few hops at most; a loop of "sameAs" ends where it started.
  for (int hop = 0; hop < 8; ++hop) {
    auto it = table_.sounds.find(current);
    if (it == table_.sounds.end()) return hop == 0 ? std::string() : current;
    if (it->second.sameAs.empty() || !table_.sounds.count(it->second.sameAs)) return current;
    current = it->second.sameAs;
  }
  return current;
}

const SoundRecipe* SoundBank::Recipe(const std::string& name) const {
  const std::string resolved = Resolve(name);
  auto it = table_.sounds.find(resolved);
  return it == table_.sounds.end() ? nullptr : &it->second;
}

const AudioClip* SoundBank::Clip(const std::string& name) {
  const std::string resolved = Resolve(name);
  if (resolved.empty()) return nullptr;
  auto cached = clips_.find(resolved);
  if (cached != clips_.end()) return &cached->second;
  // at() finds its entry, since Resolve returned a name from the table.
  const SoundRecipe& recipe = table_.sounds.at(resolved);
  return &clips_.emplace(resolved, SoundSynth::Render(recipe, resolved)).first->second;
}

void SoundBank::RenderAll() {
  for (const auto& entry : table_.sounds) Clip(entry.first);
}

}  // namespace engine::audio
