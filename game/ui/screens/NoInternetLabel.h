#pragma once
// A short "no internet" notice that rises and fades in, drifts on and fades out, then hides. The
// rewarded-ad buttons and the settings window's consent button show it when there is no connection.
// Showing it while it is already up does not restart it.
//
//   { "type": "NoInternetLabel", "Label": "Text",
//     "Config": { "SpawnPositionInY": -40, "MaxPositionInY": 40, "MinPositionInY": 80,
//                 "DurationFromSpawnToMaxYPosition": 0.4, "DurationFromMaxToMinYPosition": 1.2 } }
//
// Label is a path below this object to a Text ("": the Text here); its RectTransform moves.
#include <string>

#include "engine/anim/tween/Sequence.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/NoInternetLabelConfig.h"

namespace game::ui::screens {

class NoInternetLabel : public engine::scene::Component {
 public:
  engine::scene::Ref<engine::ui::Text> Label;
  NoInternetLabelConfig Config;

  void Show();
  // Transparent at once; the next Show plays again.
  void Hide();
  bool IsVisible() const { return _isVisible; }

  void Awake() override { Resolve(); }
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("Label", labelPath_);
    v("Config", Config);
  }

 private:
  void SetAlpha(float alpha);
  float Alpha() const;
  void SetY(float y);
  float Y() const;

  void Resolve();

  std::string labelPath_;
  bool resolved_ = false;
  bool _isVisible = false;
  engine::anim::tween::SequencePtr _tween;
};

}  // namespace game::ui::screens
