#pragma once
// The base of every screen, popup, message box and floating marker: a component on an object under
// the UI canvas, made from a template and stacked by layer by the UIManager, which also closes it.
// The element keeps what the manager decides for it (layer, lifetime, whether it is unique, blocked
// or closing); closing itself is immediate here, and animated in UIWindow.
//
// The back key: each press goes once to the topmost element that is interactable, not closing and
// answers HandleBack() with true (the engine's UI input router orders them by what is drawn on
// top); the level's own back handling runs only when no element took the press.
//
// Subclasses that override OnEnable or OnDestroy call the base's (it keeps the back-key registration).
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/UiInputRouter.h"
#include "game/ui/UIEnums.h"

namespace game::ui {

class UIElement : public engine::scene::Component {
 public:
  // Written by Construct, by the UI manager and (IsClosing) by a window's own open and close.
  UILifeTime LifeTime = UILifeTime::Permanent;
  bool Removed = false;            // taken out of the manager's map to be destroyed
  bool HasDisabledOthers = false;  // made the elements below it non-interactable when it opened
  UILayer Layer = UILayer::Default;
  bool Interactable = true;
  bool IsClosing = false;  // windows only: a close started and its final action has not run yet
  int PrevIndex = 0;       // child index before the last re-ordering; breaks ties within a layer
  bool IsUnique = false;   // kept and re-activated instead of destroyed and made again

  // Renames the object to `name` (the template's name, the element's key in the manager's map) and
  // stores the rest; the element becomes interactable and not removed or blocking.
  virtual void Construct(const std::string& name, UILifeTime lifeTime, UILayer layer, bool isUnique);
  // Switches every button in the element's subtree, inactive ones included.
  virtual void SetInteractable(bool interactable);
  // DestroySelf destroys the object at once, DisableSelf deactivates it; other actions do nothing.
  virtual void StartClose(FinalAction finalAction);

  // The back key reached this element (it is the topmost interactable one that has not declined
  // yet). True when it took the press; false passes it on to the elements below.
  virtual bool HandleBack() { return false; }

  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::ui::UiInputRouter* backRouter_ = nullptr;
  engine::ui::UiInputRouter::HandlerId backHandler_ = 0;
};

}  // namespace game::ui
