#pragma once
// A picture the UI draws from, kept on the CPU (RGBA8, straight alpha, bottom row first as GL reads
// it). The renderer uploads it when it first sees it and again whenever `version` moves on, so layout
// and measuring work without a GPU. `id` tells textures apart for batching and stays unique for the
// life of the process.
#include <cstdint>
#include <vector>

namespace engine::ui {

struct UiTexture {
  UiTexture();
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint64_t version = 1;
  uint64_t id = 0;
};

}  // namespace engine::ui
