/*
 * Writes small images through the PNG writer and reads them back with stb_image to compare bytes.
 * Each test gets its own file name in the temporary directory, and the file is removed afterwards.
 * The source pixels start with the bottom row while the file must start with the top one, so the
 * comparison flips rows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "engine/render/ScreenCapture.h"

namespace {

using engine::render::ScreenCapture;

class RenderScreenCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    file = std::filesystem::temp_directory_path() / ("hewn_capture_" + std::to_string(rd()) + std::to_string(rd()) + ".png");
  }
  void TearDown() override {
    // The overload with an error code does not throw, so tests that end without a file clean up
    // quietly too.
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }

  // The file's pixels as RGBA, top row first.
  std::vector<uint8_t> ReadBack(int& width, int& height) const {
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; stb_image fills in 255 when there is no
    // alpha channel.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) return {};
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    stbi_image_free(data);
    return pixels;
  }

  std::filesystem::path file;
};

TEST_F(RenderScreenCapture, WritesOpaquePixelsTopRowFirstWhateverTheFramebufferAlpha) {
  // Two columns, three rows, bottom row first; alpha ranges over clear, half and full.
  const int width = 2, height = 3;
  const std::vector<uint8_t> bottomUp{
      10, 20, 30, 0,    40, 50, 60, 128,    // bottom row
      70, 80, 90, 255,  100, 110, 120, 1,   // middle row
      130, 140, 150, 0, 160, 170, 180, 254  // top row
  };
  ASSERT_TRUE(ScreenCapture::WritePng(file.string(), bottomUp, width, height));

  int readWidth = 0, readHeight = 0;
  std::vector<uint8_t> read = ReadBack(readWidth, readHeight);
  ASSERT_EQ(readWidth, width);
  ASSERT_EQ(readHeight, height);
  ASSERT_EQ(read.size(), bottomUp.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Output row 0 comes from input row 2: (2 * 2 + 0) * 4 = 16, the byte holding 130.
      const size_t in = (static_cast<size_t>(height - 1 - y) * width + x) * 4u;
      const size_t out = (static_cast<size_t>(y) * width + x) * 4u;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(read[out + c], bottomUp[in + c]) << "pixel " << x << "," << y << " channel " << c;
      EXPECT_EQ(read[out + 3], 255) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(RenderScreenCapture, RefusesPixelsThatDoNotMakeTheSize) {
  struct Case {
    int width, height;
    // A 2x2 image needs 16 bytes, so 15 and 17 miss by one each way. The last two have byte counts
    // that fit a zero width and the magnitude of a negative height, so the dimensions themselves
    // must be refused.
    size_t bytes;
  } cases[] = {{2, 2, 15}, {2, 2, 17}, {0, 4, 0}, {4, -1, 16}};
  for (const Case& c : cases) {
    std::vector<uint8_t> pixels(c.bytes, 7);
    EXPECT_FALSE(ScreenCapture::WritePng(file.string(), pixels, c.width, c.height)) << c.width << "x" << c.height;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.width << "x" << c.height;
  }
}

}  // namespace
