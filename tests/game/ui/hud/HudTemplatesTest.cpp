// The shipped templates of the lobby, the HUD, the currency displays, the coin flyer, the spinner and
// the combo markers build without a problem and carry what the game looks for on them; the coin
// flyer's curves bring it onto its target, so it always arrives and goes.
#include <gtest/gtest.h>

#include "engine/content/TemplateInstantiator.h"
#include "game/ui/UIManager.h"
#include "game/ui/currency/CurrencyDisplayManager.h"
#include "game/ui/currency/UIFlyerSpawner.h"
#include "game/ui/currency/UIMoveToTarget.h"
#include "game/ui/screens/GameWindow.h"
#include "game/ui/screens/LoadingPanel.h"
#include "game/ui/screens/LobbyWindow.h"
#include "game/ui/screens/UIHitFeedback.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using hud_test::GameObject;

// Checks shipped content against the component fields that game code reads, so a renamed or
// dropped part in a template fails here first. Both tests go through Build, which loads a template
// from the fixture's store and instantiates it under the started UI manager's element parent,
// collecting content errors for the caller to judge. The first test walks a table of addresses and
// predicates, then checks the names held by the game configuration; the second runs frames to
// watch one flyer complete its flight.
class HudTemplatesTest : public hud_test::HudFixture {
 protected:
  // A template that fails to load is recorded as a test failure with the store's message and comes
  // back as nullptr, so callers assert on the result before using it. Problems met while
  // instantiating don't stop the build here; they land in errors. The new object hangs under the
  // UI manager's element parent, so the fixture's TearDown removes it with the rest of the world.
  GameObject* Build(const std::string& address, engine::content::ContentErrors& errors) {
    std::string error;
    engine::content::TemplatePtr source = store->LoadTemplate(address, error);
    EXPECT_TRUE(source) << error;
    if (!source) return nullptr;
    return engine::content::TemplateInstantiator::Instantiate(
        *source, driver.world(), &ui->ParentOfElements()->gameObject(), errors, store.get());
  }
};

TEST_F(HudTemplatesTest, EachTemplateBuildsCleanlyWithItsParts) {
  struct Case {
    const char* address;
    std::function<bool(GameObject&)> carries;
    const char* what;
  };
  const Case cases[] = {
      {"LobbyWindow",
       [](GameObject& o) {
         auto* lobby = o.GetComponent<game::ui::screens::LobbyWindow>();
         // The order matters: each pointer is tested before the last line reads through
         // locationLevelsBar, so a missing part gives false instead of a crash. The two icon lists
         // must have equal length.
         return lobby && lobby->currentLevelLabel && lobby->locationLevelsBar && lobby->lobbyTutorialsHandler &&
                lobby->coinDisplay && lobby->startGameButton && lobby->settingsButton && lobby->shopButton &&
                lobby->locationLevelsBar->levelIcons.size() == lobby->locationLevelsBar->locationIcons.size();
       },
       "a lobby with every part found"},
      {"GameWindow",
       [](GameObject& o) {
         auto* hud = o.GetComponent<game::ui::screens::GameWindow>();
         return hud && hud->currentLevelLabel && hud->levelProgressBar && hud->levelProgressBar->fillImage &&
                hud->coinDisplay && hud->keyDisplay && hud->restartButton && hud->throwKnifeButton &&
                !hud->IsKeyDisplayShown();
       },
       "a HUD with every part found, its key counter hidden"},
      {"GameCurrencyDisplays",
       [](GameObject& o) {
         auto* coins = o.transform().Find("CoinDisplayManager");
         auto* keys = o.transform().Find("KeyDisplayManager");
         auto* coinManager =
             coins ? coins->gameObject().GetComponent<game::ui::currency::CurrencyDisplayManager>() : nullptr;
         auto* keyManager =
             keys ? keys->gameObject().GetComponent<game::ui::currency::CurrencyDisplayManager>() : nullptr;
         // Both managers must exist before their members are read. The key counter is expected to
         // have flyer spawning switched off, unlike the coins, which need a spawner, a start
         // transform and a flyer template.
         return coinManager && keyManager && coinManager->m_flyerSpawner &&
                coinManager->m_flyerSpawnerData.startTransform && coinManager->m_flyerSpawnerData.FlyerTemplate() &&
                !keyManager->m_flyerSpawnEnabled;
       },
       "coin and key counters, the coins with flyers from their start point"},
      {"GameCoinFlyer", [](GameObject& o) { return o.GetComponent<game::ui::currency::UIMoveToTarget>() != nullptr; },
       "a flyer"},
      {"GameLoadingPanel",
       [](GameObject& o) {
         auto* panel = o.GetComponent<game::ui::screens::LoadingPanel>();
         return panel && panel->rotationRoot;
       },
       "a spinner"},
      {"ComboFeedback_Double",
       [](GameObject& o) { return o.GetComponent<game::ui::screens::UIHitFeedback>() != nullptr; }, "a combo marker"},
      {"ComboFeedback_Triple",
       [](GameObject& o) { return o.GetComponent<game::ui::screens::UIHitFeedback>() != nullptr; }, "a combo marker"},
      {"ComboFeedback_Mega",
       [](GameObject& o) { return o.GetComponent<game::ui::screens::UIHitFeedback>() != nullptr; }, "a combo marker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // A fresh list for each case keeps one template's problems from being reported under the next
    // address.
    engine::content::ContentErrors errors;
    GameObject* made = Build(c.address, errors);
    // This ends the whole test, not just the case, because the predicate below dereferences the
    // object.
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
    EXPECT_TRUE(c.carries(*made)) << c.what;
  }
  // The combo markers are the ones the game configuration names.
  game::data::GameConfig config;
  engine::content::ContentErrors errors;
  store->LoadRecord("config/GameConfig.json", config, errors);
  for (const auto& combo : config.m_combos) EXPECT_TRUE(store->HasAddress(combo.prefabToSpawn)) << combo.prefabToSpawn;
  for (const auto& sprite : config.m_levelIcons) {
    EXPECT_TRUE(std::filesystem::exists(ContentRoot() + "/ui/sprites/" + sprite + ".png")) << sprite;
  }
}

TEST_F(HudTemplatesTest, TheCoinFlyerLandsOnItsTarget) {
  engine::content::ContentErrors errors;
  GameObject* made = Build("GameCoinFlyer", errors);
  ASSERT_NE(made, nullptr);
  auto* flyer = made->GetComponent<game::ui::currency::UIMoveToTarget>();
  EXPECT_FLOAT_EQ(flyer->m_curveInterpolate.Evaluate(1.0f), 1.0f) << "all the way at the end of the flight";
  EXPECT_FLOAT_EQ(flyer->m_curveHorizontal.Evaluate(1.0f), 0.0f) << "no swerve left at the end";
  EXPECT_TRUE(flyer->m_destroyIfReachedTarget);
  GameObject* target = Marker("Target", {500.0f, 900.0f, 0.0f});
  made->transform().SetPosition({100.0f, 100.0f, 0.0f});
  flyer->Create(target);
  // The raw pointer can't tell whether its object still exists, so this reference is taken before
  // the flight and tests false once the object is destroyed.
  engine::scene::Ref<GameObject> alive(made);
  // The duration is read while the flyer still exists; the extra 0.1 s leaves room for the frames
  // that finish the flight and remove the object.
  RunFor(flyer->m_duration + 0.1);
  EXPECT_FALSE(alive) << "it reached the target and went";
}

}  // namespace
