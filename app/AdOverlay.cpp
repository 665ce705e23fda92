/*
 * Builds a full-screen ad panel out of scene objects and runs it until it is closed. Build
 * assembles the tree under an inactive root, gives the panel component its presentation and
 * callbacks, and wires both buttons to it. Update then adds up elapsed time and rewrites the
 * countdown label. The close button and the back key both end in Close, which marks the panel
 * closed, destroys the root and reports whether the full length was watched.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

engine::ui::RectTransform* Place(engine::scene::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                 glm::vec2 size, glm::vec2 position = {0.0f, 0.0f}) {
  auto* rect = object.AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return rect;
}

engine::ui::Text* Label(engine::scene::World& world, engine::scene::GameObject& parent, const char* name,
                        const std::string& text, float size, glm::vec2 position) {
  engine::scene::GameObject* object = world.CreateGameObject(name, &parent);
  // The row is twice as high as the font size, so the 64 point title gets a row of 128.
  Place(*object, {0.0f, 0.5f}, {1.0f, 0.5f}, {-80.0f, size * 2.0f}, position);
  auto* label = object->AddComponent<engine::ui::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = {1.0f, 1.0f, 1.0f, 1.0f};
  return label;
}

}  // namespace

AdOverlayPanel* AdOverlayPanel::Build(engine::scene::World& world, const sdk::ads::AdPresentation& presentation,
                                      sdk::ads::AdPresenterCallbacks callbacks) {
  engine::scene::GameObject* root = world.CreateGameObject("AdOverlay");
  root->SetPersistent(true);  // a level change under the ad does not take it away
  // Stays inactive until the last step of Build, when the panel's fields, the listeners and the
  // first countdown text are all in place.
  root->SetActive(false);
  root->AddComponent<engine::ui::RectTransform>();
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  canvas->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
  canvas->referenceResolution = {1080.0f, 1920.0f};
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
  scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
  scaler->matchWidthOrHeight = 0.5f;

  // The whole screen is the ad: it takes every touch, and a tap on it is a click.
  engine::scene::GameObject* panel = world.CreateGameObject("Panel", root);
  Place(*panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
  panel->AddComponent<engine::ui::Image>()->color = {0.08f, 0.08f, 0.12f, 0.97f};
  auto* tap = panel->AddComponent<engine::ui::Button>();

  // The match is exact: any other format string is shown as a plain ad.
  bool rewarded = presentation.format == "REWARDED";
  Label(world, *panel, "Title", rewarded ? "Test ad (rewarded)" : "Test ad", 64.0f, {0.0f, 300.0f});
  Label(world, *panel, "Unit", presentation.unit + " (" + presentation.networkName + ")", 40.0f, {0.0f, 180.0f});
  Label(world, *panel, "Placement", presentation.placement, 40.0f, {0.0f, 100.0f});
  engine::ui::Text* countdown = Label(world, *panel, "Countdown", "", 96.0f, {0.0f, -80.0f});

  engine::scene::GameObject* close = world.CreateGameObject("CloseButton", panel);
  Place(*close, {1.0f, 1.0f}, {1.0f, 1.0f}, {140.0f, 140.0f}, {-110.0f, -110.0f});
  close->AddComponent<engine::ui::Image>()->color = {0.85f, 0.85f, 0.9f, 1.0f};
  auto* closeButton = close->AddComponent<engine::ui::Button>();
  engine::scene::GameObject* cross = world.CreateGameObject("Label", close);
  Place(*cross, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
  auto* crossText = cross->AddComponent<engine::ui::Text>();
  crossText->text = "X";
  crossText->fontSize = 72.0f;
  crossText->color = {0.1f, 0.1f, 0.1f, 1.0f};

  // The component sits on the root, so destroying its own object in Close takes the whole tree
  // with it.
  auto* self = root->AddComponent<AdOverlayPanel>();
  self->presentation_ = presentation;
  self->callbacks_ = std::move(callbacks);
  self->countdown_ = countdown;
  // The listeners hold this Ref instead of the raw pointer and look the panel up at each tap; a
  // null result makes the tap do nothing.
  engine::scene::Ref<AdOverlayPanel> ref(self);
  tap->onClick.AddListener([ref] {
    AdOverlayPanel* panelNow = ref.Get();
    // A tap leaves the panel open, so several taps report several clicks, but none is reported
    // once closed_ is set.
    if (panelNow && !panelNow->closed_ && panelNow->callbacks_.clicked) panelNow->callbacks_.clicked();
  });
  closeButton->onClick.AddListener([ref] {
    if (AdOverlayPanel* panelNow = ref.Get()) panelNow->Close();
  });
  self->ShowCountdown();
  root->SetActive(true);
  return self;
}

void AdOverlayPanel::Start() {
  if (engine::ui::UiInputRouter* router = engine::ui::UiInputRouter::Current()) {
    // The id is kept for OnDestroy. With no current router nothing is registered and backHandler_
    // stays 0, which stands for no handler.
    backHandler_ = router->RegisterBackHandler(*this, [this] {
      Close();
      return true;
    });
  }
}

void AdOverlayPanel::Update() {
  if (closed_) return;
  // Unscaled time keeps the countdown running at normal speed while the game is slowed or paused
  // through its time scale.
  elapsed_ += engine::time::Time::unscaledDeltaTime();
  ShowCountdown();
}

void AdOverlayPanel::OnDestroy() {
  if (backHandler_ != 0) {
    if (engine::ui::UiInputRouter* router = engine::ui::UiInputRouter::Current()) router->UnregisterBackHandler(backHandler_);
    backHandler_ = 0;
  }
}

double AdOverlayPanel::remainingSeconds() const { return std::max(0.0, presentation_.watchSeconds - elapsed_); }

void AdOverlayPanel::ShowCountdown() {
  engine::ui::Text* label = countdown_.Get();
  if (!label) return;
  double remaining = remainingSeconds();
  // Rounding up means 4.2 seconds left shows 5 and 0.3 shows 1, so the number never reads 0 before
  // the closing text replaces it.
  label->text = remaining > 0.0 ? std::to_string(static_cast<int>(std::ceil(remaining))) : "Reward ready: close";
  if (remaining <= 0.0 && presentation_.format != "REWARDED") label->text = "Close the ad";
}

void AdOverlayPanel::Close() {
  if (closed_) return;
  // Set before the callback runs, so a second Close, even one made from inside the callback,
  // returns at once and the result is reported a single time.
  closed_ = true;
  bool watchedToEnd = remainingSeconds() <= 0.0;
  // callbacks_ is still read after this call, so Destroy has to leave the component alive until
  // Close returns.
  world().Destroy(&gameObject());
  if (callbacks_.closed) callbacks_.closed(watchedToEnd);
}

}  // namespace app
