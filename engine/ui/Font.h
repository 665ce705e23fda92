#pragma once
// A TrueType font for labels: metrics for layout at any size, and a glyph atlas on the CPU filled as
// code points are first drawn (baked once at kBakePixels and scaled, so one atlas serves every size).
// Code points the font has no glyph for are drawn as a box of the same advance, from a slot that the
// atlas keeps for it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiTexture.h"

namespace engine::ui {

enum class FontStyle { Normal = 0, Bold = 1 };

struct GlyphMetrics {
  float advance = 0.0f;  // pixels at the size asked for
  bool missing = false;  // no glyph in the font: drawn as the box
};

// Where a baked glyph sits in the atlas, in bake pixels relative to the pen on the baseline (y up).
struct AtlasGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  bool empty = true;  // a space: nothing to draw
};

class Font {
 public:
  static constexpr float kBakePixels = 48.0f;
  static constexpr int kAtlasSize = 1024;

  // The font of the style from the system's DejaVu files, loaded once; null (logged) when the file is
  // missing or unreadable.
  static Font* Get(FontStyle style);
  // A font family of the system's Debian fonts ("DejaVu Sans", "Lohit Devanagari", "Noto Sans
  // Devanagari", "Loma", "Garuda"); an unknown or missing one is logged once and DejaVu stands in.
  static Font* Get(const std::string& family, FontStyle style);
  // The file a family and style are read from; empty for an unknown family.
  static std::string FamilyFile(const std::string& family, FontStyle style);
  // Loads a font file; null with the reason in `error`.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);

  ~Font();

  // Line metrics at `pixels` size: ascent above and descent below the baseline (positive), and the
  // distance between baselines.
  float ascent(float pixels) const;
  float descent(float pixels) const;
  float lineHeight(float pixels) const;
  // Pixels per font design unit at `pixels` size (the size is the ascent-to-descent height).
  float unitScale(float pixels) const;
  GlyphMetrics Glyph(char32_t codepoint, float pixels) const;
  float Kerning(char32_t left, char32_t right, float pixels) const;
  bool HasGlyph(char32_t codepoint) const;

  // The atlas entry of a code point, baking it on first use.
  const AtlasGlyph& Baked(char32_t codepoint);
  // The same by the font's own glyph index (shaped text: conjuncts have no code point of their own).
  const AtlasGlyph& BakedGlyph(int glyphIndex);
  int GlyphIndex(char32_t codepoint) const;
  // The font file's bytes, for the shaper.
  const std::vector<unsigned char>& fileData() const { return data_; }
  const UiTexture& atlas() const { return atlas_; }

 private:
  Font() = default;
  bool Place(int width, int height, int& x, int& y);
  void BakeBox();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<unsigned char> data_;
  UiTexture atlas_;
  std::map<char32_t, AtlasGlyph> baked_;
  std::map<int, AtlasGlyph> bakedGlyphs_;
  AtlasGlyph box_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool reportedFull_ = false;
};

}  // namespace engine::ui

