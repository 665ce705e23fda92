#pragma once
// Lays a label's code points out in lines: greedy word wrap at spaces (a word wider than the whole
// line is split between characters), hard breaks at '\n', horizontal and vertical alignment inside a
// rectangle, and the largest size between a minimum and a maximum at which the text fits. Pure
// arithmetic over the font's metrics, so it runs without a GPU.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };

struct TextSettings {
  float fontSize = 36.0f;
  bool wrap = true;
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  glm::vec2 pen{0.0f};  // baseline start, in the rectangle's space
  float size = 0.0f;    // font size it is drawn at
  bool missing = false;
  int glyphIndex = 0;  // shaped text: the font's glyph (0: draw the code point)
};

struct TextLine {
  size_t first = 0;  // code point range [first, last)
  size_t last = 0;
  float width = 0.0f;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  std::vector<PlacedGlyph> glyphs;
  float fontSize = 0.0f;
  glm::vec2 size{0.0f};  // width of the widest line, height of all lines
};

class TextLayout {
 public:
  // Breaks into lines at `pixels`; `maxWidth` <= 0 or `wrap` false keeps every paragraph on one line.
  static std::vector<TextLine> BreakLines(const Font& font, const std::u32string& text, float pixels, float maxWidth,
                                          bool wrap);
  // The size the text takes at `pixels` (unwrapped when maxWidth <= 0).
  static glm::vec2 Measure(const Font& font, const std::u32string& text, float pixels, float maxWidth, bool wrap);
  // The largest whole size in [minSize, maxSize] at which the text fits `box` (wrapped when `wrap`);
  // minSize when none does.
  static float BestFitSize(const Font& font, const std::u32string& text, glm::vec2 box, float minSize, float maxSize,
                           bool wrap);
  // Lines and pen positions inside `rect` at settings.fontSize.
  static TextLayoutResult Layout(const Font& font, const std::u32string& text, const Rect& rect,
                                 const TextSettings& settings);
  // The same with each line shaped (TextShaper): glyphs by index, placed and aligned by their shaped
  // advances. Lines break where the unshaped layout breaks them.
  static TextLayoutResult LayoutShaped(const Font& font, const std::u32string& text, const Rect& rect,
                                       const TextSettings& settings);

 private:
  static float Advance(const Font& font, const std::u32string& text, size_t i, float pixels);
};

}  // namespace engine::ui
