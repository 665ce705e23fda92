/*
 * Turns a label's string into textured triangles. Populate asks Layout for glyph pens, Layout
 * takes its size from resolvedFontSize and picks the shaped or the plain path, and each glyph then
 * becomes a quad over the font's atlas. Without a font or a rectangle the layout is empty.
 */
#include "engine/ui/Text.h"

#include "engine/ui/TextShaper.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

float Text::resolvedFontSize() const {
  Font* f = font();
  RectTransform* rt = rectTransform();
  if (!autoSize || !f || !rt) return fontSize;
  return TextLayout::BestFitSize(*f, DecodeUtf8(text), rt->rect().size(), minSize, maxSize, wrap);
}

TextLayoutResult Text::Layout() const {
  Font* f = font();
  RectTransform* rt = rectTransform();
  if (!f || !rt) return {};
  TextSettings settings{resolvedFontSize(), wrap, horizontalAlignment, verticalAlignment};
  const std::u32string chars = DecodeUtf8(text);
  if (TextShaper::NeedsShaping(chars)) return TextLayout::LayoutShaped(*f, chars, rt->rect(), settings);
  return TextLayout::Layout(*f, chars, rt->rect(), settings);
}

const UiTexture* Text::texture() {
  Font* f = font();
  return f ? &f->atlas() : nullptr;
}

void Text::Populate(std::vector<UiVertex>& out) {
  Font* f = font();
  if (!f || text.empty()) return;
  TextLayoutResult layout = Layout();
  const glm::vec4 c = drawColor();
  for (const PlacedGlyph& g : layout.glyphs) {
    // Shaped glyphs carry a font glyph index; 0 means looking the glyph up by code point instead.
    const AtlasGlyph& baked = g.glyphIndex > 0 ? f->BakedGlyph(g.glyphIndex) : f->Baked(g.codepoint);
    if (baked.empty) continue;
    // Baked boxes are in pixels at kBakePixels, so drawing at half that size gives s = 0.5.
    const float s = g.size / Font::kBakePixels;
    Rect quad{g.pen.x + baked.x0 * s, g.pen.y + baked.y0 * s, (baked.x1 - baked.x0) * s, (baked.y1 - baked.y0) * s};
    glm::vec2 a = quad.min(), b{quad.xMin(), quad.yMax()}, cc = quad.max(), d{quad.xMax(), quad.yMin()};
    glm::vec2 ua = baked.uvMin, ub{baked.uvMin.x, baked.uvMax.y}, uc = baked.uvMax, ud{baked.uvMax.x, baked.uvMin.y};
    // Two triangles sharing the diagonal from bottom-left to top-right.
    out.insert(out.end(), {{a, ua, c}, {b, ub, c}, {cc, uc, c}, {a, ua, c}, {cc, uc, c}, {d, ud, c}});
  }
}

}  // namespace engine::ui
