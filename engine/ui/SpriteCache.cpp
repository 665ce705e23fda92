/*
 * Decodes PNG sprites into four-channel pixels and keeps them in one map keyed by address. Get
 * looks in the map first and goes to LoadPng only on a miss. Changing the content root leaves
 * entries already in the map as they are, so it belongs before the first Get.
 */
#include "engine/ui/SpriteCache.h"

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {
std::filesystem::path& Root() {
  static std::filesystem::path root = "content";
  return root;
}
// The map owns the textures, so pointers handed out by Get stay valid as it grows, until
// ClearForTests empties it.
std::map<std::string, std::unique_ptr<UiTexture>>& Cache() {
  static std::map<std::string, std::unique_ptr<UiTexture>> cache;
  return cache;
}
}  // namespace

void SpriteCache::SetContentRoot(const std::filesystem::path& root) { Root() = root; }
const std::filesystem::path& SpriteCache::contentRoot() { return Root(); }
void SpriteCache::ClearForTests() { Cache().clear(); }

std::unique_ptr<UiTexture> SpriteCache::LoadPng(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);  // bottom row first, as GL reads textures
  // The last argument asks for four channels whatever the file holds, so a 2 by 3 image always
  // decodes to 24 bytes.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    error = file.string() + ": cannot read the sprite (" + (reason ? reason : "unknown error") + ")";
    return nullptr;
  }
  auto texture = std::make_unique<UiTexture>();
  texture->width = w;
  texture->height = h;
  texture->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  std::memcpy(texture->pixels.data(), data, texture->pixels.size());
  stbi_image_free(data);
  return texture;
}

const UiTexture* SpriteCache::Get(const std::string& address) {
  if (address.empty()) return nullptr;
  auto& cache = Cache();
  if (auto it = cache.find(address); it != cache.end()) return it->second.get();
  std::string error;
  std::unique_ptr<UiTexture> texture = LoadPng(Root() / "ui" / "sprites" / (address + ".png"), error);
  if (!texture) core::Log::Error("SpriteCache: Get: " + error);
  return (cache[address] = std::move(texture)).get();  // a failure is remembered too: reported once
}

}  // namespace engine::ui
