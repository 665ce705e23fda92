#pragma once
// Arabic and Hebrew for a label that lays text out left to right: Arabic letters take the
// presentation form their neighbours call for (isolated, initial, medial, final; lam with alef as
// one ligature), and right-to-left text is put in display order. Runs of Latin letters and digits
// (a company name, a year) keep their own order inside the reversed text.
#include <string>

namespace game::services::consent {

class ArabicShaper {
 public:
  // Presentation forms in logical order (no reordering).
  static std::u32string ShapeLogical(const std::u32string& text);
  // Display order of right-to-left text: reversed, with left-to-right runs kept and brackets mirrored.
  static std::u32string ReverseForDisplay(const std::u32string& text);
  // Shaped and in display order (UTF-8 in and out).
  static std::string Shape(const std::string& utf8);
  // Hebrew: display order only.
  static std::string Reverse(const std::string& utf8);
};

}  // namespace game::services::consent
