#pragma once
// Marks objects that exist only in development builds (debug overlays, test props): in a release
// build its object is destroyed as soon as it is created, before the object's other components wake.
#include "engine/scene/Component.h"

namespace game::core {

class OnlyActiveInDebug : public engine::scene::Component {
 public:
#ifdef HEWN_DEV_BUILD
  static constexpr bool kDevelopmentBuild = true;
#else
  static constexpr bool kDevelopmentBuild = false;
#endif

  void Awake() override { ApplyBuildRule(kDevelopmentBuild); }
  // Destroys the object unless `developmentBuild`; Awake passes the build's own flag.
  void ApplyBuildRule(bool developmentBuild);

  template <class V>
  void Reflect(V&) {}
};

}  // namespace game::core
