/*
 * Drives tweens and sequences with hand-made frames and checks the values they write, the order of
 * their callbacks and when they die. The Do... functions are given no runner, yet the runner set
 * up by Init advances and counts what they create, so Init must come before any tween is built.
 * Most tests use a fixture that steps the runner directly; the last one goes through the frame
 * loop to tell scaled from unscaled time. Clock and tween defaults are shared state, so they are
 * put back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tween/PropertyTweens.h"
#include "engine/anim/tween/Sequence.h"
#include "engine/anim/tween/TransformTweens.h"
#include "engine/anim/tween/TweenRunner.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine::anim::tween {
namespace {

using scene::GameObject;

// Gives each test a fresh clock, world and runner with one object named Box. The clock is a member
// whose address is handed to the global Time, so TearDown has to detach it before the fixture is
// destroyed. Resetting the defaults there keeps the Linear ease from leaking into other tests.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    time::Time::Reset(&clock);
    TweenDefaults defaults;
    defaults.defaultEase = Ease::Linear;  // values at t read plainly unless a test sets an ease
    runner.Init(defaults);
    object = world.CreateGameObject("Box");
  }
  void TearDown() override {
    runner.KillAll();
    TweenDefaults::Current() = TweenDefaults{};
    time::Time::Reset(nullptr);
  }
  // Frames of `seconds` each, on scaled and unscaled time alike.
  void Step(float seconds, int frames = 1) {
    // Both times are equal here, so a mix-up of scaled and unscaled time would not show in the
    // fixture's tests.
    for (int i = 0; i < frames; ++i) runner.Update(seconds, seconds);
  }
  float X() const { return object->transform().localPosition().x; }

  time::VirtualClock clock;
  scene::World world;
  TweenRunner runner;
  GameObject* object = nullptr;
};

TEST_F(TweenTest, MoveReachesValuesAlongTheWay) {
  DoLocalMoveX(object->transform(), 10.0f, 2.0f);
  // The first number is the length of the next frame, not the total time. Moving 10 units in 2 s
  // gives 2.5 per half second; the last pair steps beyond the end and must still read 10.
  const std::pair<float, float> checkpoints[] = {{0.5f, 2.5f}, {0.5f, 5.0f}, {0.5f, 7.5f}, {0.5f, 10.0f}, {1.0f, 10.0f}};
  for (auto [step, expected] : checkpoints) {
    Step(step);
    EXPECT_NEAR(X(), expected, 1e-4f);
  }
  EXPECT_EQ(runner.ActiveCount(), 0u) << "completed tweens are killed";
}

TEST_F(TweenTest, TweenKindsAtTheirMidpoint) {
  // These small targets stand in for UI elements: the tween reads its start through the getter and
  // writes through the setter.
  struct Fill : IFillTarget {
    float amount = 0.0f;
    float GetFillAmount() const override { return amount; }
    void SetFillAmount(float a) override { amount = a; }
  } fill;
  struct Size : ISizeTarget {
    glm::vec2 size{100, 50};
    glm::vec2 GetSize() const override { return size; }
    void SetSize(const glm::vec2& s) override { size = s; }
  } size;
  glm::vec4 color{1, 0, 0, 1};
  auto& t = object->transform();
  t.SetPosition({0, 0, 0});
  DoMove(t, {2, 4, 6}, 1.0f);
  DoScale(t, 3.0f, 1.0f);
  DoLocalRotate(t, {0, 90, 0}, 1.0f);
  DoFillAmount(fill, 1.0f, 1.0f);
  DoSize(size, {200, 150}, 1.0f);
  DoColor([&] { return color; }, [&](const glm::vec4& c) { color = c; }, {0, 0, 1, 0}, 1.0f);
  // One frame of half the duration puts every tween at its midpoint: scale 1 to 3 reads 2, height
  // 50 to 150 reads 100, and alpha 1 to 0 reads 0.5.
  Step(0.5f);
  EXPECT_NEAR(t.position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-2f);
  EXPECT_NEAR(fill.amount, 0.5f, 1e-4f);
  EXPECT_NEAR(size.size.y, 100.0f, 1e-3f);
  EXPECT_NEAR(color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(color.a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, EaseDelayAndDefaultEase) {
  // A second Init replaces the fixture's Linear default, so the first tween below, which sets no
  // ease, shows the shipped one.
  runner.Init(TweenDefaults{});  // the shipped default: OutQuad
  float eased = 0.0f;
  float delayed = 0.0f;
  DoFloat([&] { return eased; }, [&](float v) { eased = v; }, 1.0f, 1.0f);
  DoFloat([&] { return delayed; }, [&](float v) { delayed = v; }, 1.0f, 1.0f)->SetDelay(0.5f).SetEase(Ease::Linear);
  Step(0.5f);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(eased, 0.75f, 1e-4f);
  EXPECT_EQ(delayed, 0.0f) << "nothing moves during the delay";
  // The delay used up the first 0.5 s exactly, so this frame is the delayed tween's first 0.25 s
  // of movement.
  Step(0.25f);
  EXPECT_NEAR(delayed, 0.25f, 1e-4f);
}

TEST_F(TweenTest, FromAndRelativeChooseTheStart) {
  float v = 5.0f;
  DoFloat([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)->From(0.0f);
  EXPECT_EQ(v, 0.0f) << "From shows the start value at once";
  Step(0.5f);
  // From 0 to 10 the midpoint is 5; had the tween started at the old value 5, it would read 7.5.
  EXPECT_NEAR(v, 5.0f, 1e-4f);
  float w = 5.0f;
  // Relative makes 10 a distance from the start, so the end is 5 + 10 = 15.
  DoFloat([&] { return w; }, [&](float x) { w = x; }, 10.0f, 1.0f)->SetRelative();
  Step(1.0f);
  EXPECT_NEAR(w, 15.0f, 1e-4f);
}

TEST_F(TweenTest, PunchScaleSwingsAndReturnsExactly) {
  auto& t = object->transform();
  DoPunchScale(t, glm::vec3(0.2f), 0.3f, 10, 1.0f);
  float largest = 1.0f;
  float smallest = 1.0f;
  // Small frames sample the swing finely enough to catch its peaks; one long frame would jump over
  // them.
  for (int i = 0; i < 30; ++i) {
    Step(0.01f);
    largest = std::max(largest, t.localScale().x);
    smallest = std::min(smallest, t.localScale().x);
  }
  EXPECT_GT(largest, 1.1f);
  EXPECT_LT(smallest, 0.95f) << "elasticity 1 swings back past the start";
  // Thirty float steps of 0.01 may add up to slightly less than 0.3, so one more step makes sure
  // the punch has ended before the exact comparison.
  Step(0.1f);
  EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);

  // Elasticity 0 never goes below the start.
  DoPunchScale(t, glm::vec3(0.2f), 0.3f, 10, 0.0f);
  for (int i = 0; i < 30; ++i) {
    Step(0.01f);
    EXPECT_GE(t.localScale().x, 1.0f - 1e-6f);
  }
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalsAndCallbacks) {
  std::vector<std::string> log;
  float a = 0.0f, b = 0.0f, c = 0.0f;
  auto seq = Sequence::Create();
  // Append and AppendInterval extend the sequence from its current end, Join starts together with
  // the tween appended before it, and Insert uses an absolute time. The order of the calls is
  // therefore not the order of play: the callback at 0.6 is added last but runs before the one at
  // 1.5.
  seq->AppendCallback([&] { log.push_back("begin"); })
      .Append(DoFloat([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f))  // 0..1
      .Join(DoFloat([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.5f))    // 0..0.5
      .AppendInterval(0.5f)                                                       // 1..1.5
      .AppendCallback([&] { log.push_back("after interval"); })                   // 1.5
      .Insert(0.25f, DoFloat([&] { return c; }, [&](float v) { c = v; }, 1.0f, 0.5f))  // 0.25..0.75
      .InsertCallback(0.6f, [&] { log.push_back("at 0.6"); });
  seq->OnStart([&] { log.push_back("start"); }).OnComplete([&] { log.push_back("complete"); });
  // The appended tween gives 1 s and the interval 0.5 s. Join and Insert end inside that span and
  // callbacks have no length, so none of them add to it.
  EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);

  Step(0.5f);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_NEAR(b, 1.0f, 1e-4f);
  // The inserted tween has run from 0.25 to 0.5, half of its 0.5 s.
  EXPECT_NEAR(c, 0.5f, 1e-4f);
  Step(0.5f);
  EXPECT_NEAR(a, 1.0f, 1e-4f);
  EXPECT_NEAR(c, 1.0f, 1e-4f);
  Step(0.25f);
  // At 1.25 s the interval is still running. OnStart comes before the callback placed at time 0.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "begin", "at 0.6"}));
  Step(0.25f);
  // A callback lying exactly on the end still runs, and it runs before OnComplete.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "begin", "at 0.6", "after interval", "complete"}));
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, LaterTweensOnTheSameValueStartWhereEarlierOnesEnded) {
  auto seq = Sequence::Create();
  // Both tweens are built while x is 0. If the second took its start at that moment it would go
  // from 0 to 0; it has to read 4 when its turn comes, which gives 2 at 1.5 s.
  seq->Append(DoLocalMoveX(object->transform(), 4.0f, 1.0f)).Append(DoLocalMoveX(object->transform(), 0.0f, 1.0f));
  seq->SetLoops(2, LoopType::Restart);
  Step(1.5f);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
  Step(1.0f);  // 0.5 s into the second loop: back at the first tween's start and on its way again
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
  // The value 2 fits both the way up and the way down, so this step settles the direction: upward
  // reads 3, downward would read 1.
  Step(0.25f);
  EXPECT_NEAR(X(), 3.0f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> expected;  // after each 0.5 s step of a 0 -> 1 tween over 1 s
  };
  const Case cases[] = {
      {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
      {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
      {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type == LoopType::Yoyo ? "Yoyo " : "Restart ") + std::to_string(c.loops));
    float v = 0.0f;
    int steps = 0;
    auto t = DoFloat([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    t->SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    for (float expected : c.expected) {
      Step(0.5f);
      EXPECT_NEAR(v, expected, 1e-4f);
    }
    // The last loop counts as a step as well, so the count equals the number of loops.
    EXPECT_EQ(steps, c.loops);
    EXPECT_FALSE(t->IsActive());
  }
}

TEST_F(TweenTest, InfiniteSequenceRunsItsCallbacksEveryLoop) {
  int ticks = 0;
  auto seq = Sequence::Create();
  seq->AppendInterval(0.2f).AppendCallback([&] { ++ticks; }).SetLoops(Tween::kInfiniteLoops);
  // The tenth callback is due at 2.0 s and the eleventh at 2.2 s, so the additional frame leaves
  // room for rounding on both sides.
  Step(0.1f, 21);  // 2.1 s: ten loops of 0.2 s
  EXPECT_EQ(ticks, 10);
  EXPECT_TRUE(seq->IsPlaying());
  seq->Kill();
  Step(1.0f);
  EXPECT_EQ(ticks, 10);
}

// The way out crosses 0.25 and then 0.75, the way back crosses 0.75 and then 0.25, which gives 1,
// 2, 2, 1 with one crossing per frame.
TEST_F(TweenTest, YoyoSequenceFiresCallbacksWhenCrossedEitherWay) {
  std::vector<int> log;
  auto seq = Sequence::Create();
  seq->AppendInterval(1.0f).InsertCallback(0.25f, [&] { log.push_back(1); }).InsertCallback(0.75f, [&] {
    log.push_back(2);
  });
  seq->SetLoops(2, LoopType::Yoyo);
  Step(0.5f, 4);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 2, 1}));
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweens) {
  bool killed = false;
  bool completed = false;
  auto move = DoLocalMoveX(object->transform(), 10.0f, 1.0f);
  move->OnKill([&] { killed = true; }).OnComplete([&] { completed = true; });
  Step(0.5f);
  world.Destroy(object);
  world.FlushDestroyed();
  // This step would bring the move to its full second, so only the loss of its target keeps
  // OnComplete from running.
  Step(0.5f);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(move->IsActive());
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, TargetDestroyedMidSequenceIsSafe) {
  GameObject* other = world.CreateGameObject("Other");
  std::vector<std::string> log;
  auto seq = Sequence::Create();
  // The sequence has no target of its own; its tweens touch an object that dies half-way.
  seq->Append(DoLocalMoveX(object->transform(), 1.0f, 0.5f))
      .AppendCallback([&] {
        world.Destroy(object);
        log.push_back("destroyed");
      })
      .Append(DoLocalMoveX(object->transform(), 5.0f, 0.5f))
      .Append(DoLocalMoveX(other->transform(), 2.0f, 0.5f))
      .OnComplete([&] { log.push_back("complete"); });
  // This frame ends the first move and runs the callback, so the object is marked for destruction
  // in the middle of the runner's update. The flush waits until the step has returned.
  Step(0.5f);
  world.FlushDestroyed();
  // One second covers the two remaining moves. The one on the dead object still takes up its 0.5 s
  // without writing, and then the other object's move runs to the end.
  Step(0.25f, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed", "complete"}));
  EXPECT_NEAR(other->transform().localPosition().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, LinkedSequenceDiesWithItsObject) {
  int calls = 0;
  auto seq = Sequence::Create();
  // An interval and a callback touch no object, so without the link nothing would tie this
  // sequence to the box and the callback would run at 1 s.
  seq->AppendInterval(1.0f).AppendCallback([&] { ++calls; }).SetLink(scene::Ref<GameObject>(object));
  Step(0.5f);
  world.Destroy(object);
  world.FlushDestroyed();
  Step(1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, CallbacksMayKillTheTweenThatRunsThem) {
  float v = 0.0f;
  int updates = 0;
  // The callback needs the tween's own pointer, so it is declared first and captured by reference.
  // That also keeps the tween from owning itself through its callback.
  TweenPtr self;
  self = DoFloat([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  self->OnUpdate([&] {
    if (++updates == 2) self->Kill();
  });
  Step(0.25f, 4);
  EXPECT_EQ(updates, 2);
  // The second update falls at 0.5 s, and the value written in that frame stays.
  EXPECT_NEAR(v, 0.5f, 1e-4f);

  // A sequence killed (with completion) from one of its own callbacks stops at once, completes once.
  int after = 0;
  int completes = 0;
  auto seq = Sequence::Create();
  // Kill(true) arrives while the sequence is working through its callbacks at time 0. It jumps to
  // the end, so the callback at 0.5 s runs inside that call, and the later frames must not run it
  // or OnComplete again.
  seq->AppendCallback([&] { seq->Kill(true); })
      .AppendInterval(0.5f)
      .AppendCallback([&] { ++after; })
      .OnComplete([&] { ++completes; });
  Step(0.25f, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(after, 1) << "completing runs the callbacks still ahead, once";
  EXPECT_FALSE(seq->IsActive());
  self.reset();
}

TEST_F(TweenTest, KillByTargetWithOrWithoutCompleting) {
  GameObject* other = world.CreateGameObject("Other");
  bool completed = false;
  DoLocalMoveX(object->transform(), 10.0f, 1.0f)->OnComplete([&] { completed = true; });
  DoScale(object->transform(), 2.0f, 1.0f);
  DoLocalMoveX(other->transform(), 10.0f, 1.0f);
  Step(0.5f);
  EXPECT_TRUE(runner.IsTweening(object));
  // The returned number is how many tweens were killed: the move and the scale on this object, but
  // not the move on the other one.
  EXPECT_EQ(runner.Kill(object, true), 2);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(X(), 10.0f);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
  EXPECT_FALSE(runner.IsTweening(object));
  EXPECT_TRUE(runner.IsTweening(other)) << "other objects' tweens are untouched";
  EXPECT_EQ(runner.Kill(other), 1);
  EXPECT_NEAR(other->transform().localPosition().x, 5.0f, 1e-4f) << "plain kill leaves the value where it is";
}

TEST_F(TweenTest, PausedSequencePlaysWhenAskedAndReportsItsKill) {
  std::vector<std::string> log;
  auto seq = Sequence::Create();
  seq->AppendCallback([&] { log.push_back("spawn"); }).OnKill([&] { log.push_back("killed"); });
  // The sequence holds one callback at time 0 and has no length, so the pause alone holds it back
  // for the whole second below.
  seq->Pause();
  Step(1.0f);
  EXPECT_TRUE(log.empty());
  seq->Play();
  Step(0.016f);
  // One short frame is enough to start, finish and kill it, since a completed tween is killed.
  EXPECT_EQ(log, (std::vector<std::string>{"spawn", "killed"}));
}

TEST_F(TweenTest, EaseByCurve) {
  float v = 0.0f;
  AnimationCurve up = AnimationCurve::Linear(0, 0, 0.5f, 1);  // reaches the end half-way, then holds
  // The curve is read at the tween's progress and its result scales the change: at 0.25 it gives
  // 0.5, so 8 * 0.5 = 4. At 0.75 it is past its last key and holds 1.
  DoFloat([&] { return v; }, [&](float x) { v = x; }, 8.0f, 1.0f)->SetEase(up);
  Step(0.25f);
  EXPECT_NEAR(v, 4.0f, 1e-4f);
  Step(0.5f);
  EXPECT_NEAR(v, 8.0f, 1e-4f);
}

// A tween belongs to at most one sequence, and a sequence can only be built before it starts. A
// refused call leaves the durations as they were: 0 for the second sequence, and 1 rather than 4
// for the first. Once nested, the inner tween ends with its owner, not through its own Kill.
TEST_F(TweenTest, BuildingAStartedOrNestedSequenceIsRefused) {
  auto inner = DoLocalMoveX(object->transform(), 1.0f, 1.0f);
  auto first = Sequence::Create();
  first->Append(inner);
  auto second = Sequence::Create();
  second->Append(inner);  // already nested: refused
  EXPECT_FLOAT_EQ(second->Duration(), 0.0f);
  inner->Kill();  // ignored: the sequence owns it
  EXPECT_TRUE(inner->IsActive());
  Step(0.5f);
  first->AppendInterval(3.0f);  // already started: refused
  EXPECT_FLOAT_EQ(first->Duration(), 1.0f);
  first->Kill();
  EXPECT_FALSE(inner->IsActive());
}

// Being a component as well as an alpha target lets the fade follow the label's lifetime.
struct FadingLabel : scene::Component, IAlphaTarget {
  float alpha = 1.0f;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

TEST_F(TweenTest, FadeOfAComponentIsTiedToIt) {
  auto* label = object->AddComponent<FadingLabel>();
  auto fade = DoFade(*label, 0.0f, 1.0f);
  EXPECT_EQ(fade->target(), label);
  Step(0.5f);
  EXPECT_NEAR(label->alpha, 0.5f, 1e-4f);
  // Only the component is destroyed and the object lives on, so the tween must watch the label
  // itself.
  world.Destroy(label);
  world.FlushDestroyed();
  Step(0.5f);  // the label is gone; the tween must not touch it
  EXPECT_FALSE(fade->IsActive());
}

// Needs the real frame loop, because only there do scaled and unscaled time differ. It does not
// use the fixture, so it sets up and restores the shared clock and defaults itself.
TEST(TweenFrame, UnscaledTweensMoveWhileGameTimeStands) {
  time::VirtualClock clock;
  time::Time::Reset(&clock);
  scene::World world;
  loop::FrameLoop loop(world);
  TweenRunner runner;
  runner.Init({});
  loop.AddSystem(&runner);
  GameObject* object = world.CreateGameObject("Window");
  auto& t = object->transform();
  float scaled = 0.0f;
  // SetUpdate(true) puts this tween on unscaled time. Linear is set here because Init was given
  // the shipped defaults; the other tween keeps the default ease and is compared only at its ends.
  DoScale(t, 2.0f, 0.5f)->SetUpdate(true).SetEase(Ease::Linear);
  DoFloat([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);

  time::Time::SetTimeScale(0.0f);
  loop.Tick();  // the first frame has no length
  for (int i = 0; i < 15; ++i) {
    clock.Advance(1.0 / 60.0);
    loop.Tick();
  }
  // Fifteen frames of 1/60 s are 0.25 s, half of the duration, so scale 1 to 2 reads 1.5.
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
  EXPECT_EQ(scaled, 0.0f);

  time::Time::SetTimeScale(1.0f);
  // Thirty frames are the full 0.5 s that the scaled tween still has ahead of it.
  for (int i = 0; i < 30; ++i) {
    clock.Advance(1.0 / 60.0);
    loop.Tick();
  }
  EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(scaled, 1.0f);
  runner.KillAll();
  TweenDefaults::Current() = TweenDefaults{};
  // The global Time still points at the local clock, so it is detached before the clock goes out
  // of scope.
  time::Time::Reset(nullptr);
}

}  // namespace
}  // namespace engine::anim::tween
