#pragma once
// The sound table by name: recipes read from content (content/audio/sounds.json), clips rendered
// on first use and kept.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentError.h"

namespace engine::audio {

class SoundBank {
 public:
  static constexpr const char* kDefaultFile = "audio/sounds.json";

  // Reads the table from `file`, a path relative to the content root; broken entries keep their
  // defaults and are reported. False when anything was wrong (the readable part is still loaded).
  bool Load(const std::filesystem::path& contentRoot, const std::string& file, content::ContentErrors& errors);
  // Reads the table from JSON text; `file` names it in errors.
  bool LoadFromText(const std::string& text, const std::string& file, content::ContentErrors& errors);
  void SetTable(SoundTable table);

  bool Has(const std::string& name) const { return table_.sounds.count(name) != 0; }
  std::vector<std::string> Names() const;
  // The recipe that makes `name`'s sound, following "sameAs"; null for an unknown name.
  const SoundRecipe* Recipe(const std::string& name) const;
  // The rendered clip; null for an unknown name.
  const AudioClip* Clip(const std::string& name);
  // Renders every clip now (start-up, so the first play of each does not stall a frame).
  void RenderAll();

 private:
  std::string Resolve(const std::string& name) const;

  SoundTable table_;
  std::map<std::string, AudioClip> clips_;  // by resolved name
};

}  // namespace engine::audio
