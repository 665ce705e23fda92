/*
 * Loads TrueType files through stb_truetype, answers metric queries at any pixel size, and
 * rasterises glyphs into a CPU atlas on demand. The Get functions hold process-wide caches that
 * also remember failures, and Load does the reading and prepares the atlas. A code point goes
 * through Baked to a glyph index and on to BakedGlyph, which asks Place for room, draws the bitmap
 * and records its quad and uvs. The fallback box is baked during loading, before any glyph, so it
 * has its slot even when the atlas later fills up.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {
// Atomic, so textures created on different threads still get distinct ids; counting starts at 1,
// so 0 is not handed out until the counter wraps.
std::atomic<uint64_t> g_nextTextureId{1};
constexpr int kPadding = 1;
}  // namespace

UiTexture::UiTexture() : id(g_nextTextureId++) {}

// The three line metrics are in font design units; Scale converts them to pixels for a requested
// size.
struct Font::Impl {
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float Scale(float pixels) const { return stbtt_ScaleForPixelHeight(&info, pixels); }
};

// Defined here, where Impl is complete, because the unique_ptr holding it needs the full type to
// delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must not be
  // changed or reallocated once stbtt_InitFont has run.
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->impl_ = std::make_unique<Impl>();
  int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (font->data_.empty() || offset < 0 || !stbtt_InitFont(&font->impl_->info, font->data_.data(), offset)) {
    error = path + ": not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent, &font->impl_->lineGap);
  font->atlas_.width = font->atlas_.height = kAtlasSize;
  font->atlas_.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  // White everywhere, the glyph coverage in alpha, so the UI shader treats the atlas like a sprite.
  for (size_t i = 0; i < font->atlas_.pixels.size(); i += 4) {
    font->atlas_.pixels[i] = font->atlas_.pixels[i + 1] = font->atlas_.pixels[i + 2] = 255;
  }
  // Comes last because the box needs the vertical metrics for its height and the allocated pixels
  // to draw into.
  font->BakeBox();
  return font;
}

Font* Font::Get(FontStyle style) {
  static std::unique_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  const int index = style == FontStyle::Bold ? 1 : 0;
  if (!tried[index]) {
    // Set before loading, so a failed load is neither repeated nor logged again; later calls just
    // return null.
    tried[index] = true;
    const std::string path = index == 1 ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                        : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string error;
    fonts[index] = Load(path, error);
    if (!fonts[index]) core::Log::Error("Font: Get: " + error + " (install fonts-dejavu-core)");
  }
  return fonts[index].get();
}

std::string Font::FamilyFile(const std::string& family, FontStyle style) {
  struct Family {
    const char* name;
    const char* normal;
    const char* bold;
  };
  // Debian's packages: fonts-dejavu-core, fonts-lohit-deva, fonts-noto-core, fonts-thai-tlwg.
  static constexpr Family kFamilies[] = {
      {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
      {"Lohit Devanagari", "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",
       "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf"},
      {"Noto Sans Devanagari", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
       "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf"},
      {"Loma", "/usr/share/fonts/truetype/tlwg/Loma.ttf", "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf"},
      {"Garuda", "/usr/share/fonts/truetype/tlwg/Garuda.ttf", "/usr/share/fonts/truetype/tlwg/Garuda-Bold.ttf"},
  };
  for (const Family& entry : kFamilies) {
    // Matching is exact and case-sensitive. Lohit Devanagari lists the same file twice, so its
    // bold style gives the regular shapes.
    if (family == entry.name) return style == FontStyle::Bold ? entry.bold : entry.normal;
  }
  return {};
}

// Each family and style pair has its own entry, for example "Loma/bold". A failed load is stored
// as a null entry, which is what keeps the error to one log line. The result can still be null
// when the DejaVu file for that style did not load either.
Font* Font::Get(const std::string& family, FontStyle style) {
  static std::map<std::string, std::unique_ptr<Font>> fonts;
  const std::string key = family + (style == FontStyle::Bold ? "/bold" : "/normal");
  auto found = fonts.find(key);
  if (found == fonts.end()) {
    const std::string file = FamilyFile(family, style);
    // Preset for the unknown-family case; when a file is known, Load replaces it with its own
    // reason on failure.
    std::string error = "unknown font family \"" + family + "\"";
    std::unique_ptr<Font> font = file.empty() ? nullptr : Load(file, error);
    if (!font) core::Log::Error("Font: Get: " + error + "; DejaVu Sans stands in");
    found = fonts.emplace(key, std::move(font)).first;
  }
  return found->second ? found->second.get() : Get(style);
}

float Font::unitScale(float pixels) const { return impl_->Scale(pixels); }

float Font::ascent(float pixels) const { return static_cast<float>(impl_->ascent) * impl_->Scale(pixels); }
// stb reports the descent as a negative number below the baseline, hence the sign change to return
// a positive distance.
float Font::descent(float pixels) const { return static_cast<float>(-impl_->descent) * impl_->Scale(pixels); }
// With ascent 800, descent -200 and line gap 100, a size of 50 pixels gives a scale of 50 / 1000 =
// 0.05 and a line height of 1100 * 0.05 = 55.
float Font::lineHeight(float pixels) const {
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(pixels);
}

bool Font::HasGlyph(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

GlyphMetrics Font::Glyph(char32_t codepoint, float pixels) const {
  GlyphMetrics m;
  if (!HasGlyph(codepoint)) {
    m.missing = true;
    // Must agree with the box from BakeBox, which is laid out for an advance of 0.6 of the size.
    m.advance = 0.6f * pixels;
    return m;
  }
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
  m.advance = static_cast<float>(advance) * impl_->Scale(pixels);
  return m;
}

float Font::Kerning(char32_t left, char32_t right, float pixels) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         impl_->Scale(pixels);
}

// Packs rectangles left to right on shelves, with kPadding pixels between neighbours so that
// filtering does not pick up another glyph's edge. When the width does not fit, a new shelf starts
// past the tallest item of the current one: at shelfX_ 1000 a width of 30 needs 1031 > 1024. On
// false, x and y are untouched and nothing is reserved, though a lower glyph may still fit later.
// Space is not given back.
bool Font::Place(int width, int height, int& x, int& y) {
  if (width + 2 * kPadding > kAtlasSize) return false;
  if (shelfX_ + width + kPadding > kAtlasSize) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = kPadding;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

void Font::BakeBox() {
  // An outlined box from the baseline to three quarters of the ascent, 0.6 of the size wide.
  const int w = static_cast<int>(kBakePixels * 0.5f), h = static_cast<int>(ascent(kBakePixels) * 0.75f);
  const int stroke = 3;
  int x = 0, y = 0;
  // The result is ignored because this is the first placement in an empty atlas.
  Place(w, h, x, y);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      bool edge = row < stroke || row >= h - stroke || col < stroke || col >= w - stroke;
      atlas_.pixels[(static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x + col)) * 4 + 3] = edge ? 255 : 0;
    }
  }
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  // At 48 pixels the box is 24 wide with 2.4 on its left; the missing-glyph advance of 28.8 leaves
  // the same 2.4 on its right.
  const float left = kBakePixels * 0.05f;
  box_ = {left, 0.0f, left + static_cast<float>(w), static_cast<float>(h),
          {static_cast<float>(x) * inv, static_cast<float>(y) * inv},
          {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv}, false};
}

int Font::GlyphIndex(char32_t codepoint) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)); }

// Caches by code point on top of the cache by glyph index, so several code points sharing a glyph
// share one atlas slot. A code point without a glyph returns box_ and is not cached. References
// stay valid while later glyphs are added, since std::map does not move its elements.
const AtlasGlyph& Font::Baked(char32_t codepoint) {
  if (auto it = baked_.find(codepoint); it != baked_.end()) return it->second;
  const int index = GlyphIndex(codepoint);
  if (index == 0) return box_;
  return baked_[codepoint] = BakedGlyph(index);
}

const AtlasGlyph& Font::BakedGlyph(int glyphIndex) {
  if (auto it = bakedGlyphs_.find(glyphIndex); it != bakedGlyphs_.end()) return it->second;
  // Index 0 is TrueType's missing glyph, and indices from a shaper may lie outside this font; both
  // get the box.
  if (glyphIndex <= 0 || glyphIndex >= impl_->info.numGlyphs) return box_;
  const float scale = impl_->Scale(kBakePixels);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
  AtlasGlyph glyph;
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return bakedGlyphs_[glyphIndex] = glyph;  // blank, like a space
  int ax = 0, ay = 0;
  if (!Place(w, h, ax, ay)) {
    // Logged once per font, as each further glyph that finds no room would repeat it.
    if (!reportedFull_) core::Log::Warning("Font: Baked: the glyph atlas is full; further glyphs are drawn as boxes");
    reportedFull_ = true;
    return box_;
  }
  std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
  stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, glyphIndex);
  // stb draws top row first; the atlas keeps the bottom row first, as GL reads it.
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // Flips the rows and writes only the alpha byte: with h = 10, bitmap row 0 lands in atlas
      // row ay + 9.
      size_t dst = (static_cast<size_t>(ay + (h - 1 - row)) * kAtlasSize + static_cast<size_t>(ax + col)) * 4 + 3;
      atlas_.pixels[dst] = bitmap[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
    }
  }
  // Bumped after the pixels are written; a copy taken at an earlier version lacks this glyph.
  ++atlas_.version;
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  glyph.x0 = static_cast<float>(x0);
  glyph.x1 = static_cast<float>(x1);
  // A stb box from y -35 to 10 becomes y0 = -10 and y1 = 35, so the glyph reaches 10 pixels below
  // the baseline.
  glyph.y0 = static_cast<float>(-y1);  // stb's y grows downwards from the baseline
  glyph.y1 = static_cast<float>(-y0);
  glyph.uvMin = {static_cast<float>(ax) * inv, static_cast<float>(ay) * inv};
  glyph.uvMax = {static_cast<float>(ax + w) * inv, static_cast<float>(ay + h) * inv};
  glyph.empty = false;
  return bakedGlyphs_[glyphIndex] = glyph;
}

}  // namespace engine::ui
