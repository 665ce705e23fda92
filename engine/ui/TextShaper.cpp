/*
 * Shapes text with HarfBuzz and returns glyph indices with advances and offsets in pixels. Shape
 * takes the cached HarfBuzz font from HbFontFor, works in design units and scales the results at
 * the end. NeedsShaping tells a caller whether text calls for this path, and Width adds up the
 * advances for alignment.
 */
#include "engine/ui/TextShaper.h"

#include <hb.h>

#include <map>
#include <memory>

namespace engine::ui {

namespace {

// One HarfBuzz font per loaded font (fonts live for the whole run), in the font's design units; the
// label's font turns those into pixels as it does for its own metrics.

struct HbFontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};

hb_font_t* HbFontFor(const Font& font) {
  static std::map<const Font*, std::unique_ptr<hb_font_t, HbFontDeleter>> fonts;
  auto found = fonts.find(&font);
  if (found != fonts.end()) return found->second.get();
  const auto& data = font.fileData();
  // The blob refers to the font's bytes without copying them, so they must stay in place as long
  // as the cached entry.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.data()), static_cast<unsigned>(data.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* hb = hb_font_create(face);
  // The HarfBuzz font holds its own reference to the face, and the face to the blob, so only the
  // local references end here.
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  const int upem = static_cast<int>(hb_face_get_upem(hb_font_get_face(hb)));
  // A scale equal to the units per em makes positions come out in design units, which unitScale
  // then turns into pixels.
  hb_font_set_scale(hb, upem, upem);
  return fonts.emplace(&font, std::unique_ptr<hb_font_t, HbFontDeleter>(hb)).first->second.get();
}

}  // namespace

std::vector<ShapedGlyph> TextShaper::Shape(const Font& font, std::u32string_view text, float pixels) {
  std::vector<ShapedGlyph> out;
  if (text.empty()) return out;
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  // Sets script, direction and language from the text; hb_shape needs the direction set.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(HbFontFor(font), buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  const float toPixels = font.unitScale(pixels);
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, the codepoint field holds a glyph index, no longer a character.
    out.push_back({infos[i].codepoint, infos[i].cluster, static_cast<float>(positions[i].x_advance) * toPixels,
                   static_cast<float>(positions[i].x_offset) * toPixels,
                   static_cast<float>(positions[i].y_offset) * toPixels});
  }
  hb_buffer_destroy(buffer);
  return out;
}

float TextShaper::Width(const std::vector<ShapedGlyph>& glyphs) {
  float width = 0.0f;
  for (const auto& glyph : glyphs) width += glyph.xAdvance;
  return width;
}

// One character in the range is enough to send the whole text to shaping.
bool TextShaper::NeedsShaping(std::u32string_view text) {
  for (char32_t c : text) {
    if (c >= 0x0900 && c <= 0x0DFF) return true;  // Devanagari to Sinhala
  }
  return false;
}

}  // namespace engine::ui
