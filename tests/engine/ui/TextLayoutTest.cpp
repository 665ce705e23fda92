// Measuring, wrapping and fitting label text with the DejaVu fonts, all on the CPU.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace {

using engine::ui::Font;
using engine::ui::FontStyle;
using engine::ui::TextLayout;

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Get(FontStyle::Normal);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may dereference
    // font without checking it.
    ASSERT_NE(font, nullptr) << "DejaVuSans.ttf is missing (fonts-dejavu-core)";
  }
  // The limit of 0 has no effect because wrapping is off; the result is the width of the text on
  // one line.
  float Width(const std::u32string& s, float px) { return TextLayout::Measure(*font, s, px, 0, false).x; }
  Font* font = nullptr;
};

TEST_F(TextLayoutTest, MeasureScalesWithSizeAndBoldIsWider) {
  const std::u32string text = U"Sword master";
  float w20 = Width(text, 20), w40 = Width(text, 40);
  EXPECT_GT(w20, 50.0f);
  EXPECT_NEAR(w40, 2 * w20, 0.5f);
  // Text without a break is exactly one line high.
  EXPECT_NEAR(TextLayout::Measure(*font, text, 40, 0, false).y, font->lineHeight(40), 1e-3f);
  Font* bold = Font::Get(FontStyle::Bold);
  ASSERT_NE(bold, nullptr);
  EXPECT_GT(TextLayout::Measure(*bold, text, 20, 0, false).x, w20);
}

TEST_F(TextLayoutTest, WrapsAtSpacesSplitsLongWordsAndKeepsHardBreaks) {
  const float px = 20;
  // The limits are built from a measured word, so the cases do not depend on fixed glyph widths.
  // Two extra pixels let "alpha" fit but leave no room for the next word.
  const float wordWidth = Width(U"alpha", px);
  struct Case {
    const char* name;
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {"fits on one line", U"alpha beta", 1000, {U"alpha beta"}},
      {"breaks at the space", U"alpha beta", wordWidth + 2, {U"alpha", U"beta"}},
      {"several spaces vanish at the break", U"alpha   beta", wordWidth + 2, {U"alpha", U"beta"}},
      {"hard break", U"alpha\nbeta", 1000, {U"alpha", U"beta"}},
      {"empty line between hard breaks", U"a\n\nb", 1000, {U"a", U"", U"b"}},
      {"a word wider than the line is split", U"alphaalpha", wordWidth + 1, {U"alpha", U"alpha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = TextLayout::BreakLines(*font, c.text, px, c.width, true);
    std::vector<std::u32string> got;
    for (const auto& l : lines) {
      // A line is a half-open index range into the text, so last minus first is its length. Spaces
      // dropped at a break lie outside both neighbouring ranges.
      got.push_back(c.text.substr(l.first, l.last - l.first));
      EXPECT_LE(l.width, c.width + 1e-3f);
    }
    EXPECT_EQ(got, c.lines);
  }
  // Without wrap the width limit is ignored.
  EXPECT_EQ(TextLayout::BreakLines(*font, U"alpha beta", px, 10, false).size(), 1u);
}

TEST_F(TextLayoutTest, BestFitIsTheLargestSizeThatFits) {
  const std::u32string text = U"Tap to start the level";
  struct Case {
    glm::vec2 box;
    bool wrap;
  };
  const Case cases[] = {{{400, 60}, false}, {{200, 200}, true}, {{120, 400}, true}, {{1000, 30}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.x << "x" << c.box.y << (c.wrap ? " wrapped" : ""));
    float size = TextLayout::BestFitSize(*font, text, c.box, 8, 120, c.wrap);
    glm::vec2 at = TextLayout::Measure(*font, text, size, c.box.x, c.wrap);
    EXPECT_LE(at.x, c.box.x + 1e-3f);
    EXPECT_LE(at.y, c.box.y + 1e-3f);
    // One size larger must overflow in at least one direction, which pins the result to the
    // largest fit within one step. The check would mean nothing for a box so large that the
    // maximum of 120 is returned.
    glm::vec2 above = TextLayout::Measure(*font, text, size + 1, c.box.x, c.wrap);
    EXPECT_TRUE(above.x > c.box.x || above.y > c.box.y) << "size " << size << " is not the largest";
  }
  // Nothing fits: the minimum; everything fits: the maximum.
  EXPECT_EQ(TextLayout::BestFitSize(*font, text, {5, 5}, 10, 50, true), 10.0f);
  EXPECT_EQ(TextLayout::BestFitSize(*font, U"a", {5000, 5000}, 10, 50, true), 50.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRect) {
  const engine::ui::Rect rect{0, 0, 400, 200};
  const std::u32string text = U"Hi";
  // The expected pen positions come from this width: centred text starts at 200 - w / 2 and
  // right-aligned text at 400 - w.
  const float w = Width(text, 30);
  struct Case {
    engine::ui::HorizontalAlignment h;
    engine::ui::VerticalAlignment v;
    float penX;
    bool nearTop;
  };
  using H = engine::ui::HorizontalAlignment;
  using V = engine::ui::VerticalAlignment;
  const Case cases[] = {{H::Left, V::Top, 0, true}, {H::Center, V::Middle, 200 - w / 2, false},
                        {H::Right, V::Bottom, 400 - w, false}};
  for (const Case& c : cases) {
    auto result = TextLayout::Layout(*font, text, rect, {30, true, c.h, c.v});
    ASSERT_EQ(result.glyphs.size(), 2u);
    EXPECT_NEAR(result.glyphs[0].pen.x, c.penX, 0.01f);
    float baseline = result.glyphs[0].pen.y;
    if (c.v == V::Top) {
      // The y axis points up, so the top line's baseline lies within one line height of 200, and
      // the bottom line's within one line height of 0.
      EXPECT_GT(baseline, 200 - font->lineHeight(30));
    } else if (c.v == V::Middle) {
      // Centring applies to the line and not to its baseline, so the baseline may be up to half a
      // line away from 100.
      EXPECT_NEAR(baseline, 100, font->lineHeight(30) * 0.5f);
    } else {
      EXPECT_LT(baseline, font->lineHeight(30));
    }
  }
}

TEST_F(TextLayoutTest, MissingGlyphsAndBrokenBytesStillDraw) {
  // U+E000 is a private-use code point DejaVu has no glyph for; the broken byte becomes U+FFFD.
  EXPECT_FALSE(font->HasGlyph(0xE000));
  auto glyph = font->Glyph(0xE000, 20);
  EXPECT_TRUE(glyph.missing);
  // A missing glyph still moves the pen, so the text after it is not drawn on top of it.
  EXPECT_GT(glyph.advance, 0.0f);
  engine::scene::World world;
  auto* canvasObject = world.CreateGameObject("Canvas");
  canvasObject->AddComponent<engine::ui::Canvas>();
  auto* object = world.CreateGameObject("Label", canvasObject);
  object->AddComponent<engine::ui::RectTransform>()->sizeDelta = {300, 100};
  auto* label = object->AddComponent<engine::ui::Text>();
  // The bytes EE 80 80 are U+E000 in UTF-8, and FF can never occur in UTF-8. The literal is split
  // before B because B is a hex digit and would otherwise be read as part of the \x80 escape.
  label->text = "A\xEE\x80\x80" "B\xFF";
  label->fontSize = 20;
  auto layout = label->Layout();
  // The four glyphs are A, the missing one, B and the replacement character, so the three bytes
  // count as one and the broken byte is not dropped.
  ASSERT_EQ(layout.glyphs.size(), 4u);
  EXPECT_TRUE(layout.glyphs[1].missing);
  EXPECT_EQ(layout.glyphs[3].codepoint, engine::ui::kReplacementCharacter);
  std::vector<engine::ui::UiVertex> vertices;
  label->Populate(vertices);
  // Each glyph is a quad of two triangles with six vertices, giving 24 in total.
  EXPECT_EQ(vertices.size(), 4u * 6u);  // the box is drawn like any glyph
}

}  // namespace
