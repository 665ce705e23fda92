/*
 * Finds content files by address and loads them as shared templates. The constructor walks the
 * folder once to fill index_, so files added later are not found. LoadTemplate looks there, parses
 * through ReadJson and keeps the result in cache_, so later calls share one template and do not
 * see edits to its file. LoadAsync just queues a request, which CompletePending serves through
 * LoadTemplate in a later frame.
 */
#include "engine/content/ContentStore.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine::content {

namespace fs = std::filesystem;

ContentStore::ContentStore(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    indexErrors_.push_back({root_.string(), "", "content folder not found"});
    return;
  }
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string address = it->path().stem().string();
    // emplace leaves an existing entry alone, so on a clash existing still points at the first
    // file, which the message names.
    auto [existing, inserted] = index_.emplace(address, it->path());
    if (!inserted) {
      indexErrors_.push_back({fs::relative(it->path(), root_).string(), "",
                              "address \"" + address + "\" is also used by " + fs::relative(existing->second, root_).string()});
    }
  }
}

std::vector<std::string> ContentStore::Addresses() const {
  std::vector<std::string> names;
  for (const auto& [address, path] : index_) names.push_back(address);
  return names;
}

bool ContentStore::ReadJson(const std::string& relativePath, Json& json, ContentErrors& errors) const {
  std::ifstream in(root_ / relativePath, std::ios::binary);
  if (!in) {
    errors.push_back({relativePath, "", "file not found in " + root_.string()});
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a broken file gives a discarded value instead of throwing.
  json = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (json.is_discarded()) {
    // Parse again with exceptions on only to learn where it broke.
    std::string where = "not valid JSON";
    try {
      Json ignored = Json::parse(text.str(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
      where = e.what();
    }
    errors.push_back({relativePath, "", where});
    return false;
  }
  return true;
}

TemplatePtr ContentStore::LoadTemplate(const std::string& address, std::string& error) const {
  // Failures are not cached, so a later call tries the file again.
  if (auto cached = cache_.find(address); cached != cache_.end()) return cached->second;
  auto it = index_.find(address);
  if (it == index_.end()) {
    error = "no content with address \"" + address + "\"";
    return nullptr;
  }
  ContentErrors errors;
  Json json;
  std::string relative = fs::relative(it->second, root_).string();
  if (!ReadJson(relative, json, errors)) {
    error = JoinErrors(errors);
    return nullptr;
  }
  auto loaded = std::make_shared<Template>(Template{address, relative, std::move(json)});
  cache_[address] = loaded;
  return loaded;
}

std::string ContentStore::RelativePath(const std::string& address) const {
  auto it = index_.find(address);
  // generic_string uses forward slashes on every platform, which the comparison in
  // LoadReferencedTemplate depends on.
  return it == index_.end() ? std::string() : fs::relative(it->second, root_).generic_string();
}

TemplatePtr ContentStore::LoadReferencedTemplate(const std::string& reference, std::string& error) const {
  const fs::path name(reference);
  // A trailing slash, as in "props/", leaves no file name and is refused.
  bool insideTemplates = !reference.empty() && name.is_relative() && !name.has_root_name() && name.has_filename();
  for (const fs::path& part : name) {
    if (part == ".." || part == ".") insideTemplates = false;
  }
  if (!insideTemplates) {
    error = "missing template \"" + reference + "\": a reference names a file below templates/, without \".json\"";
    return nullptr;
  }
  const std::string wanted = (fs::path("templates") / name).generic_string() + ".json";
  const std::string address = name.filename().string();
  // The index knows just the last part of the name, so the whole path is compared. If Crate.json
  // sits in templates/props, the reference "Crate" finds that address but is still refused.
  if (RelativePath(address) != wanted) {
    error = "missing template \"" + reference + "\": there is no " + wanted;
    return nullptr;
  }
  return LoadTemplate(address, error);
}

AsyncLoadPtr<TemplatePtr> ContentStore::LoadAsync(const std::string& address) {
  auto load = std::make_shared<AsyncLoad<TemplatePtr>>();
  load->requestedFrame = time::Time::frameCount();
  // The queue shares ownership of the result, so the load completes even if the caller drops its
  // pointer.
  pending_.push_back({address, load});
  return load;
}

void ContentStore::CompletePending() {
  long long frame = time::Time::frameCount();
  std::vector<Pending> later;
  // Moving the queue out lets pending_ take new requests without disturbing the loop.
  auto pending = std::move(pending_);
  pending_.clear();
  for (Pending& p : pending) {
    // A load requested in frame 10 waits while the frame is still 10 and completes in 11 at the
    // earliest.
    if (p.load->requestedFrame >= frame) {
      later.push_back(std::move(p));
      continue;
    }
    std::string error;
    p.load->value = LoadTemplate(p.address, error);
    p.load->ok = p.load->value != nullptr;
    p.load->error = error;
    // Set last, so code that sees done finds the value, ok and error filled in.
    p.load->done = true;
    if (!p.load->ok) core::Log::Error("ContentStore: LoadAsync: " + error);
  }
  for (Pending& p : later) pending_.push_back(std::move(p));
}

namespace {
// Not owned: whoever sets it must clear it before the store is destroyed.
ContentStore* g_current = nullptr;
}

ContentStore* ContentStore::Current() { return g_current; }
void ContentStore::SetCurrent(ContentStore* store) { g_current = store; }

}  // namespace engine::content
