/*
 * Turns an effect's draw calls into checked submissions for a subclass's Submit. Blit and DrawRect
 * both go through Draw, which picks a usable shader and checks the pass. The draws_ count tells
 * Draw and Finish whether the destination has a picture yet, so Finish must come after the
 * effect's last draw.
 */
#include "engine/render/PostStep.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace engine::render {
namespace {

// Each problem once per process: a bad material would otherwise fill the log every frame.
bool FirstTime(const std::string& key) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard lock(mutex);
  // insert reports true only when the key was not there yet; the lock guards the shared set.
  return reported.insert(key).second;
}

const ShaderInfo* PostShaderFor(const Material& material) {
  const ShaderInfo* info = ShaderLibrary::Find(material.shader);
  if (info && info->kind == ShaderKind::Post) return info;
  if (FirstTime("kind:" + material.shader)) {
    core::Log::Warning("PostStep: Draw: shader '" + material.shader +
                       "' is not a post effect; copying the frame instead");
  }
  return ShaderLibrary::Find("Copy");
}

}  // namespace

const Material& PostStep::CopyMaterial() {
  static const Material material = [] {
    Material m;
    m.name = "Copy";
    m.shader = "Copy";
    return m;
  }();
  return material;
}

int PostStep::PassCount(const Material& material) {
  const ShaderInfo* info = ShaderLibrary::Find(material.shader);
  // Other shaders count as one pass, since Draw replaces them with Copy.
  return info && info->kind == ShaderKind::Post ? info->passes : 1;
}

void PostStep::Blit(const Material& material, int pass) { Draw(material, pass, {0, 0, width_, height_}, true); }

void PostStep::DrawRect(const Material& material, int pass, const PixelRect& rect) {
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  // In 64 bits: a rectangle reaching far off the picture must not wrap around.
  int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(rect.x) + rect.width, width_));
  int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(rect.y) + rect.height, height_));
  if (x1 <= x0 || y1 <= y0) return;
  PixelRect clipped{x0, y0, x1 - x0, y1 - y0};
  Draw(material, pass, clipped, clipped == PixelRect{0, 0, width_, height_});
}

void PostStep::Draw(const Material& material, int pass, const PixelRect& rect, bool whole) {
  const ShaderInfo* info = PostShaderFor(material);
  if (!info) return;
  if (pass < 0 || pass >= info->passes) {
    if (FirstTime("pass:" + info->name + ":" + std::to_string(pass))) {
      core::Log::Warning("PostStep: Draw: shader '" + info->name + "' has no pass " + std::to_string(pass) +
                         "; nothing drawn");
    }
    // Returns without counting a draw, so Finish still copies the picture if nothing else is
    // drawn.
    return;
  }
  // A partial first draw would leave the rest of the destination without the incoming picture, so
  // that is copied in first.
  if (!whole && draws_ == 0) {
    Submit(*ShaderLibrary::Find("Copy"), CopyMaterial(), 0, {0, 0, width_, height_}, true);
    ++draws_;
  }
  Submit(*info, material, pass, rect, whole);
  ++draws_;
}

void PostStep::Finish() {
  if (draws_ > 0) return;
  Submit(*ShaderLibrary::Find("Copy"), CopyMaterial(), 0, {0, 0, width_, height_}, true);
  ++draws_;
}

}  // namespace engine::render
