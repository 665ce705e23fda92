#pragma once
// Everything authored under content/: configuration records, object templates and levels, found by
// address (the file name without ".json", unique across the tree). Loads are synchronous for
// configuration at start-up and asynchronous (next frame at the earliest) for templates.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/content/AsyncLoad.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/content/Template.h"
#include "engine/loop/FrameSystem.h"

namespace engine::content {

class ContentStore final : public loop::FrameSystem {
 public:
  // Indexes every .json file below `root`. Duplicate addresses are reported and the first one kept.
  explicit ContentStore(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  const ContentErrors& indexErrors() const { return indexErrors_; }
  bool HasAddress(const std::string& address) const { return index_.count(address) != 0; }
  std::vector<std::string> Addresses() const;

  // Parses a file (relative to the root) into `json`; false with an error naming the file otherwise.
  bool ReadJson(const std::string& relativePath, Json& json, ContentErrors& errors) const;

  // Reads a record from a file relative to the root. Missing or broken files leave the defaults and
  // report why; the record is filled even when some fields were wrong.
  template <class T>
  bool LoadRecord(const std::string& relativePath, T& record, ContentErrors& errors) const {
    Json json;
    if (!ReadJson(relativePath, json, errors)) return false;
    size_t before = errors.size();
    JsonReader::ReadRecord(json, relativePath, "", record, errors);
    return errors.size() == before;
  }

  // Loads the template with `address` immediately (content validation, tools).
  TemplatePtr LoadTemplate(const std::string& address, std::string& error) const;
  // Loads the template that a template reference names, immediately: "Crate" is
  // templates/Crate.json, "props/Crate" is templates/props/Crate.json. A name that leaves the
  // templates folder ("..", absolute paths) or names no such file gives null and "missing template".
  TemplatePtr LoadReferencedTemplate(const std::string& reference, std::string& error) const;
  // The file of `address` relative to the root ("levels/Level_1_.json"); "" when there is none.
  std::string RelativePath(const std::string& address) const;
  // Starts loading; the result is done no earlier than the next frame's CompletePending.
  AsyncLoadPtr<TemplatePtr> LoadAsync(const std::string& address);
  // Called once per frame by the frame loop: completes the loads requested in earlier frames.
  void CompletePending();
  size_t pendingCount() const { return pending_.size(); }
  void AfterUpdate() override { CompletePending(); }

  // The store the running game uses, for components that load by address (null in bare tests).
  static ContentStore* Current();
  static void SetCurrent(ContentStore* store);

 private:

  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path> index_;
  ContentErrors indexErrors_;
  struct Pending {
    std::string address;
    AsyncLoadPtr<TemplatePtr> load;
  };
  std::vector<Pending> pending_;
  mutable std::map<std::string, TemplatePtr> cache_;
};

}  // namespace engine::content
