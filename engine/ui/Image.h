#pragma once
// A picture in the element's rectangle: plain colour or a sprite from content, tinted by its colour,
// optionally with rounded corners, and optionally filled only in part (a bar filling from one side,
// or a clock-hand sweep around the centre) by fillAmount in 0..1.
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Radial360 = 1 };
// Horizontal: Left or Right edge the bar grows from. Radial: where the sweep starts.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class Image : public Graphic {
 public:
  static constexpr int kCornerSegments = 8;
  static constexpr int kRadialSegments = 64;

  std::string sprite;  // address under content/ui/sprites; empty: plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float cornerRadius = 0.0f;  // in the element's units; clamped to half the shorter side

  const UiTexture* texture() override;
  void Populate(std::vector<UiVertex>& out) override;

  // Geometry, in the rectangle's space. The uv of each vertex maps the rectangle onto `uv` (min, max).
  static void AddQuad(std::vector<UiVertex>& out, const Rect& rect, const Rect& uv, const glm::vec4& color);
  static void AddRoundedRect(std::vector<UiVertex>& out, const Rect& rect, float radius, const Rect& uv,
                             const glm::vec4& color);
  static void AddHorizontalFill(std::vector<UiVertex>& out, const Rect& rect, float amount, FillOrigin origin,
                                const Rect& uv, const glm::vec4& color);
  static void AddRadialFill(std::vector<UiVertex>& out, const Rect& rect, float amount, FillOrigin origin,
                            bool clockwise, const Rect& uv, const glm::vec4& color);
  // The rectangle shrunk around its centre to the sprite's aspect.
  static Rect FitAspect(const Rect& rect, float aspect);

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    // "type" names the component in templates, so the image type goes by another key.
    v("imageType", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
    v("cornerRadius", cornerRadius);
  }
};

}  // namespace engine::ui

template <>
struct engine::content::EnumNames<engine::ui::ImageType> {
  static constexpr std::array names{std::pair{"Simple", engine::ui::ImageType::Simple},
                                    std::pair{"Filled", engine::ui::ImageType::Filled}};
};
template <>
struct engine::content::EnumNames<engine::ui::FillMethod> {
  static constexpr std::array names{std::pair{"Horizontal", engine::ui::FillMethod::Horizontal},
                                    std::pair{"Radial360", engine::ui::FillMethod::Radial360}};
};
template <>
struct engine::content::EnumNames<engine::ui::FillOrigin> {
  static constexpr std::array names{
      std::pair{"Left", engine::ui::FillOrigin::Left}, std::pair{"Right", engine::ui::FillOrigin::Right},
      std::pair{"Bottom", engine::ui::FillOrigin::Bottom}, std::pair{"Top", engine::ui::FillOrigin::Top}};
};
