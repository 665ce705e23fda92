// The slice tutorial's hint built from its shipped template: when it appears, the growing line and
// its loop on game time, which hint and parts show, the turn for the swing direction (the default
// for a direction without a record), and hiding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ComponentTypes.h"
#include "engine/anim/tween/TweenRunner.h"
#include "engine/content/ContentStore.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/tutorial/SliceTutorial.h"
#include "support/FrameDriver.h"

namespace {

using engine::time::Time;
using game::tutorial::SliceTutorial;
using game::tutorial::SliceTutorialView;
using game::tutorial::SliceTutorialViewData;

// These tests build the hint from shipped content and step it frame by frame with a tween runner
// on the driver's loop. Show takes a data record that picks the cut or block view, the parts to
// display, the timings and the swing direction; the start delay, growth and rest then play out as
// frames run. IsShowing is already true during the start delay, while HintActive turns true only
// once the hint object is switched on. Time scale is global state, so the fixture sets it to 1
// before and after a test.
class SliceTutorialHintTest : public ::testing::Test {
 protected:
  // Component types are registered before Create, which builds the hint from a template that
  // refers to them. A frame of 1/64 second is exact in binary, so adding up frames brings in no
  // rounding drift.
  SliceTutorialHintTest() : driver(1.0 / 64.0) {
    app::RegisterComponentTypes();
    driver.loop().AddSystem(&tweens);
    tweens.Init();
    Time::SetTimeScale(1.0f);
    hud = SliceTutorial::Create(driver.world(), store);
    driver.Frame();
  }
  // The runner is a member declared after driver and is therefore destroyed first; taking it out
  // of the loop here keeps the loop from holding a pointer to a dead system.
  ~SliceTutorialHintTest() override {
    driver.loop().RemoveSystem(&tweens);
    Time::SetTimeScale(1.0f);
  }

  // With these timings the hint appears at 0.5 s, the line grows until 1.5 s and rests until 2.0
  // s. The tests' time marks are worked out from these numbers.
  static SliceTutorialViewData Data(bool slice = true) {
    SliceTutorialViewData data;
    data.ShouldUseSliceView = slice;
    data.StartDelayDuration = 0.5f;
    data.AnimationLoopDuration = 1.0f;
    data.EndDelayDuration = 0.5f;
    data.TutorialLocalPosition = {0.0f, -120.0f, 0.0f};
    return data;
  }
  bool HintActive() const { return hud->hint->activeInHierarchy(); }
  glm::vec2 LineSize(SliceTutorialView& view) {
    return view.LineImage()->gameObject().GetComponent<engine::ui::RectTransform>()->sizeDelta;
  }
  // Runs whole frames, so it can overshoot by up to one: 0.6 s at normal speed takes 39 frames, or
  // about 0.609 s. The small allowance avoids an extra frame when the sum falls just short. The
  // time scale must be above zero, or game time stands still and the loop does not end.
  void RunGameTime(double seconds) {
    const double end = Time::time() + seconds - 1e-6;
    while (Time::time() < end) driver.Frame();
  }

  engine::content::ContentStore store{HEWN_SOURCE_DIR "/content"};
  testing_support::FrameDriver driver;
  engine::anim::tween::TweenRunner tweens;
  SliceTutorial* hud = nullptr;
};

TEST_F(SliceTutorialHintTest, TheShippedHintHasItsPartsAndStartsHidden) {
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(SliceTutorial::Current(), hud);
  ASSERT_TRUE(hud->hint);
  ASSERT_TRUE(hud->headerLabel);
  for (SliceTutorialView* view : {hud->sliceTutorialView.Get(), hud->blockTutorialView.Get()}) {
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->root);
    EXPECT_TRUE(view->handImage);
    EXPECT_NE(view->LineImage(), nullptr);
    // The growth test needs this gap, since it follows the width from the start size to the end
    // size.
    EXPECT_LT(view->StartLineSize().x, view->EndLineSize().x);
  }
  EXPECT_FALSE(HintActive());
  EXPECT_FALSE(hud->IsShowing());
}

TEST_F(SliceTutorialHintTest, TheLineGrowsOnGameTimeAfterOneStartDelayAndLoopsForever) {
  SliceTutorialView& view = *hud->sliceTutorialView;
  Time::SetTimeScale(0.5f);  // the hint runs on game time, slowed with the game
  hud->Show(Data());
  const double shownAt = Time::time();
  // Real time is noted to tell the two clocks apart. At half speed, 0.45 s of game time is 0.9 s
  // of real time; a delay counted in real time would have ended at 0.25 s of game time, and the
  // hint would already be visible at the first check.
  const double shownAtReal = Time::realtimeSinceStartup();
  auto runUntil = [&](double sinceShown) {
    while (Time::time() < shownAt + sinceShown - 1e-6) driver.Frame();
  };
  // The start size is set by Show itself, before any frame and while the hint is still hidden.
  EXPECT_EQ(LineSize(view), view.StartLineSize());
  runUntil(0.45);
  EXPECT_FALSE(HintActive()) << "hidden during the start delay";
  EXPECT_NEAR(Time::realtimeSinceStartup() - shownAtReal, 0.9, 0.05) << "the delay ran on game time";
  runUntil(0.55);
  EXPECT_TRUE(HintActive());
  EXPECT_TRUE(view.gameObject().activeSelf());
  EXPECT_FALSE(hud->blockTutorialView->gameObject().activeSelf());
  EXPECT_EQ(hud->headerLabel->text, hud->sliceHeaderText);

  float previous = LineSize(view).x;
  // Samples from 0.59 s to 1.35 s, all inside the growth that runs from 0.5 s to 1.5 s. Equal
  // widths are accepted, so only a shrinking line fails.
  for (int i = 1; i <= 20; ++i) {
    runUntil(0.55 + 0.04 * i);
    EXPECT_GE(LineSize(view).x, previous - 1e-3f) << "grows through the loop";
    previous = LineSize(view).x;
  }
  // Just past the end of growth and well before the rest ends at 2.0 s.
  runUntil(1.55);
  const float full = view.EndLineSize().x;
  EXPECT_NEAR(LineSize(view).x, full, 0.5f) << "full length at the loop's end";
  // It rests at full length for the end delay, then the next loop starts again from the start.
  while (LineSize(view).x > full - 1.0f && Time::time() < shownAt + 4.0) driver.Frame();
  // 0.5 + 1.0 + 0.5 gives 2.0. The 4-second cap on the wait lets a line that does not restart fail
  // here instead of hanging the test.
  EXPECT_NEAR(Time::time() - shownAt, 2.0, 0.03) << "start delay, one loop and its rest";
  // The line has to jump back to within a tenth of its growth; one that shrank gradually would
  // still be near full length.
  EXPECT_LT(LineSize(view).x, view.StartLineSize().x + 0.1f * (full - view.StartLineSize().x));
  runUntil(8.0);
  EXPECT_TRUE(hud->IsShowing()) << "it loops until hidden";
  EXPECT_TRUE(HintActive());
}

TEST_F(SliceTutorialHintTest, TheBlockHintShowsItsOwnHeaderAndTheFlagsPickTheParts) {
  SliceTutorialViewData data = Data(/*slice=*/false);
  // Without a start delay, a single frame is enough to bring the hint up.
  data.StartDelayDuration = 0.0f;
  data.ShouldShowHeaderLabel = false;
  data.ShouldShowLineImage = false;
  data.ShouldShowHandImage = false;
  data.ShouldShowArrowImage = true;
  hud->Show(data);
  driver.Frame();
  SliceTutorialView& block = *hud->blockTutorialView;
  EXPECT_TRUE(block.gameObject().activeSelf());
  EXPECT_FALSE(hud->sliceTutorialView->gameObject().activeSelf());
  EXPECT_EQ(hud->headerLabel->text, hud->blockHeaderText);
  // The header text is chosen even when its label is hidden. The line is hidden by disabling its
  // image, whereas the label, hand and arrow are switched as whole objects.
  EXPECT_FALSE(hud->headerLabel->gameObject().activeSelf());
  EXPECT_FALSE(block.LineImage()->enabled());
  EXPECT_FALSE(block.handImage->gameObject().activeSelf());
  EXPECT_TRUE(block.arrowImage->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(block.root->anchoredPosition.y, -120.0f);

  // Shown again as the cut hint, everything comes back.
  hud->Show(Data());
  // Runs past the 0.5 s start delay. Data leaves the part flags at their defaults, so this also
  // shows that parts hidden by the previous call are restored.
  RunGameTime(0.6);
  EXPECT_TRUE(hud->headerLabel->gameObject().activeSelf());
  EXPECT_TRUE(hud->sliceTutorialView->LineImage()->enabled());
  EXPECT_FALSE(block.gameObject().activeSelf());
}

struct DirectionCase {
  const char* name;
  glm::vec3 direction;
  bool useDefault;
  float rollDegrees;  // of the cut hint's root
  float scaleX;       // of the root; -1 mirrors
};

class SliceTutorialDirectionTest : public SliceTutorialHintTest, public ::testing::WithParamInterface<DirectionCase> {};

// No frame runs between Show and the checks, so the turn has to be applied inside Show.
TEST_P(SliceTutorialDirectionTest, TheCutHintTurnsToTheSwing) {
  const DirectionCase& c = GetParam();
  SliceTutorialViewData data = Data();
  data.SliceDirection = c.direction;
  data.ShouldUseDefaultSliceDirection = c.useDefault;
  hud->Show(data);
  engine::scene::Transform& root = hud->sliceTutorialView->root->transform();
  const glm::vec3 euler = glm::degrees(glm::eulerAngles(root.localRotation()));
  EXPECT_NEAR(euler.z, c.rollDegrees, 0.01f);
  EXPECT_FLOAT_EQ(root.localScale().x, c.scaleX);
  EXPECT_FLOAT_EQ(hud->sliceTutorialView->handImage->transform().localScale().x, c.scaleX);
  EXPECT_TRUE(hud->IsShowing()) << "shown whatever the direction";
}

// Left is a mirror image with no roll, not a half turn. DefaultAskedFor passes the up direction
// but expects a roll of 0 instead of 90, so the flag wins over the direction.
INSTANTIATE_TEST_SUITE_P(
    Directions, SliceTutorialDirectionTest,
    ::testing::Values(DirectionCase{"Right", {1, 0, 0}, false, 0.0f, 1.0f},
                      DirectionCase{"Left", {-1, 0, 0}, false, 0.0f, -1.0f},
                      DirectionCase{"Up", {0, 1, 0}, false, 90.0f, 1.0f},
                      DirectionCase{"Down", {0, -1, 0}, false, -90.0f, 1.0f},
                      DirectionCase{"DefaultAskedFor", {0, 1, 0}, true, 0.0f, 1.0f},
                      DirectionCase{"NoRecordUsesTheDefault", {0, 0, 1}, false, 0.0f, 1.0f}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

TEST_F(SliceTutorialHintTest, HidingOrShowingAgainStopsTheRunningLoop) {
  hud->Show(Data());
  RunGameTime(0.6);
  // Fetched before the next Show, which puts another tween in its place.
  engine::anim::tween::TweenPtr first = hud->Tween();
  hud->Show(Data(/*slice=*/false));
  EXPECT_FALSE(first->IsActive()) << "one loop at a time";
  EXPECT_FALSE(HintActive()) << "hidden again until the new start delay passes";
  hud->Hide();
  EXPECT_FALSE(hud->IsShowing());
  // Four times the start delay, so a delay left running after Hide would have brought the hint
  // back by now.
  RunGameTime(2.0);
  EXPECT_FALSE(HintActive()) << "a hidden hint does not come back by itself";

  hud->Show(Data());
  // The tween is kept here because hud must not be used once its object is destroyed; the
  // fixture's destructor does not touch it either.
  engine::anim::tween::TweenPtr last = hud->Tween();
  driver.world().Destroy(&hud->gameObject());
  driver.Frame();
  EXPECT_FALSE(last->IsActive()) << "the loop dies with the hint";
  EXPECT_EQ(SliceTutorial::Current(), nullptr);
}

}  // namespace
