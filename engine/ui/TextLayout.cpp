/*
 * Breaks code points into lines, measures them and places glyph pens in a rectangle. BreakLines is
 * the base: Measure sums up its lines, BestFitSize searches sizes through Measure, and Layout
 * aligns the lines it gets. LayoutShaped takes its lines from Layout, then replaces glyphs and
 * widths with shaped ones. No state is kept between calls, and y grows upwards, so later lines
 * have lower baselines.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/TextShaper.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

// Kerning towards the next character counts as part of this one's advance. BreakLines and Layout
// both step by this value, so measured widths and pens agree.
float TextLayout::Advance(const Font& font, const std::u32string& text, size_t i, float pixels) {
  float a = font.Glyph(text[i], pixels).advance;
  if (i + 1 < text.size() && text[i + 1] != U'\n') a += font.Kerning(text[i], text[i + 1], pixels);
  return a;
}

// With every advance 10 and maxWidth 35, "aa bb" reaches width 30 after the space, and the first b
// would make it 40. The line goes back to the break as [0, 2) with width 20, the space is skipped,
// and the next line starts at 3. Empty text still gives one empty line, and "a\n" gives two.
std::vector<TextLine> TextLayout::BreakLines(const Font& font, const std::u32string& text, float pixels, float maxWidth,
                                             bool wrap) {
  std::vector<TextLine> lines;
  const bool limited = wrap && maxWidth > 0.0f;
  // Widths are compared with a little slack so a line measured at exactly the box width still fits.
  const float limit = maxWidth + 1e-3f;
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    TextLine line{i, i, 0.0f};
    size_t lastBreak = i;      // index after the last space run that ends a word on this line
    float widthAtBreak = 0.0f; // width of the line up to the word before that space
    bool hasBreak = false;
    float width = 0.0f;
    size_t j = i;
    bool hardBreak = false;
    while (j < n) {
      if (text[j] == U'\n') {
        hardBreak = true;
        break;
      }
      float a = Advance(font, text, j, pixels);
      // Spaces never cause a wrap themselves. The j > i test lets every line take at least one
      // character, so a box narrower than a glyph cannot stall the loop.
      if (limited && !IsSpace(text[j]) && width + a > limit && j > i) {
        if (hasBreak) {
          line.last = lastBreak;
          line.width = widthAtBreak;
          j = lastBreak;
        } else {
          line.last = j;  // a single word wider than the line: split it here
          line.width = width;
        }
        // Spaces at a soft break belong to neither line.
        while (j < n && IsSpace(text[j])) ++j;
        break;
      }
      // Only the first space after a word records a break, so lastBreak is the index of that space
      // and widthAtBreak leaves out the whole run of spaces.
      if (IsSpace(text[j]) && j > i && !IsSpace(text[j - 1])) {
        hasBreak = true;
        lastBreak = j;
        widthAtBreak = width;
      }
      width += a;
      ++j;
      line.last = j;
      line.width = width;
    }
    if (j >= n || hardBreak) {
      line.last = j;
      line.width = width;
      lines.push_back(line);
      if (j >= n) break;
      i = j + 1;  // past the '\n'
      continue;
    }
    lines.push_back(line);
    i = j;
    if (i >= n) break;
  }
  return lines;
}

glm::vec2 TextLayout::Measure(const Font& font, const std::u32string& text, float pixels, float maxWidth, bool wrap) {
  std::vector<TextLine> lines = BreakLines(font, text, pixels, maxWidth, wrap);
  float width = 0.0f;
  for (const TextLine& line : lines) width = std::max(width, line.width);
  return {width, static_cast<float>(lines.size()) * font.lineHeight(pixels)};
}

float TextLayout::BestFitSize(const Font& font, const std::u32string& text, glm::vec2 box, float minSize, float maxSize,
                              bool wrap) {
  // Whole sizes only: a minSize of 12.5 starts at 13. The upper end is never below lo, so the
  // range holds at least one size.
  int lo = static_cast<int>(std::ceil(std::max(minSize, 1.0f)));
  int hi = static_cast<int>(std::floor(std::max(maxSize, static_cast<float>(lo))));
  auto fits = [&](int size) {
    glm::vec2 s = Measure(font, text, static_cast<float>(size), box.x, wrap);
    return s.x <= box.x + 1e-3f && s.y <= box.y + 1e-3f;
  };
  // The search below relies on lo fitting, so the case where even the smallest size overflows
  // leaves here.
  if (!fits(lo)) return static_cast<float>(lo);
  // Larger sizes never fit better, so the fitting sizes form a prefix: search its end.
  while (lo < hi) {
    // Rounds up so that the range shrinks on each pass: with lo 12 and hi 13, mid is 13. Rounding
    // down would give 12 and repeat forever when 12 fits.
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<float>(lo);
}

TextLayoutResult TextLayout::Layout(const Font& font, const std::u32string& text, const Rect& rect,
                                    const TextSettings& settings) {
  TextLayoutResult result;
  const float px = settings.fontSize;
  result.fontSize = px;
  result.lines = BreakLines(font, text, px, rect.width, settings.wrap);
  const float lineHeight = font.lineHeight(px);
  float widest = 0.0f;
  for (const TextLine& line : result.lines) widest = std::max(widest, line.width);
  const float total = static_cast<float>(result.lines.size()) * lineHeight;
  result.size = {widest, total};
  // Upper edge of the whole text block. Text taller than the rectangle spills out below for Top,
  // above for Bottom and equally on both sides for Middle.
  float top = rect.yMax();
  if (settings.vertical == VerticalAlignment::Middle) top = rect.center().y + total * 0.5f;
  if (settings.vertical == VerticalAlignment::Bottom) top = rect.yMin() + total;
  // Splits the spare line height evenly above and below the glyphs: line height 40, ascent 30 and
  // descent 6 give a gap of 2, so the first baseline is 32 below top.
  const float gap = (lineHeight - font.ascent(px) - font.descent(px)) * 0.5f;
  for (size_t l = 0; l < result.lines.size(); ++l) {
    const TextLine& line = result.lines[l];
    float x = rect.xMin();
    if (settings.horizontal == HorizontalAlignment::Center) x = rect.center().x - line.width * 0.5f;
    if (settings.horizontal == HorizontalAlignment::Right) x = rect.xMax() - line.width;
    const float baseline = top - static_cast<float>(l) * lineHeight - gap - font.ascent(px);
    for (size_t i = line.first; i < line.last; ++i) {
      GlyphMetrics g = font.Glyph(text[i], px);
      // Spaces give no glyph but still move the pen.
      if (!IsSpace(text[i])) result.glyphs.push_back({text[i], {x, baseline}, px, g.missing});
      x += Advance(font, text, i, px);
    }
  }
  return result;
}

TextLayoutResult TextLayout::LayoutShaped(const Font& font, const std::u32string& text, const Rect& rect,
                                          const TextSettings& settings) {
  TextLayoutResult result = Layout(font, text, rect, settings);
  result.glyphs.clear();
  const float px = settings.fontSize;
  const float lineHeight = font.lineHeight(px);
  const float total = static_cast<float>(result.lines.size()) * lineHeight;
  float top = rect.yMax();
  if (settings.vertical == VerticalAlignment::Middle) top = rect.center().y + total * 0.5f;
  if (settings.vertical == VerticalAlignment::Bottom) top = rect.yMin() + total;
  const float gap = (lineHeight - font.ascent(px) - font.descent(px)) * 0.5f;
  float widest = 0.0f;
  for (size_t l = 0; l < result.lines.size(); ++l) {
    TextLine& line = result.lines[l];
    // Trailing spaces stay out of the shaped run so that alignment goes by the visible width;
    // line.last itself keeps its value.
    size_t last = line.last;
    while (last > line.first && (text[last - 1] == U'\n' || IsSpace(text[last - 1]))) --last;
    const std::vector<ShapedGlyph> shaped =
        TextShaper::Shape(font, std::u32string_view(text).substr(line.first, last - line.first), px);
    line.width = TextShaper::Width(shaped);
    widest = std::max(widest, line.width);
    float x = rect.xMin();
    if (settings.horizontal == HorizontalAlignment::Center) x = rect.center().x - line.width * 0.5f;
    if (settings.horizontal == HorizontalAlignment::Right) x = rect.xMax() - line.width;
    const float baseline = top - static_cast<float>(l) * lineHeight - gap - font.ascent(px);
    for (const ShapedGlyph& glyph : shaped) {
      // Clusters count from the start of the line's substring: cluster 2 on a line starting at 5
      // is text[7].
      const char32_t source = text[line.first + glyph.cluster];
      if (!IsSpace(source)) {
        PlacedGlyph placed{source, {x + glyph.xOffset, baseline + glyph.yOffset}, px, glyph.glyphIndex == 0};
        placed.glyphIndex = static_cast<int>(glyph.glyphIndex);
        result.glyphs.push_back(placed);
      }
      x += glyph.xAdvance;
    }
  }
  // Shaping changes only the width; the height from Layout stands because the number of lines is
  // the same.
  result.size.x = widest;
  return result;
}

}  // namespace engine::ui
