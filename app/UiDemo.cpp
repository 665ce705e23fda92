/*
 * Puts a template-built UI screen into the world and keeps it live through one controller
 * component. Build sets the background, instantiates the template and adds the controller to its
 * root. Awake then finds the parts by name and wires the listeners, Start registers for the back
 * key, Update refreshes the layout and the radial fill, and OnDestroy gives the back handler up.
 * The parts are held as Refs and tested for null at each use, so a template that lacks one loses
 * that feature and the rest still runs.
 */
#include "app/UiDemo.h"

#include <cmath>

#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace app {

using engine::core::Log;
using engine::scene::GameObject;

namespace {

GameObject* FindByName(GameObject& root, const std::string& name) {
  GameObject* found = nullptr;
  root.VisitDepthFirst(true, [&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

// A missing object and an object without a T log the same error and both give null, which the
// caller stores as it is.
template <class T>
T* FindComponent(GameObject& root, const char* name) {
  GameObject* object = FindByName(root, name);
  T* component = object ? object->GetComponent<T>() : nullptr;
  if (!component) Log::Error(std::string("UiDemo: Build: the template has no ") + name + " with its component");
  return component;
}

// Four plain numbers in braces become a JSON array, not an object.
nlohmann::ordered_json RectJson(const engine::ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

UiDemoController* UiDemo::Build(engine::scene::World& world, const engine::content::ContentStore& store) {
  // No camera: the screen is cleared to this colour and the canvas drawn over it.
  auto& settings = engine::render::RenderSettings::Current();
  const float* clear = UiDemoController::kClearColor;
  settings.skyHorizonColor = {clear[0], clear[1], clear[2], 1.0f};
  settings.fog = false;

  std::string error;
  engine::content::TemplatePtr source = store.LoadTemplate(kTemplate, error);
  if (!source) {
    Log::Error("UiDemo: Build: " + error);
    return nullptr;
  }
  GameObject* root = engine::content::TemplateInstantiator::Instantiate(*source, world);
  if (!root) {
    Log::Error(std::string("UiDemo: Build: the template \"") + kTemplate + "\" built nothing");
    return nullptr;
  }
  // The controller searches from its own object, so it has to sit on the template's root to find
  // the parts.
  return root->AddComponent<UiDemoController>();
}

void UiDemoController::Awake() {
  GameObject& root = gameObject();
  safeArea_ = FindComponent<engine::ui::RectTransform>(root, "SafeArea");
  button_ = FindComponent<engine::ui::Button>(root, "ClickButton");
  clicksLabel_ = FindComponent<engine::ui::Text>(root, "ClicksLabel");
  toggle_ = FindComponent<engine::ui::Toggle>(root, "SoundToggle");
  toggleLabel_ = FindComponent<engine::ui::Text>(root, "ToggleLabel");
  radial_ = FindComponent<engine::ui::Image>(root, "RadialFill");
  backLabel_ = FindComponent<engine::ui::Text>(root, "BackMessage");

  if (engine::ui::Button* button = button_.Get()) {
    button->onClick.AddListener([this] {
      ++clicks_;
      ShowClicks();
    });
  }
  if (engine::ui::Toggle* toggle = toggle_.Get()) {
    toggle->AddListener([this](bool on) {
      if (engine::ui::Text* label = toggleLabel_.Get()) label->text = on ? "Sound: on" : "Sound: off";
    });
    // The listener only covers later changes; this makes the label match the state the toggle
    // starts in.
    if (engine::ui::Text* label = toggleLabel_.Get()) label->text = toggle->isOn() ? "Sound: on" : "Sound: off";
  }
  ShowClicks();
  FitSafeArea();
}

void UiDemoController::Start() {
  if (engine::ui::UiInputRouter* router = engine::ui::UiInputRouter::Current()) {
    backHandler_ = router->RegisterBackHandler(*this, [this] { return OnBack(); });
  } else {
    Log::Warning("UiDemoController: Start: no UI input router; the back key is not handled");
  }
}

void UiDemoController::OnDestroy() {
  // Zero means no handler is registered, as when Start found no router.
  if (backHandler_ == 0) return;
  if (engine::ui::UiInputRouter* router = engine::ui::UiInputRouter::Current()) router->UnregisterBackHandler(backHandler_);
  backHandler_ = 0;
}

// Returns true for the first press too: the window loop leaves the game on a back press that the
// UI did not handle. The count is never reset, so the second press quits however long after the
// first it comes.
bool UiDemoController::OnBack() {
  ++backPresses_;
  if (backPresses_ == 1) {
    if (engine::ui::Text* label = backLabel_.Get()) label->text = UiDemo::kBackAgainMessage;
  } else {
    engine::platform::Application::Quit();
  }
  return true;
}

void UiDemoController::Update() {
  FitSafeArea();
  if (engine::ui::Image* radial = radial_.Get()) {
    // Only the fraction of a turn is kept: at 7.5 seconds with a period of 3, turns is 2.5 and the
    // fill is 0.5.
    double turns = engine::time::Time::unscaledTime() / kFillPeriod;
    radial->fillAmount = static_cast<float>(turns - std::floor(turns));
  }
}

// The anchors carry the whole layout, so size and position offsets are zeroed to leave nothing
// added to them.
void UiDemoController::FitSafeArea() {
  engine::ui::RectTransform* safe = safeArea_.Get();
  if (!safe) return;
  engine::ui::Canvas::SafeAreaAnchors(safe->anchorMin, safe->anchorMax);
  safe->sizeDelta = {0.0f, 0.0f};
  safe->anchoredPosition = {0.0f, 0.0f};
}

void UiDemoController::ShowClicks() {
  if (engine::ui::Text* label = clicksLabel_.Get()) label->text = "Clicks: " + std::to_string(clicks_);
}

bool UiDemoController::toggleOn() const {
  engine::ui::Toggle* toggle = toggle_.Get();
  return toggle && toggle->isOn();
}

// Reads the label itself, so before the first back press this is whatever text the template gave
// it.
std::string UiDemoController::backMessage() const {
  engine::ui::Text* label = backLabel_.Get();
  return label ? label->text : std::string();
}

engine::ui::Rect UiDemoController::ScreenRect(const char* name) {
  GameObject* object = FindByName(gameObject(), name);
  engine::ui::RectTransform* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return {};
  auto corners = rect->GetWorldCorners();
  // Corners 0 and 2 are opposite ones, low and high: (40, 100) and (240, 160) give x 40, y 100,
  // width 200, height 60.
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

nlohmann::ordered_json UiDemoController::Summary() {
  // Fitted again before measuring, so the rectangles do not depend on when Update last ran.
  FitSafeArea();
  nlohmann::ordered_json rects;
  for (const char* name : {"SafeArea", "ClickButton", "ClicksLabel", "SoundToggle", "Title"}) rects[name] = RectJson(ScreenRect(name));
  glm::vec2 screen = engine::ui::Canvas::screenSize();
  // Stays an empty array when the button or its target graphic is missing.
  nlohmann::ordered_json colour = nlohmann::ordered_json::array();
  if (engine::ui::Button* button = button_.Get()) {
    if (engine::ui::Graphic* graphic = button->targetGraphic()) {
      glm::vec4 c = graphic->color;
      // Channels go from 0..1 to 0..255, rounded to nearest: 0.5 gives 127.5 and so 128. Alpha is
      // left out.
      colour = {std::lround(c.r * 255.0f), std::lround(c.g * 255.0f), std::lround(c.b * 255.0f)};
    }
  }
  return {{"name", "ui"},
          {"clicks", clicks_},
          {"toggle", toggleOn()},
          {"backPresses", backPresses_},
          {"backMessage", backMessage()},
          {"screen", {screen.x, screen.y}},
          {"clearColor", {std::lround(kClearColor[0] * 255.0f), std::lround(kClearColor[1] * 255.0f),
                          std::lround(kClearColor[2] * 255.0f)}},
          {"buttonColor", colour},
          {"rects", rects}};
}

}  // namespace app
