#pragma once
// What the HUD's tests share: a frame driver with tweens, the UI input router and a scripted finger,
// a started UI manager on its canvas (540 x 960 screen), a recording audio manager and haptics, the
// shipped content store (its templates and sprites), and a coin flyer template of a known flight time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/anim/tween/TweenRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/ContentStore.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiInputRouter.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/core/EventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "support/FrameDriver.h"
#include "support/RecordingAudio.h"

namespace hud_test {

using engine::scene::GameObject;

constexpr glm::vec2 kScreen{540.0f, 960.0f};

using testing_support::RecordingAudio;

class Finger final : public engine::input::IInputSource {
 public:
  glm::vec2 position{270.0f, 480.0f};
  bool down = false;
  void Poll(engine::input::InputState& state, int64_t, double) override {
    state.SetPointerPosition(position);
    state.SetPointerButton(0, down);
  }
};

// Switches as a test sets them.
struct TestSettings final : game::data::ISettings {
  bool vibration = true;
  bool IsSfxOn() const override { return true; }
  bool IsMusicOn() const override { return true; }
  bool IsVibrationOn() const override { return vibration; }
};

class HudFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    app::RegisterComponentTypes();
    engine::ui::Canvas::SetScreenSize(kScreen);
    engine::ui::Canvas::ResetSafeArea();
    store = std::make_unique<engine::content::ContentStore>(ContentRoot());
    engine::content::ContentStore::SetCurrent(store.get());
    engine::ui::SpriteCache::SetContentRoot(ContentRoot());
    driver.loop().AddSystem(&input);
    router = std::make_unique<engine::ui::UiInputRouter>(driver.world());
    driver.loop().AddSystem(router.get());
    driver.loop().AddSystem(&tweens);
    tweens.Init();
    input.AddSource(&finger);

    audioSystem =
        std::make_unique<engine::audio::AudioSystem>(std::make_unique<engine::audio::NullAudioDevice>(), bank);
    GameObject* audioObject = driver.world().CreateGameObject("Audio");
    audioObject->SetActive(false);
    audio = audioObject->AddComponent<RecordingAudio>();
    audio->SetAudioSystem(audioSystem.get());
    audioObject->SetActive(true);

    if (startUiHere_) {
      ui = game::ui::UIManager::CreateCanvas(driver.world(), nullptr);
      ui->Init(6, 3, 9);
    }
  }

  // Where templates, configuration and sprites come from.
  virtual std::string ContentRoot() const { return std::string(HEWN_SOURCE_DIR) + "/content"; }

  void TearDown() override {
    for (GameObject* root : std::vector<GameObject*>(driver.world().rootObjects())) driver.world().Destroy(root);
    driver.world().FlushDestroyed();
    driver.loop().RemoveSystem(&input);
    driver.loop().RemoveSystem(router.get());
    driver.loop().RemoveSystem(&tweens);
    tweens.KillAll();
    if (engine::content::ContentStore::Current() == store.get()) engine::content::ContentStore::SetCurrent(nullptr);
    ResetStatics();
  }

  static void ResetStatics() {
    game::core::EventManager::ResetForTests();
    game::flow::GameManager::ResetStaticsForTests();
    game::flow::LevelManager::ResetForTests();
    game::ui::UIManager::ResetStaticsForTests();
    engine::input::Input::ResetForTests();
    engine::time::Time::SetTimeScale(1.0f);
  }

  void RunFor(double seconds) { driver.RunFor(seconds); }
  double Now() { return driver.clock().Now(); }

  // A flyer whose flight takes `duration` seconds straight to its target, without swerve or scaling.
  static engine::content::TemplatePtr FlyerTemplate(float duration) {
    auto source = std::make_shared<engine::content::Template>();
    source->address = "TestFlyer";
    source->file = "TestFlyer.json";
    source->root = nlohmann::json::parse(R"({
      "name": "TestFlyer",
      "components": [
        {"type": "RectTransform", "sizeDelta": [40, 40]},
        {"type": "Image", "raycastTarget": false},
        {"type": "UIMoveToTarget", "m_duration": )" +
                                         std::to_string(duration) + R"(, "m_randomSign": false,
         "m_curveInterpolate": {"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]}}
      ]})");
    return source;
  }

  // A plain object at a screen point (the overlay canvas' world units are pixels).
  GameObject* Marker(const std::string& name, const glm::vec3& position) {
    GameObject* marker = driver.world().CreateGameObject(name);
    marker->transform().SetPosition(position);
    return marker;
  }

  testing_support::FrameDriver driver;
  engine::input::InputSystem input;
  std::unique_ptr<engine::ui::UiInputRouter> router;
  Finger finger;
  engine::anim::tween::TweenRunner tweens;
  std::unique_ptr<engine::content::ContentStore> store;
  engine::audio::SoundBank bank;
  std::unique_ptr<engine::audio::AudioSystem> audioSystem;
  RecordingAudio* audio = nullptr;
  sdk::haptics::RecordingHaptics haptics;
  TestSettings settings;
  game::ui::UIManager* ui = nullptr;
  // False: the fixture leaves making and starting the UI manager to the test (the game manager).
  bool startUiHere_ = true;
};

}  // namespace hud_test
