#pragma once
// A shown test ad as a person sees it in the window: a full-screen panel on its own canvas above the
// game's, with the ad's name, a countdown of its length and a close button. Tapping the panel is a
// click on the ad; the close button or the back key closes it, early while the countdown still runs.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiInputRouter.h"
#include "sdk/ads/IAdPresenter.h"

namespace engine::scene {
class World;
}
namespace engine::ui {
class Text;
}

namespace app {

class AdOverlayPanel final : public engine::scene::Component {
 public:
  static constexpr int kSortingOrder = 1000;  // above every game canvas

  // Builds the panel as a new root object; it destroys itself once closed.
  static AdOverlayPanel* Build(engine::scene::World& world, const sdk::ads::AdPresentation& presentation,
                               sdk::ads::AdPresenterCallbacks callbacks);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Close();
  double remainingSeconds() const;
  bool closed() const { return closed_; }

 private:
  void ShowCountdown();

  sdk::ads::AdPresentation presentation_;
  sdk::ads::AdPresenterCallbacks callbacks_;
  engine::scene::Ref<engine::ui::Text> countdown_;
  double elapsed_ = 0.0;
  bool closed_ = false;
  engine::ui::UiInputRouter::HandlerId backHandler_ = 0;
};

// The presenter the program gives the ad stand-in in the window.
class AdOverlay final : public sdk::ads::IAdPresenter {
 public:
  explicit AdOverlay(engine::scene::World& world) : world_(world) {}
  void Present(const sdk::ads::AdPresentation& presentation, sdk::ads::AdPresenterCallbacks callbacks) override {
    AdOverlayPanel::Build(world_, presentation, std::move(callbacks));
  }

 private:
  engine::scene::World& world_;
};

}  // namespace app
