// The vignette as the player uses it: the shipped player template carries it on its camera and the
// player finds it there; a hit that leaves health shows nothing; the death shows the damage look,
// which stays. Drawn by the headless renderer in a running level.
#include <gtest/gtest.h>

#include <optional>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/render/HeadlessRenderer.h"
#include "game/effects/Vignette.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

using game::data::VignetteConfig;
using game::effects::Vignette;

class PlayerVignetteTest : public player_test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    driver.loop().AddSystem(&renderer);
    playerConfig.vignetteDamageConfig = {{1.0f, 0.1f, 0.1f, 1.0f}, 0.5f, 1.0f, true};
    playerConfig.vignetteFlashConfig = {{1.0f, 1.0f, 1.0f, 1.0f}, 0.2f, 0.5f, false};
    playerConfig.vignetteDeathConfig = {{0.1f, 0.1f, 1.0f, 1.0f}, 0.5f, 1.0f, true};
    // This fixture's player is built in code; give it the real vignette on its camera, as the
    // template does, and set it up again so the vignette gets its looks from the player.
    beforeFirstFrame = [this] {
      screen = camera->gameObject().AddComponent<Vignette>();
      player->vignette = screen;
      player->Init(level->Spline(), playerConfig, &level->transform());
    };
  }
  void TearDown() override {
    driver.loop().RemoveSystem(&renderer);
    PlayerFixture::TearDown();
  }
  std::optional<engine::render::PostDrawRecord> Drawn() const {
    for (const auto& d : renderer.lastPostDraws()) {
      if (d.effect == screen) return d;
    }
    return std::nullopt;
  }

  engine::render::HeadlessRenderer renderer{driver.world(), 540, 960};
  Vignette* screen = nullptr;
};

TEST_F(PlayerVignetteTest, TheShippedTemplateCarriesTheVignetteOnTheCameraWhereThePlayerFindsIt) {
  app::RegisterComponentTypes();
  engine::content::ContentStore store{std::string(HEWN_SOURCE_DIR) + "/content"};
  std::string error;
  engine::content::TemplatePtr source = store.LoadTemplate("Player", error);
  ASSERT_TRUE(source) << error;
  engine::content::ContentErrors errors;
  engine::scene::GameObject* made =
      engine::content::TemplateInstantiator::Instantiate(*source, driver.world(), nullptr, errors, &store);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  engine::scene::Transform* cameraTransform = made->transform().Find("CameraRoot/MainCamera");
  ASSERT_NE(cameraTransform, nullptr);
  auto* onCamera = cameraTransform->gameObject().GetComponent<Vignette>();
  ASSERT_NE(onCamera, nullptr);
  auto* madePlayer = made->GetComponent<game::player::Player>();
  ASSERT_NE(madePlayer, nullptr);
  EXPECT_EQ(madePlayer->vignette.Get(), onCamera);
  EXPECT_FALSE(onCamera->enabled()) << "off until the player needs it";
}

TEST_F(PlayerVignetteTest, AHitThatLeavesHealthShowsNothing) {
  StartPlaying();
  Hit();
  ASSERT_EQ(player->Health(), 2);
  RunFor(0.3);
  EXPECT_FALSE(screen->enabled());
  EXPECT_FALSE(Drawn());
}

TEST_F(PlayerVignetteTest, TheDeathShowsTheDamageLookAndItStays) {
  StartPlaying();
  Hit(3);
  ASSERT_FALSE(player->IsAlive());
  driver.Frames(6);  // 0.1 s of the 0.25 s rise
  auto rising = Drawn();
  ASSERT_TRUE(rising);
  EXPECT_EQ(rising->material.GetColor("_Color"), playerConfig.vignetteDamageConfig.color) << "the damage look";
  EXPECT_NEAR(rising->material.GetFloat("_Falloff"), 0.4f, 0.01f);
  RunFor(2.0);
  auto held = Drawn();
  ASSERT_TRUE(held) << "the damage look stays after playing";
  EXPECT_GT(held->material.GetFloat("_Falloff"), 0.9f);
  EXPECT_EQ(held->material.GetColor("_Color"), playerConfig.vignetteDamageConfig.color);
  EXPECT_TRUE(held->toWindow);
}

}  // namespace
