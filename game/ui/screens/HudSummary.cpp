/*
 * Describes the state of the lobby and the HUD as one JSON object. Describe first writes the
 * values that do not depend on an open window, then the details of the lobby or, if that is
 * closed, of the HUD; with both active only the lobby is detailed. The helpers above it turn UI
 * objects into rectangles and texts and leave out or blank what is missing.
 */
#include "game/ui/screens/HudSummary.h"

#include <cmath>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/currency/CurrencyDisplayManager.h"
#include "game/ui/currency/UIFlyerSpawner.h"
#include "game/ui/currency/UIKeyDisplay.h"
#include "game/ui/screens/GameWindow.h"
#include "game/ui/screens/LobbyWindow.h"

namespace game::ui::screens {

namespace {

using Json = nlohmann::ordered_json;

// The upright box around the element's world corners, so a rotated element gives its enclosing
// box. Corners reaching from (10, 20) to (110, 60) give x 10, y 20, width 100, height 40. Without
// a RectTransform the result is a default rectangle.
engine::ui::Rect ScreenRect(engine::scene::GameObject& object) {
  auto* rect = object.GetComponent<engine::ui::RectTransform>();
  if (!rect) return {};
  auto corners = rect->GetWorldCorners();
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const auto& corner : corners) {
    lo = glm::min(lo, glm::vec2(corner));
    hi = glm::max(hi, glm::vec2(corner));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// An array in the order x, y, width, height.
Json RectJson(const engine::ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// The two overloads let AddRect take references to objects and to components alike.
engine::scene::GameObject* ObjectOf(engine::scene::GameObject* object) { return object; }
engine::scene::GameObject* ObjectOf(engine::scene::Component* component) {
  return component ? &component->gameObject() : nullptr;
}

// Missing or inactive objects get no entry, so a name in the result means that the object was
// active in the hierarchy.
template <class T>
void AddRect(Json& rects, const char* name, const engine::scene::Ref<T>& reference) {
  engine::scene::GameObject* object = ObjectOf(reference.Get());
  if (object && object->activeInHierarchy()) rects[name] = RectJson(ScreenRect(*object));
}

std::string LabelText(const engine::scene::Ref<CurrentLevelLabel>& label) {
  CurrentLevelLabel* l = label.Get();
  engine::ui::Text* text = l ? l->label.Get() : nullptr;
  return text ? text->text : std::string();
}

// The visible graphics of `window` whose rectangle reaches out of the safe area by more than a pixel.
Json OutsideSafeArea(engine::scene::GameObject& window) {
  const engine::ui::Rect safe = engine::ui::Canvas::safeArea();
  // Made an array from the start, so a window with nothing outside gives [] and not null.
  Json outside = Json::array();
  for (engine::ui::Graphic* graphic : window.GetComponentsInChildren<engine::ui::Graphic>()) {
    // Fully transparent graphics cannot be seen, so they may reach anywhere.
    if (graphic->drawColor().a <= 0.0f) continue;
    const engine::ui::Rect r = ScreenRect(graphic->gameObject());
    if (r.width <= 0.0f || r.height <= 0.0f) continue;
    // One pixel of slack on each side absorbs rounding in the layout: with the safe area's left
    // edge at 50, a graphic starting at 49 passes and one at 48 is listed.
    const bool inside = r.xMin() >= safe.xMin() - 1.0f && r.yMin() >= safe.yMin() - 1.0f &&
                        r.xMax() <= safe.xMax() + 1.0f && r.yMax() <= safe.yMax() + 1.0f;
    if (!inside) outside.push_back(graphic->gameObject().name());
  }
  return outside;
}

}  // namespace

Json HudSummary::Describe() {
  Json hud;
  UIManager* manager = UIManager::Instance();
  // The cast gives null for a missing window as well as for one of another class, so the checks on
  // lobby and game below cover both cases and a missing manager.
  auto* lobby = manager ? dynamic_cast<LobbyWindow*>(manager->LobbyWindow()) : nullptr;
  auto* game = manager ? dynamic_cast<GameWindow*>(manager->GameWindow()) : nullptr;
  const bool lobbyOpen = lobby && lobby->gameObject().activeInHierarchy();
  const bool hudOpen = game && game->gameObject().activeInHierarchy();
  hud["lobbyOpen"] = lobbyOpen;
  hud["hudOpen"] = hudOpen;

  flow::GameManager* gameManager = flow::GameManager::Instance();
  currency::CurrencyDisplayManager* coins = gameManager ? gameManager->CoinDisplayManager() : nullptr;
  // Without a game manager or coin display the key is still written, with 0, so readers need not
  // test for it.
  hud["coinsShown"] = coins ? coins->CurrentValue() : 0;
  currency::UIFlyerSpawner* spawner = coins ? coins->m_flyerSpawner.Get() : nullptr;
  hud["coinFlyers"] = spawner ? spawner->flyersSpawned() : 0;
  // Static, so the number is there even when no key display is on screen.
  hud["keysShown"] = currency::UIKeyDisplay::KeysToShow();

  const glm::vec2 screen = engine::ui::Canvas::screenSize();
  hud["screen"] = {screen.x, screen.y};
  hud["safeArea"] = RectJson(engine::ui::Canvas::safeArea());

  // An object from the start, so "rects" is {} when neither window is open.
  Json rects = Json::object();
  if (lobbyOpen) {
    hud["levelLabel"] = LabelText(lobby->currentLevelLabel);
    // Each reference is tested before it is followed; a gap anywhere in the chain gives an empty
    // text.
    hud["coinsText"] =
        lobby->coinDisplay && lobby->coinDisplay->m_textCoins ? lobby->coinDisplay->m_textCoins->text : "";
    AddRect(rects, "LevelLabel", lobby->currentLevelLabel);
    AddRect(rects, "StartButton", lobby->startGameButton);
    AddRect(rects, "SettingsButton", lobby->settingsButton);
    AddRect(rects, "ShopButton", lobby->shopButton);
    AddRect(rects, "Coins", lobby->coinDisplay);
    // AddRect copes with an empty end point, but the coin display has to be tested here before its
    // member is read.
    if (lobby->coinDisplay) AddRect(rects, "CoinIcon", lobby->coinDisplay->m_flyerEndPoint);
    hud["outsideSafeArea"] = OutsideSafeArea(lobby->gameObject());
  } else if (hudOpen) {
    hud["levelLabel"] = LabelText(game->currentLevelLabel);
    hud["coinsText"] = game->coinDisplay && game->coinDisplay->m_textCoins ? game->coinDisplay->m_textCoins->text : "";
    LevelProgressBar* bar = game->levelProgressBar.Get();
    engine::ui::Image* fill = bar ? bar->fillImage.Get() : nullptr;
    hud["progress"] = fill ? fill->fillAmount : 0.0f;
    hud["keyDisplayShown"] = game->IsKeyDisplayShown();
    AddRect(rects, "LevelLabel", game->currentLevelLabel);
    AddRect(rects, "ProgressBar", game->levelProgressBar);
    AddRect(rects, "RestartButton", game->restartButton);
    // The HUD's configuration can switch the coins off; then this entry is left out, though
    // "coinsText" above is still written.
    AddRect(rects, "Coins", game->coinDisplay);
    if (game->coinDisplay) AddRect(rects, "CoinIcon", game->coinDisplay->m_flyerEndPoint);
    hud["outsideSafeArea"] = OutsideSafeArea(game->gameObject());
  }
  // ordered_json keeps the order of insertion, so a new "rects" key comes last in the output.
  hud["rects"] = rects;
  return hud;
}

}  // namespace game::ui::screens
