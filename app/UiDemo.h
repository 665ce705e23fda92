#pragma once
// The UI demo: a phone-style screen built from the template content/ui/UiDemo.json at the window's
// size, scaled from a 1080 x 1920 layout and kept inside the safe area. A bold rounded button counts
// its clicks into a label, a toggle switches a label between on and off, a radial fill follows the
// clock, a paragraph wraps and sizes itself to its box, and two sprites sit under them. Escape (the
// back key) goes through the UI's back dispatch: the first press asks for a second one in a label,
// the second quits.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInputRouter.h"

namespace app {

class UiDemoController;

class UiDemo {
 public:
  static constexpr const char* kTemplate = "UiDemo";
  static constexpr const char* kBackAgainMessage = "Press back again to quit";
  // Builds the screen from the template; null (with the reason logged) when it cannot be built.
  static UiDemoController* Build(engine::scene::World& world, const engine::content::ContentStore& store);
};

class UiDemoController : public engine::scene::Component {
 public:
  // Seconds the radial fill takes to go round once.
  static constexpr float kFillPeriod = 3.0f;
  // The colour the screen is cleared to; only the inset bands of the safe area show it.
  static constexpr float kClearColor[3] = {0.10f, 0.11f, 0.14f};

  int clicks() const { return clicks_; }
  bool toggleOn() const;
  int backPresses() const { return backPresses_; }
  std::string backMessage() const;
  // What the summary says of the demo: clicks, toggle, back presses and the screen rectangles
  // ([x, y, width, height] in pixels from the bottom-left) of the parts a picture check looks at.
  nlohmann::ordered_json Summary();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool OnBack();
  void FitSafeArea();
  void ShowClicks();
  engine::ui::Rect ScreenRect(const char* name);

  engine::scene::Ref<engine::ui::RectTransform> safeArea_;
  engine::scene::Ref<engine::ui::Button> button_;
  engine::scene::Ref<engine::ui::Text> clicksLabel_;
  engine::scene::Ref<engine::ui::Toggle> toggle_;
  engine::scene::Ref<engine::ui::Text> toggleLabel_;
  engine::scene::Ref<engine::ui::Image> radial_;
  engine::scene::Ref<engine::ui::Text> backLabel_;
  engine::ui::UiInputRouter::HandlerId backHandler_ = 0;
  int clicks_ = 0;
  int backPresses_ = 0;
};

}  // namespace app
