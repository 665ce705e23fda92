/*
 * Builds the triangles of an image from its settings. Populate takes the element's rectangle,
 * shrinks it to the sprite's aspect if asked, and picks a horizontal fill, a radial fill or a
 * rounded rectangle, which becomes a plain quad at radius zero. Every shape ends in Triangle,
 * which derives uvs from a point's place in the full rectangle, so partial shapes cut the sprite
 * without stretching it. The geometry helpers keep no state and only append to the output.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/ui/SpriteCache.h"

namespace engine::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

glm::vec2 UvAt(const Rect& rect, const Rect& uv, glm::vec2 p) {
  // The lower bound on the size avoids dividing by zero for a flat rectangle. With x from -50 and
  // width 100, p.x = 0 gives t = 0.5, the middle of the uv range.
  glm::vec2 t = (p - rect.min()) / glm::max(rect.size(), glm::vec2(1e-6f));
  return uv.min() + t * uv.size();
}

void Triangle(std::vector<UiVertex>& out, const Rect& rect, const Rect& uv, const glm::vec4& color, glm::vec2 a,
              glm::vec2 b, glm::vec2 c) {
  out.push_back({a, UvAt(rect, uv, a), color});
  out.push_back({b, UvAt(rect, uv, b), color});
  out.push_back({c, UvAt(rect, uv, c), color});
}

// Where the ray from the centre at `angle` leaves the rectangle.
glm::vec2 EdgePoint(const Rect& rect, float angle) {
  glm::vec2 c = rect.center();
  glm::vec2 d{std::cos(angle), std::sin(angle)};
  float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  // A ray almost parallel to a pair of sides does not reach them in practice, so a huge distance
  // lets the other pair win. In a 200x100 rectangle at 45 degrees the distances are about 141 and
  // 71, so the ray leaves through the top.
  float tx = std::abs(d.x) > 1e-7f ? hw / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-7f ? hh / std::abs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}
}  // namespace

const UiTexture* Image::texture() { return SpriteCache::Get(sprite); }

void Image::AddQuad(std::vector<UiVertex>& out, const Rect& rect, const Rect& uv, const glm::vec4& color) {
  // Bottom left, top left, top right, bottom right; both triangles share the diagonal from a to c.
  glm::vec2 a = rect.min(), b{rect.xMin(), rect.yMax()}, c = rect.max(), d{rect.xMax(), rect.yMin()};
  Triangle(out, rect, uv, color, a, b, c);
  Triangle(out, rect, uv, color, a, c, d);
}

void Image::AddRoundedRect(std::vector<UiVertex>& out, const Rect& rect, float radius, const Rect& uv,
                           const glm::vec4& color) {
  // A radius of 40 in a 100x50 rectangle is cut to 25, which makes the short ends half circles.
  float r = std::clamp(radius, 0.0f, 0.5f * std::min(rect.width, rect.height));
  if (r <= 0.0f) {
    AddQuad(out, rect, uv, color);
    return;
  }
  // A cross of two quads, then a fan in each corner; uvs follow the full rectangle.
  auto sub = [&](float x0, float y0, float x1, float y1) {
    glm::vec2 a{x0, y0}, b{x0, y1}, c{x1, y1}, d{x1, y0};
    Triangle(out, rect, uv, color, a, b, c);
    Triangle(out, rect, uv, color, a, c, d);
  };
  // A full-height middle column, then the left and right strips between the corners. The pieces
  // meet without overlapping, so a translucent colour is not blended twice.
  sub(rect.xMin() + r, rect.yMin(), rect.xMax() - r, rect.yMax());
  sub(rect.xMin(), rect.yMin() + r, rect.xMin() + r, rect.yMax() - r);
  sub(rect.xMax() - r, rect.yMin() + r, rect.xMax(), rect.yMax() - r);
  // The order matters: corner i covers the quarter turn starting at i * 90 degrees, so top right
  // comes first and the rest follow counter-clockwise.
  const glm::vec2 centres[4] = {{rect.xMax() - r, rect.yMax() - r},
                                {rect.xMin() + r, rect.yMax() - r},
                                {rect.xMin() + r, rect.yMin() + r},
                                {rect.xMax() - r, rect.yMin() + r}};
  for (int corner = 0; corner < 4; ++corner) {
    float start = static_cast<float>(corner) * kPi * 0.5f;
    for (int s = 0; s < kCornerSegments; ++s) {
      float a0 = start + kPi * 0.5f * static_cast<float>(s) / kCornerSegments;
      float a1 = start + kPi * 0.5f * static_cast<float>(s + 1) / kCornerSegments;
      glm::vec2 c = centres[corner];
      // These fans wind counter-clockwise while the quads wind clockwise, so both show only with
      // face culling off.
      Triangle(out, rect, uv, color, c, c + r * glm::vec2(std::cos(a0), std::sin(a0)),
               c + r * glm::vec2(std::cos(a1), std::sin(a1)));
    }
  }
}

void Image::AddHorizontalFill(std::vector<UiVertex>& out, const Rect& rect, float amount, FillOrigin origin,
                              const Rect& uv, const glm::vec4& color) {
  float t = std::clamp(amount, 0.0f, 1.0f);
  if (t <= 0.0f) return;
  Rect part = rect;
  part.width = rect.width * t;
  // Moves the cut to the left side: with width 200 and amount 0.25 the part is 50 wide and starts
  // at xMax - 50.
  if (origin == FillOrigin::Right) part.x = rect.xMax() - part.width;
  // The uvs are those of the full rectangle, so the sprite is cut, not squeezed.
  glm::vec2 a = part.min(), b{part.xMin(), part.yMax()}, c = part.max(), d{part.xMax(), part.yMin()};
  Triangle(out, rect, uv, color, a, b, c);
  Triangle(out, rect, uv, color, a, c, d);
}

void Image::AddRadialFill(std::vector<UiVertex>& out, const Rect& rect, float amount, FillOrigin origin,
                          bool clockwise, const Rect& uv, const glm::vec4& color) {
  float t = std::clamp(amount, 0.0f, 1.0f);
  if (t <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  float start = 0.0f;  // angle of the origin, counter-clockwise from +x
  switch (origin) {
    case FillOrigin::Right: start = 0.0f; break;
    case FillOrigin::Top: start = kPi * 0.5f; break;
    case FillOrigin::Left: start = kPi; break;
    case FillOrigin::Bottom: start = kPi * 1.5f; break;
  }
  // Signed by direction: a quarter fill is -pi/2 clockwise and +pi/2 counter-clockwise. All
  // entries in angles carry the same sign and are relative to start.
  const float sweep = 2.0f * kPi * t * (clockwise ? -1.0f : 1.0f);
  const glm::vec2 c = rect.center();
  // Angles to visit: even steps, plus the rectangle's corners inside the sweep so the edge stays
  // straight between them.
  std::vector<float> angles;
  // Steps grow with the amount to keep slices about equally fine: 0.25 gives 16. At least one is
  // needed for the division below.
  int steps = std::max(1, static_cast<int>(std::ceil(kRadialSegments * t)));
  for (int i = 0; i <= steps; ++i) angles.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
  const glm::vec2 corners[4] = {rect.max(), {rect.xMin(), rect.yMax()}, rect.min(), {rect.xMax(), rect.yMin()}};
  for (const glm::vec2& corner : corners) {
    // From Top, clockwise, a quarter fill of a square: the top right corner lies at pi/4, so a =
    // -pi/4 and along = pi/4. That is below pi/2, so -pi/4 joins the list.
    float a = std::atan2(corner.y - c.y, corner.x - c.x) - start;
    // Offset of the corner along the sweep's direction, in [0, 2pi).
    float along = clockwise ? -a : a;
    along = std::fmod(along, 2.0f * kPi);
    if (along < 0.0f) along += 2.0f * kPi;
    if (along < std::abs(sweep)) angles.push_back(clockwise ? -along : along);
  }
  // The corners were appended after the even steps, and the loop below needs neighbours in sweep
  // order. A corner that coincides with a step only adds a triangle without area.
  std::sort(angles.begin(), angles.end(), [clockwise](float x, float y) { return clockwise ? x > y : x < y; });
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    glm::vec2 p0 = EdgePoint(rect, start + angles[i]);
    glm::vec2 p1 = EdgePoint(rect, start + angles[i + 1]);
    Triangle(out, rect, uv, color, c, p0, p1);
  }
}

// A rectangle too wide for the aspect loses width, otherwise it loses height: 200x100 at aspect 1
// becomes 100x100, moved 50 to the right. Non-positive input returns the rectangle unchanged.
Rect Image::FitAspect(const Rect& rect, float aspect) {
  if (aspect <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  Rect r = rect;
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x = rect.center().x - r.width * 0.5f;
  } else {
    r.height = rect.width / aspect;
    r.y = rect.center().y - r.height * 0.5f;
  }
  return r;
}

void Image::Populate(std::vector<UiVertex>& out) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect rect = rt->rect();
  const UiTexture* tex = texture();
  if (preserveAspect && tex && tex->height > 0) {
    rect = FitAspect(rect, static_cast<float>(tex->width) / static_cast<float>(tex->height));
  }
  const Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  const glm::vec4 c = drawColor();
  if (type == ImageType::Filled) {
    if (fillMethod == FillMethod::Horizontal) {
      // A horizontal fill has two origins, so Top and Bottom count as Left here. Corner rounding
      // applies to neither fill method.
      AddHorizontalFill(out, rect, fillAmount, fillOrigin == FillOrigin::Right ? FillOrigin::Right : FillOrigin::Left,
                        uv, c);
    } else {
      AddRadialFill(out, rect, fillAmount, fillOrigin, fillClockwise, uv, c);
    }
    return;
  }
  AddRoundedRect(out, rect, cornerRadius, uv, c);
}

}  // namespace engine::ui
