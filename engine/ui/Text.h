#pragma once
// A text label: UTF-8 text in DejaVu Sans (normal or bold), or in the font family it names, laid out
// in the element's rectangle.
// With autoSize the size is the largest between minSize and maxSize at which the text fits.
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  std::string text;
  FontStyle fontStyle = FontStyle::Normal;
  std::string fontFamily;  // empty: DejaVu Sans; see Font::Get
  float fontSize = 36.0f;
  bool autoSize = false;
  float minSize = 12.0f;
  float maxSize = 72.0f;
  bool wrap = true;
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
  VerticalAlignment verticalAlignment = VerticalAlignment::Middle;

  Text() { raycastTarget = false; }

  Font* font() const { return fontFamily.empty() ? Font::Get(fontStyle) : Font::Get(fontFamily, fontStyle); }
  // The size the label is drawn at (fontSize, or the fitted one).
  float resolvedFontSize() const;
  // Lines and glyph pens in the element's rectangle at the resolved size.
  TextLayoutResult Layout() const;

  const UiTexture* texture() override;
  void Populate(std::vector<UiVertex>& out) override;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("fontStyle", fontStyle);
    v("fontFamily", fontFamily);
    v("fontSize", fontSize);
    v("autoSize", autoSize);
    v("minSize", minSize);
    v("maxSize", maxSize);
    v("wrap", wrap);
    v("horizontalAlignment", horizontalAlignment);
    v("verticalAlignment", verticalAlignment);
  }
};

}  // namespace engine::ui

template <>
struct engine::content::EnumNames<engine::ui::FontStyle> {
  static constexpr std::array names{std::pair{"Normal", engine::ui::FontStyle::Normal},
                                    std::pair{"Bold", engine::ui::FontStyle::Bold}};
};
template <>
struct engine::content::EnumNames<engine::ui::HorizontalAlignment> {
  static constexpr std::array names{std::pair{"Left", engine::ui::HorizontalAlignment::Left},
                                    std::pair{"Center", engine::ui::HorizontalAlignment::Center},
                                    std::pair{"Right", engine::ui::HorizontalAlignment::Right}};
};
template <>
struct engine::content::EnumNames<engine::ui::VerticalAlignment> {
  static constexpr std::array names{std::pair{"Top", engine::ui::VerticalAlignment::Top},
                                    std::pair{"Middle", engine::ui::VerticalAlignment::Middle},
                                    std::pair{"Bottom", engine::ui::VerticalAlignment::Bottom}};
};
