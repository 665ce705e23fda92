/*
 * Keeps one process-wide list of raw pointers to enabled targets, which enabling, disabling and
 * destruction keep up to date.
 */
#include "game/flow/CameraTarget.h"

#include <algorithm>

namespace game::flow {

namespace {
std::vector<CameraTarget*>& EnabledTargets() {
  static std::vector<CameraTarget*> targets;
  return targets;
}
}  // namespace

const std::vector<CameraTarget*>& CameraTarget::Enabled() { return EnabledTargets(); }

// Erasing an absent pointer does nothing, so this is harmless after a disable and otherwise
// prevents a dangling entry.
CameraTarget::~CameraTarget() { std::erase(EnabledTargets(), this); }

void CameraTarget::OnEnable() {
  std::vector<CameraTarget*>& targets = EnabledTargets();
  if (std::find(targets.begin(), targets.end(), this) == targets.end()) targets.push_back(this);
}

void CameraTarget::OnDisable() { std::erase(EnabledTargets(), this); }

}  // namespace game::flow
