#pragma once
// Shaping through HarfBuzz for scripts whose glyphs depend on their neighbours (Devanagari: conjuncts,
// vowel signs placed before their consonant): a run of code points becomes the font's glyphs with
// their advances and offsets. Labels in other scripts keep the plain per-code-point layout.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"

namespace engine::ui {

struct ShapedGlyph {
  uint32_t glyphIndex = 0;
  uint32_t cluster = 0;  // index of the first code point of the run this glyph comes from
  float xAdvance = 0.0f;  // pixels at the size asked for
  float xOffset = 0.0f;
  float yOffset = 0.0f;
};

class TextShaper {
 public:
  // The glyphs of `text` (one line, left to right) in `font` at `pixels`.
  static std::vector<ShapedGlyph> Shape(const Font& font, std::u32string_view text, float pixels);
  // The sum of the advances.
  static float Width(const std::vector<ShapedGlyph>& glyphs);
  // Whether a text has code points that need shaping to be drawn right.
  static bool NeedsShaping(std::u32string_view text);
};

}  // namespace engine::ui
