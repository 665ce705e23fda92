#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/UiTexture.h"

namespace engine::ui {

// Sprites by address: "icons/round" is content/ui/sprites/icons/round.png, decoded once with
// stb_image. A file that is missing or does not decode is reported once, naming the file, and gives
// null (the image then draws plain colour).
class SpriteCache {
 public:
  // The content folder the sprites live under ("<root>/ui/sprites/").
  static void SetContentRoot(const std::filesystem::path& root);
  static const std::filesystem::path& contentRoot();
  static const UiTexture* Get(const std::string& address);
  // Decodes a PNG file; null with the reason (file named) in `error`.
  static std::unique_ptr<UiTexture> LoadPng(const std::filesystem::path& file, std::string& error);
  static void ClearForTests();
};

}  // namespace engine::ui
