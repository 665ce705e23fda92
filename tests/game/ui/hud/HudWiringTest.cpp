// What the HUD is wired to in a running game: enemies killed in quick succession open the combo's
// marker on the UI manager, which closes by itself; and the slice tutorial's hint, on its own canvas,
// shown and hidden through the HUD and gone whenever the HUD opens or closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/Enemy.h"
#include "game/tutorial/SliceTutorial.h"
#include "game/ui/screens/UIHitFeedback.h"
#include "tests/game/ui/hud/HudGameSupport.h"

namespace {

using game::tutorial::SliceTutorial;
using game::tutorial::SliceTutorialViewData;
using hud_test::GameObject;

// The shipped combos: how many kills in one moment, and the marker that shows for them.
struct ComboCase {
  int kills;
  const char* marker;
};

class HudComboFeedbackTest : public hud_test::HudGameFixture {
 protected:
  void SetUp() override {
    HudGameFixture::SetUp();
    if (HasFatalFailure()) return;
    StartByButton();
    ASSERT_TRUE(Open(Hud()));
    // Only the death notice is needed of an enemy; an inactive one runs nothing of its own.
    GameObject* object = driver.world().CreateGameObject("Enemy");
    object->SetActive(false);
    enemy = object->AddComponent<game::enemies::Enemy>();
  }
  void Kill(int count) {
    for (int i = 0; i < count; ++i) game::enemies::Enemy::OnEnemyDied().Invoke(*enemy);
  }
  // The combo markers open on the UI, by name.
  std::vector<std::string> Markers() const {
    std::vector<std::string> names;
    engine::scene::Transform* parent = ui->ParentOfElements();
    for (size_t i = 0; parent && i < parent->childCount(); ++i) {
      GameObject& child = parent->GetChild(i)->gameObject();
      if (child.activeInHierarchy() && child.GetComponent<game::ui::screens::UIHitFeedback>()) {
        names.push_back(child.name());
      }
    }
    return names;
  }

  game::enemies::Enemy* enemy = nullptr;
};

class HudComboMarkerTest : public HudComboFeedbackTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(HudComboMarkerTest, KillsInQuickSuccessionOpenTheirMarkerWhichClosesByItself) {
  const ComboCase& combo = GetParam();
  EXPECT_TRUE(Markers().empty());
  Kill(combo.kills);
  RunFor(0.1);
  ASSERT_EQ(Markers(), std::vector<std::string>{combo.marker}) << "only the largest combo reached shows";
  game::ui::UIElement* marker = ui->GetUIElement(combo.marker);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Layer, game::ui::UILayer::ComboHitFeedback);
  EXPECT_TRUE(Hud()->Interactable) << "the HUD stays usable under the marker";
  EXPECT_TRUE(Hud()->restartButton->interactable);
  EXPECT_EQ(ui->PopupWindowCount(), 0);

  engine::scene::Ref<GameObject> object(&marker->gameObject());
  RunFor(0.9);
  EXPECT_TRUE(object) << "it shows for its time";
  RunFor(0.4);
  EXPECT_FALSE(object) << "it closed itself through the UI manager";
  EXPECT_EQ(ui->GetUIElement(combo.marker), nullptr);
  EXPECT_TRUE(Markers().empty());
  EXPECT_TRUE(Open(Hud()));
}

INSTANTIATE_TEST_SUITE_P(ShippedCombos, HudComboMarkerTest,
                         ::testing::Values(ComboCase{2, "ComboFeedback_Double"}, ComboCase{3, "ComboFeedback_Triple"},
                                           ComboCase{5, "ComboFeedback_Mega"}),
                         [](const ::testing::TestParamInfo<ComboCase>& info) {
                           return std::to_string(info.param.kills) + "Kills";
                         });

TEST_F(HudComboFeedbackTest, ASingleKillOrKillsTooFarApartShowNoMarker) {
  Kill(1);
  RunFor(2.1);  // too long ago for the double (1.5 s) and the triple (2 s)
  Kill(1);
  RunFor(0.2);
  EXPECT_TRUE(Markers().empty());
  Kill(1);
  RunFor(0.1);
  EXPECT_EQ(Markers(), std::vector<std::string>{"ComboFeedback_Double"}) << "a kill close enough still does";
}

class HudSliceHintTest : public hud_test::HudGameFixture {
 protected:
  void SetUp() override {
    HudGameFixture::SetUp();
    if (HasFatalFailure()) return;
    hint = SliceTutorial::Current();
    ASSERT_NE(hint, nullptr) << "the game made the hint on its own canvas";
    StartByButton();
    ASSERT_TRUE(Open(Hud()));
  }
  static SliceTutorialViewData Data() {
    SliceTutorialViewData data;
    data.StartDelayDuration = 0.1f;
    data.AnimationLoopDuration = 0.5f;
    return data;
  }
  bool HintUp() const { return hint->hint && hint->hint->activeInHierarchy(); }

  SliceTutorial* hint = nullptr;
};

TEST_F(HudSliceHintTest, TheTutorialsEnterAndExitShowAndHideTheGamesHintThroughTheHud) {
  EXPECT_FALSE(HintUp());
  ui->SliceTutorialTriggerEnterListener(Data());
  RunFor(0.3);
  EXPECT_EQ(Hud()->SliceTutorialHint(), hint);
  EXPECT_TRUE(HintUp());
  EXPECT_TRUE(hint->IsShowing());
  ui->SliceTutorialTriggerExitListener();
  EXPECT_FALSE(HintUp());
  EXPECT_FALSE(hint->IsShowing()) << "its loop stopped too";
  RunFor(1.0);
  EXPECT_FALSE(HintUp()) << "and it stays hidden";
}

TEST_F(HudSliceHintTest, TheHintGoesWhenTheHudClosesAndWhenItOpens) {
  // The level is left in the middle of its tutorial: the lobby comes without the hint over it.
  ui->SliceTutorialTriggerEnterListener(Data());
  RunFor(0.3);
  ASSERT_TRUE(HintUp());
  Tap(Hud()->restartButton->gameObject());
  RunFor(0.5);
  ASSERT_TRUE(Open(Lobby()));
  EXPECT_FALSE(Open(Hud()));
  EXPECT_FALSE(HintUp());
  EXPECT_FALSE(hint->IsShowing());

  // A hint shown while the HUD was closed does not outlast the HUD's opening.
  hint->Show(Data());
  RunFor(0.3);
  ASSERT_TRUE(HintUp());
  StartByButton();
  ASSERT_TRUE(Open(Hud()));
  EXPECT_FALSE(HintUp());
  EXPECT_FALSE(hint->IsShowing());
}

TEST_F(HudSliceHintTest, WithoutAHintTheTutorialCallsDoNothing) {
  driver.world().Destroy(&hint->gameObject());
  RunFor(0.1);
  ASSERT_EQ(SliceTutorial::Current(), nullptr);
  EXPECT_EQ(Hud()->SliceTutorialHint(), nullptr);
  ui->SliceTutorialTriggerEnterListener(Data());
  RunFor(0.2);
  ui->SliceTutorialTriggerExitListener();
  EXPECT_TRUE(Open(Hud()));
}

}  // namespace
