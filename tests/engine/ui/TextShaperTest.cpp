// Shaped labels: a Devanagari word becomes the conjunct glyphs HarfBuzz reports, labels with such
// text are laid out by the shaped advances, and other labels keep their per-code-point layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextShaper.h"

namespace {

using engine::ui::Font;
using engine::ui::TextShaper;

Font* Devanagari() {
  if (Font::FamilyFile("Lohit Devanagari", engine::ui::FontStyle::Normal).empty()) return nullptr;
  return Font::Get("Lohit Devanagari", engine::ui::FontStyle::Normal);
}

TEST(TextShaperTest, AConjunctIsOneGlyphThatNoCodePointHas) {
  Font* font = Devanagari();
  ASSERT_NE(font, nullptr) << "fonts-lohit-deva";
  ASSERT_NE(font, Font::Get(engine::ui::FontStyle::Normal)) << "the family's own file, not DejaVu";
  // ka + virama + ssa: the conjunct ksha.
  const std::u32string ksha = U"\u0915\u094D\u0937";
  const auto glyphs = TextShaper::Shape(*font, ksha, 48.0f);
  ASSERT_EQ(glyphs.size(), 1u);
  for (char32_t c : ksha) EXPECT_NE(static_cast<int>(glyphs[0].glyphIndex), font->GlyphIndex(c));
  EXPECT_GT(glyphs[0].xAdvance, 0.0f);
  EXPECT_FALSE(font->BakedGlyph(static_cast<int>(glyphs[0].glyphIndex)).empty) << "baked by its index";

  // ki: the vowel sign i is drawn before its consonant, though it follows it in the text.
  const auto ki = TextShaper::Shape(*font, U"\u0915\u093F", 48.0f);
  ASSERT_EQ(ki.size(), 2u);
  EXPECT_EQ(static_cast<int>(ki[0].glyphIndex), font->GlyphIndex(U'\u093F'));
  EXPECT_EQ(static_cast<int>(ki[1].glyphIndex), font->GlyphIndex(U'\u0915'));
}

TEST(TextShaperTest, AShapedLabelIsLaidOutByItsAdvances) {
  Font* font = Devanagari();
  ASSERT_NE(font, nullptr);
  const std::u32string word = U"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F";  // kshatriya
  ASSERT_TRUE(TextShaper::NeedsShaping(word));
  const auto glyphs = TextShaper::Shape(*font, word, 40.0f);
  EXPECT_LT(glyphs.size(), word.size()) << "conjuncts join code points";
  engine::ui::Rect rect{0.0f, 0.0f, 1000.0f, 100.0f};
  engine::ui::TextSettings settings{40.0f, false, engine::ui::HorizontalAlignment::Left, engine::ui::VerticalAlignment::Middle};
  const auto layout = engine::ui::TextLayout::LayoutShaped(*font, word, rect, settings);
  ASSERT_EQ(layout.glyphs.size(), glyphs.size());
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, TextShaper::Width(glyphs));
  float x = 0.0f;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(layout.glyphs[i].glyphIndex, static_cast<int>(glyphs[i].glyphIndex));
    EXPECT_NEAR(layout.glyphs[i].pen.x, x + glyphs[i].xOffset, 1e-3f) << i;
    x += glyphs[i].xAdvance;
  }
  // Centred by the shaped width.
  settings.horizontal = engine::ui::HorizontalAlignment::Center;
  const auto centred = engine::ui::TextLayout::LayoutShaped(*font, word, rect, settings);
  EXPECT_NEAR(centred.glyphs.front().pen.x - glyphs.front().xOffset, 500.0f - TextShaper::Width(glyphs) * 0.5f, 1e-3f);
}

TEST(TextShaperTest, OnlyScriptsThatNeedItAreShaped) {
  EXPECT_FALSE(TextShaper::NeedsShaping(U"Accept"));
  EXPECT_FALSE(TextShaper::NeedsShaping(U"\uFEFB\u05D0\u0E01"));  // Arabic forms, Hebrew, Thai
  EXPECT_TRUE(TextShaper::NeedsShaping(U"OK \u0915"));
  // A Latin word shapes to the font's own advances.
  Font* dejavu = Font::Get(engine::ui::FontStyle::Normal);
  ASSERT_NE(dejavu, nullptr);
  const auto glyphs = TextShaper::Shape(*dejavu, U"Hewn", 36.0f);
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_NEAR(TextShaper::Width(glyphs), engine::ui::TextLayout::Measure(*dejavu, U"Hewn", 36.0f, 0.0f, false).x, 0.5f);
  // An unknown family falls back to DejaVu.
  EXPECT_EQ(Font::Get("No Such Family", engine::ui::FontStyle::Normal), dejavu);
}

}  // namespace
