// The shown ad's panel in the window: on top of everything, counting down, closed by its button or the
// back key (early closes are not watched to the end), and a tap on it is a click.
#include "app/AdOverlay.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ui/UiTestSupport.h"
#include "support/FrameDriver.h"

namespace {

// The fixture runs the input system and the UI router as systems of the driver's loop, so a key
// held in `held` takes effect when a frame is run. Clicks and closes are gathered in members that
// the overlay's callbacks write to.
class AdOverlayPanelTest : public ::testing::Test {
 protected:
  AdOverlayPanelTest() : router(driver.world()) {
    driver.loop().AddSystem(&input);
    driver.loop().AddSystem(&router);
    input.AddSource(&held);
  }

  // The overlay object is local and gone on return, so the panel has to live on in the world
  // without it. A missing root object gives null.
  app::AdOverlayPanel* Present(double watchSeconds) {
    app::AdOverlay overlay(driver.world());
    overlay.Present({"rewarded-1", "REWARDED", "chest", "ScriptedNetwork", watchSeconds},
                    {[this] { ++clicks; }, [this](bool watched) { closes.push_back(watched); }});
    engine::scene::GameObject* root = driver.world().Find("AdOverlay");
    return root ? root->GetComponent<app::AdOverlayPanel>() : nullptr;
  }
  // A missing root or label object gives an empty text, which fails a comparison instead of
  // crashing.
  std::string Countdown() {
    engine::scene::GameObject* root = driver.world().Find("AdOverlay");
    engine::scene::Transform* found = root ? root->transform().Find("Panel/Countdown") : nullptr;
    return found ? found->gameObject().GetComponent<engine::ui::Text>()->text : "";
  }
  // The root is used unchecked, so call this only while the overlay is in the world.
  engine::ui::Button* ButtonAt(const char* path) {
    engine::scene::Transform* found = driver.world().Find("AdOverlay")->transform().Find(path);
    return found ? found->gameObject().GetComponent<engine::ui::Button>() : nullptr;
  }

  // Must stay declared above `router`, which is constructed from this driver's world.
  testing_support::FrameDriver driver;
  engine::input::InputSystem input;
  ui_test::HeldInput held;
  engine::ui::UiInputRouter router;
  int clicks = 0;
  std::vector<bool> closes;
};

TEST_F(AdOverlayPanelTest, ItCountsDownOnTopAndTheBackKeyClosesItEarly) {
  app::AdOverlayPanel* panel = Present(3.0);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().GetComponent<engine::ui::Canvas>()->sortingOrder, app::AdOverlayPanel::kSortingOrder);
  driver.Frames(1);
  EXPECT_EQ(Countdown(), "3");
  // About 1.5 s or a little less of the 3 s are left here and the label says 2, so the seconds are
  // rounded up.
  driver.RunFor(1.5);
  EXPECT_EQ(Countdown(), "2");
  held.back = true;
  driver.Frames(1);
  held.back = false;
  EXPECT_TRUE(router.backHandledThisFrame()) << "the ad takes the back key from the game";
  EXPECT_EQ(closes, (std::vector<bool>{false}));
  driver.Frames(2);
  EXPECT_EQ(driver.world().Find("AdOverlay"), nullptr) << "the panel goes once closed";
  EXPECT_EQ(closes.size(), 1u) << "closed once";
}

TEST_F(AdOverlayPanelTest, ATapIsAClickAndTheCloseButtonAfterTheCountdownIsWatched) {
  ASSERT_NE(Present(1.0), nullptr);
  driver.Frames(1);
  ASSERT_NE(ButtonAt("Panel"), nullptr);
  ButtonAt("Panel")->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(closes.empty()) << "a click does not close the ad";
  // Together with the frame already run this passes the 1 s watch time, so the close counts as
  // watched.
  driver.RunFor(1.1);
  ASSERT_NE(ButtonAt("Panel/CloseButton"), nullptr);
  ButtonAt("Panel/CloseButton")->Click();
  EXPECT_EQ(closes, (std::vector<bool>{true}));
}

}  // namespace
