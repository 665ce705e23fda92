// The autoplay bot against the real sword: a player riding forward with the game's camera height and
// sword, the shipped sword configuration, and objects placed ahead. The bot only feeds the pointer;
// these tests watch what the finger does and where the blade goes on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "app/autoplay/AutoplayBot.h"
#include "engine/content/ContentStore.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "game/combat/Sword.h"
#include "game/combat/SwordConfig.h"
#include "game/data/configs/GameConfig.h"
#include "support/FrameDriver.h"

namespace {

using app::autoplay::AutoplayBot;
using app::autoplay::AutoplayLimits;
using engine::scene::GameObject;
using game::flow::LevelState;

// Portrait, in pixels. The tests turn sizes given in screen heights into pixels with its y, so
// 0.04 means 38.4 px.
constexpr glm::vec2 kScreen{540.0f, 960.0f};

// Carries the player forward along +z, as the path does.
class Ride : public engine::scene::Component {
 public:
  // World units per second; Update scales it by the frame time, so the distance ridden does not
  // depend on the frame rate.
  float speed = 0.0f;
  void Update() override {
    transform().Translate({0.0f, 0.0f, speed * engine::time::Time::deltaTime()}, engine::scene::Space::World);
  }
};

// Stands in for the component that marks what can be cut.
class Cuttable : public engine::scene::Component {};

// One world with a player (camera 1.6 above it, the sword where the player template holds it) and
// the bot feeding the pointer through the real input system.
struct Rig {
  // The order matters: static input and sword state is cleared first, layer names are set before
  // MakePlayer looks them up, and the configuration is loaded before the sword receives it. The
  // bot joins the input system only once the world holds a player.
  explicit Rig(double frameSeconds = 1.0 / 60.0, uint64_t seed = 1,
               app::autoplay::AutoplayStyle style = app::autoplay::AutoplayStyle::Fight)
      : driver(frameSeconds) {
    engine::input::Input::ResetForTests();
    game::combat::Sword::ResetStaticsForTests();
    savedLayers = engine::scene::Layers::Names();
    engine::scene::Layers::SetNames({"Default", "Player", "Sword", "Enemy", "EnemySword", "Protector",
                                     "Projectile_Enemy", "Projectile_Player", "Projectile_Reflected", "SlicedPart",
                                     "Level", "Pickup"});
    // The query captures this rig, so a test changes the state the sword sees by assigning
    // levelState, and the query is valid only while the rig lives.
    game::combat::Sword::SetLevelStateQuery([this] { return levelState; });
    engine::content::ContentStore store(std::string(HEWN_SOURCE_DIR) + "/content");
    engine::content::ContentErrors errors;
    game::combat::SwordConfig::Load(store, "SwordConfig", swordConfig, errors);
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
    MakePlayer();
    bot = std::make_unique<AutoplayBot>(driver.world(), seed, AutoplayLimits{}, style);
    input.AddSource(bot.get());
    driver.loop().AddSystem(&input);
  }
  // The loop holds a plain pointer to input, which is destroyed before driver, so the system has
  // to leave the loop first. The static state and layer names are then put back for the next test
  // in the same process.
  ~Rig() {
    driver.loop().RemoveSystem(&input);
    game::combat::Sword::ResetStaticsForTests();
    engine::input::Input::ResetForTests();
    engine::scene::Layers::SetNames(savedLayers);
  }

  // Builds the player with its camera and sword and overwrites the rig's pointers to them, so a
  // test can call it again after destroying the old player.
  void MakePlayer() {
    auto& world = driver.world();
    player = world.CreateGameObject("Player");
    player->SetLayer(engine::scene::Layers::NameToLayer("Player"));
    player->transform().SetPosition({0.0f, 0.0f, playerZ});
    ride = player->AddComponent<Ride>();
    ride->speed = rideSpeed;
    GameObject* cameraObject = world.CreateGameObject("MainCamera", player);
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    camera = cameraObject->AddComponent<engine::render::Camera>();
    camera->fieldOfView = 62.0f;
    camera->pixelWidth = static_cast<int>(kScreen.x);
    camera->pixelHeight = static_cast<int>(kScreen.y);
    GameObject* nearMarker = world.CreateGameObject("Near", player);
    GameObject* farMarker = world.CreateGameObject("Far", player);
    GameObject* swordObject = world.CreateGameObject("Sword", player);
    // Kept inactive until its children, configuration and references are in place; the end of this
    // method switches it on.
    swordObject->SetActive(false);
    swordObject->SetLayer(engine::scene::Layers::NameToLayer("Sword"));
    swordObject->transform().SetLocalPosition({0.35f, 1.15f, 1.1f});
    blade = world.CreateGameObject("Blade", swordObject);
    // The local offsets add up: with the player at the origin and nothing turned, the blade starts
    // at (0.35, 1.15, 1.65), which is 0.45 below the camera.
    blade->transform().SetLocalPosition({0.0f, 0.0f, 0.55f});
    world.CreateGameObject("Hilt", swordObject)->transform().SetLocalPosition({0.0f, 0.0f, -0.1f});
    sword = swordObject->AddComponent<game::combat::Sword>();
    sword->SetConfig(swordConfig);
    sword->near = nearMarker;
    sword->far = farMarker;
    sword->mesh = blade;
    swordObject->SetActive(true);
  }
  // Puts a target in the world with no parent, so it stays put while the player rides towards it.
  // A negative layer index becomes layer 0.
  GameObject* Place(const char* layer, glm::vec3 position) {
    GameObject* object = driver.world().CreateGameObject(std::string("Target_") + layer);
    object->SetLayer(std::max(engine::scene::Layers::NameToLayer(layer), 0));
    object->transform().SetPosition(position);
    return object;
  }

  glm::vec2 Project(const GameObject& object) const {
    glm::vec3 p = camera->WorldToScreenPoint(object.transform().position());
    return {p.x, p.y};
  }
  // Shrinks as the player rides up to an object, so the tests use it to tell when a target is in
  // striking range and when it has gone by.
  float Depth(const GameObject& object) const { return camera->WorldToScreenPoint(object.transform().position()).z; }
  glm::vec2 BladeOnScreen() const { return Project(*blade); }
  glm::vec2 Pointer() const { return engine::input::Input::mousePosition(); }
  bool Held() const { return engine::input::Input::GetMouseButton(0); }
  void Frame() { driver.Frame(); }
  double Now() const { return engine::time::Time::realtimeSinceStartup(); }

  LevelState levelState = LevelState::UserInput;
  // Read only by MakePlayer, which the constructor has already called, so a test that changes it
  // must also set ride->speed.
  float rideSpeed = 0.0f;
  float playerZ = 0.0f;
  // Declared before input and bot and so destroyed after them, which keeps the world alive for as
  // long as the bot that was given it.
  testing_support::FrameDriver driver;
  engine::input::InputSystem input;
  game::combat::SwordConfig swordConfig;
  std::vector<std::string> savedLayers;
  std::unique_ptr<AutoplayBot> bot;
  GameObject* player = nullptr;
  Ride* ride = nullptr;
  engine::render::Camera* camera = nullptr;
  GameObject* blade = nullptr;
  game::combat::Sword* sword = nullptr;
};

// The parameter is the frame rate, so 30 gives steps of about 0.033 s. Human-like behaviour has to
// hold whatever the step.
class AutoplayBotRateTest : public ::testing::TestWithParam<int> {
 protected:
  double FrameSeconds() const { return 1.0 / GetParam(); }
};

// Looks for the first frame with the finger down and the first in which the sword's MouseDelta
// exceeds the game's start threshold. The press must fall in the bot's range of start delays, and
// the long enough drag less than 0.3 s after it.
TEST_P(AutoplayBotRateTest, StartsAWaitingLevelWithADragLongEnough) {
  Rig rig(FrameSeconds());
  rig.levelState = LevelState::WaitingToStart;
  const AutoplayLimits limits;
  const float needed = game::data::GameConfig{}.m_minMouseDeltaToStartGameplay;
  // Minus one means not seen yet; each is written once and so keeps the first time.
  double firstPress = -1.0, startedAt = -1.0;
  while (rig.Now() < 2.0) {
    rig.Frame();
    if (firstPress < 0.0 && rig.Held()) firstPress = rig.Now();
    if (startedAt < 0.0 && glm::length(rig.sword->MouseDelta) > needed) startedAt = rig.Now();
  }
  ASSERT_GE(firstPress, 0.0) << "never pressed";
  EXPECT_GE(firstPress, limits.startDelayMin) << "no human presses at once";
  // The press shows only at a frame's end, so two frames are allowed on top, about 0.067 s at 30
  // fps.
  EXPECT_LE(firstPress, limits.startDelayMax + 2.0 * FrameSeconds());
  ASSERT_GE(startedAt, 0.0) << "no frame of the drag moved the sword far enough to start the level";
  EXPECT_LT(startedAt - firstPress, 0.3);
}

// The test plays the game's part: once the drag passes the threshold it moves the level to
// UserInput itself. With an enemy standing 4 units ahead throughout, one press and no strokes must
// be all that happens in six seconds.
TEST_P(AutoplayBotRateTest, APassiveBotStartsTheLevelAndThenNeverSwingsAtWhatComes) {
  Rig rig(FrameSeconds(), 1, app::autoplay::AutoplayStyle::Passive);
  rig.levelState = LevelState::WaitingToStart;
  rig.Place("Enemy", {0.0f, 1.0f, 4.0f});
  const float needed = game::data::GameConfig{}.m_minMouseDeltaToStartGameplay;
  bool started = false;
  double liftedAt = -1.0;
  while (rig.Now() < 6.0) {
    rig.Frame();
    if (!started && glm::length(rig.sword->MouseDelta) > needed) {
      started = true;
      rig.levelState = LevelState::UserInput;
    }
    // The finger is also up before the first press, so a lift counts only after the start.
    if (started && liftedAt < 0.0 && !rig.Held()) liftedAt = rig.Now();
    if (liftedAt >= 0.0) {
      ASSERT_FALSE(rig.Held()) << "pressed again at " << rig.Now() << " s";
    }
  }
  EXPECT_TRUE(started) << "the start drag is the one thing a passive bot does";
  EXPECT_GE(liftedAt, 0.0) << "the finger never lifted after the start";
  EXPECT_EQ(rig.bot->stats().presses, 1);
  EXPECT_EQ(rig.bot->stats().strokes, 0);
}

// Rides 20 s through an empty world. From the first press on, the finger must stay down and keep
// moving, and its sweeps must carry the blade along.
TEST_P(AutoplayBotRateTest, NeverRestsWithNothingAhead) {
  Rig rig(FrameSeconds());
  rig.rideSpeed = 6.0f;
  rig.ride->speed = rig.rideSpeed;
  double stillSince = -1.0, longestStill = 0.0;
  glm::vec2 lastPointer = rig.Pointer(), lastBlade = rig.BladeOnScreen();
  float bladeTravel = 0.0f;
  bool pressedOnce = false;
  while (rig.Now() < 20.0) {
    rig.Frame();
    // Until the first press only the last positions are refreshed, so the jump to the first touch
    // point is not counted as movement.
    if (!pressedOnce) {
      pressedOnce = rig.Held();
      lastPointer = rig.Pointer();
      lastBlade = rig.BladeOnScreen();
      continue;
    }
    ASSERT_TRUE(rig.Held()) << "let go at " << rig.Now() << " s with nothing to do";
    glm::vec2 pointer = rig.Pointer();
    // Less than a pixel in a frame counts as still. The stretch is timed from its first still
    // frame, so one such frame alone adds nothing.
    if (glm::distance(pointer, lastPointer) < 1.0f) {
      if (stillSince < 0.0) stillSince = rig.Now();
      longestStill = std::max(longestStill, rig.Now() - stillSince);
    } else {
      stillSince = -1.0;
    }
    bladeTravel += glm::distance(rig.BladeOnScreen(), lastBlade);
    lastPointer = pointer;
    lastBlade = rig.BladeOnScreen();
  }
  EXPECT_TRUE(pressedOnce);
  EXPECT_LT(longestStill, 0.25) << "the finger rested";
  EXPECT_EQ(rig.bot->target(), nullptr);
  // An average of 0.3 screen heights a second: 20 × 0.3 × 960 = 5760 px.
  EXPECT_GT(bladeTravel, 20.0f * 0.3f * kScreen.y) << "idle sweeps should carry the blade about";
}

// Works out the finger's velocity from its position in successive frames and holds it against the
// bot's own limits for speed and acceleration, while also requiring each position to lie on the
// screen.
TEST_P(AutoplayBotRateTest, FingerKeepsToTheScreenAndToHumanLimits) {
  Rig rig(FrameSeconds());
  rig.rideSpeed = 6.0f;
  rig.ride->speed = rig.rideSpeed;
  // Targets all over the view, some out of the blade's reach, so the finger is pushed hard.
  for (int i = 0; i < 12; ++i) {
    float side = (i % 2 == 0) ? -1.0f : 1.0f;
    // Sides alternate while the distance aside and the height cycle: i = 3 gives (1.05, 1.65, 26).
    // The last target stands at z 74, and 16 s at 6 units a second covers about 96, so the ride
    // passes them all.
    rig.Place("Enemy", {side * (0.3f + 0.25f * static_cast<float>(i % 4)), 0.6f + 0.35f * static_cast<float>(i % 5),
                        8.0f + 6.0f * static_cast<float>(i)});
  }
  const AutoplayLimits limits;
  const float dt = static_cast<float>(FrameSeconds());
  const float margin = limits.edgeMargin * kScreen.y;
  // Half a pixel of tolerance, so that a finger held at the margin is still recognised after
  // rounding.
  auto atEdge = [&](glm::vec2 p) {
    return p.x <= margin + 0.5f || p.y <= margin + 0.5f || p.x >= kScreen.x - margin - 0.5f ||
           p.y >= kScreen.y - margin - 0.5f;
  };
  glm::vec2 last = rig.Pointer(), lastVelocity{0.0f};
  bool lastHeld = false;
  int lastPresses = 0, checkedSteps = 0;
  while (rig.Now() < 16.0) {
    rig.Frame();
    glm::vec2 p = rig.Pointer();
    ASSERT_TRUE(p.x >= 0.0f && p.x < kScreen.x && p.y >= 0.0f && p.y < kScreen.y)
        << "off the screen at (" << p.x << ", " << p.y << ")";
    // Steps within one touch; a new touch starts from rest.
    bool sameTouch = rig.Held() && lastHeld && rig.bot->stats().presses == lastPresses;
    // The press count reveals a lift and new press that fall between two frames both seen as held.
    // A new touch gets velocity zero, so its first step is checked as a start from rest.
    glm::vec2 velocity = sameTouch ? (p - last) / dt : glm::vec2(0.0f);
    if (sameTouch) {
      ++checkedSteps;
      // The limit is in screen heights per second, hence the factor of 960; the extra one per cent
      // absorbs rounding.
      EXPECT_LE(glm::length(velocity), limits.strikeSpeed * kScreen.y * 1.01f) << "at " << rig.Now() << " s";
      // Against the edge the finger stops dead, as a finger does.
      if (!atEdge(p) && !atEdge(last)) {
        // The most that velocity may change in one frame is acceleration times the frame time, so
        // a 30 fps step is allowed twice the change of a 60 fps one.
        EXPECT_LE(glm::length(velocity - lastVelocity), limits.acceleration * kScreen.y * dt * 1.01f)
            << "at " << rig.Now() << " s";
      }
    }
    lastVelocity = velocity;
    last = p;
    lastHeld = rig.Held();
    lastPresses = rig.bot->stats().presses;
  }
  // Keeps the test from passing with hardly any steps checked: more than about 300 are needed at
  // 30 fps and 600 at 60.
  EXPECT_GT(checkedSteps, static_cast<int>(10.0 / FrameSeconds()));
  EXPECT_GT(rig.bot->stats().strokes, 6);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, AutoplayBotRateTest, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

// Counts how often the blade comes over the nearer target's place on the screen while that target
// is in striking range, and checks that the further one is not chosen before its turn.
TEST(AutoplayBot, StrokesSweepTheBladeThroughTheNearestTargetAsItComes) {
  Rig rig;
  rig.rideSpeed = 6.0f;
  rig.ride->speed = rig.rideSpeed;
  GameObject* nearer = rig.Place("Enemy", {0.25f, 1.8f, 16.0f});
  GameObject* further = rig.Place("Pickup", {-0.4f, 1.2f, 26.0f});
  const AutoplayLimits limits;
  int passes = 0;
  bool wasClose = false;
  bool aimedAtNearer = false;
  while (rig.Depth(*nearer) > 0.0f && rig.Now() < 5.0) {
    rig.Frame();
    float depth = rig.Depth(*nearer);
    glm::vec2 seen = rig.Project(*nearer);
    bool onScreen = seen.x >= 0.0f && seen.x < kScreen.x && seen.y >= 0.0f && seen.y < kScreen.y;
    // Skipped frames leave wasClose as it was, so they neither end a pass nor begin one.
    if (depth > limits.strikeDepth || depth < 0.8f || !onScreen) continue;
    aimedAtNearer = aimedAtNearer || rig.bot->target() == nearer;
    EXPECT_NE(rig.bot->target(), further) << "the further one came first at " << rig.Now() << " s";
    bool close = glm::distance(rig.BladeOnScreen(), seen) < 0.04f * kScreen.y;
    // Counted only on entering the circle of 38.4 px, so a blade that stays inside for ten frames
    // makes one pass.
    if (close && !wasClose) ++passes;
    wasClose = close;
  }
  EXPECT_TRUE(aimedAtNearer);
  EXPECT_GE(passes, 2) << "the blade should cross the target's place on screen stroke after stroke";

  // Once it has gone by, the next one is the target.
  for (int i = 0; i < 20; ++i) rig.Frame();
  // Those 20 frames are a third of a second, or 2 units of riding: time for the bot to let go of
  // the passed target, while the pickup, placed 10 units beyond it, is still ahead.
  EXPECT_EQ(rig.bot->target(), further);
}

// The shield stands 0.12 to the side of the enemy and 0.1 nearer the player, so a carelessly
// directed stroke at the enemy would cross it.
TEST(AutoplayBot, StrokesAtATargetBesideAShieldKeepAwayFromTheShield) {
  Rig rig;
  rig.rideSpeed = 2.0f;  // slow enough for strokes from both sides
  rig.ride->speed = rig.rideSpeed;
  GameObject* enemy = rig.Place("Enemy", {0.0f, 1.8f, 16.0f});
  GameObject* shield = rig.Place("Protector", {0.12f, 1.8f, 15.9f});
  const AutoplayLimits limits;
  float closest = 1e9f;
  float apart = 0.0f;
  int framesStriking = 0;
  while (rig.Depth(*enemy) > 0.8f && rig.Now() < 12.0) {
    rig.Frame();
    // Only frames with the enemy in range and chosen are judged, so an idle sweep passing over the
    // shield does not fail the test.
    if (rig.Depth(*enemy) > limits.strikeDepth || rig.bot->target() != enemy) continue;
    ++framesStriking;
    apart = glm::distance(rig.Project(*enemy), rig.Project(*shield));
    // Divided by the gap between enemy and shield, because that gap widens on the screen as both
    // come closer. A blade 15 px from the shield when the gap is 20 px gives 0.75; 1 means as far
    // off as the enemy itself.
    closest = std::min(closest, glm::distance(rig.BladeOnScreen(), rig.Project(*shield)) / apart);
  }
  // Without a single striking frame, closest would keep its starting 1e9 and the last check would
  // pass for nothing.
  ASSERT_GT(framesStriking, 0) << "never struck at the enemy";
  EXPECT_NE(rig.bot->target(), shield);
  // The strokes run square to the line from the shield, so the blade sweeping through the target
  // never comes much nearer the shield than the target is (a stroke along that line would cross it).
  EXPECT_GT(closest, 0.6f) << "a stroke ran towards the shield (" << apart << " px apart on screen)";
}

struct Sighting {
  const char* name;
  const char* layer;
  // Adds the component under the name "Slicable", the only difference between the SlicableProp and
  // PlainProp rows, which share a layer and a position.
  bool cuttable;
  glm::vec3 offset;  // from the camera
  bool aimedAt;
};

class AutoplayBotSightTest : public ::testing::TestWithParam<Sighting> {};

// Places one object before a player who stands still and looks at the bot's choice after 2.5 s.
TEST_P(AutoplayBotSightTest, AimsOnlyAtWhatItMayCutAndCanSee) {
  Rig rig;
  const Sighting& s = GetParam();
  // The first term is the camera's position, so an offset of (0.3, 0, 6) puts the object at (0.3,
  // 1.6, 6).
  GameObject* object = rig.Place(s.layer, glm::vec3(0.0f, 1.6f, 0.0f) + s.offset);
  if (s.cuttable) object->AddComponent(std::make_unique<Cuttable>(), "Slicable");
  rig.driver.RunFor(2.5);
  // In a row that expects false, having no target at all also passes.
  EXPECT_EQ(rig.bot->target() == object, s.aimedAt);
}

// The first nine rows share one position and differ in layer or component; the last three keep the
// Enemy layer and change only the position. OffScreen lies about 63 degrees off the view's axis,
// well outside a 62 degree field with half on each side.
INSTANTIATE_TEST_SUITE_P(Objects, AutoplayBotSightTest,
                         ::testing::Values(Sighting{"Enemy", "Enemy", false, {0.3f, 0.0f, 6.0f}, true},
                                           Sighting{"EnemySword", "EnemySword", false, {0.3f, 0.0f, 6.0f}, true},
                                           Sighting{"Protector", "Protector", false, {0.3f, 0.0f, 6.0f}, false},
                                           Sighting{"Projectile", "Projectile_Enemy", false, {0.3f, 0.0f, 6.0f}, true},
                                           Sighting{"Pickup", "Pickup", false, {0.3f, 0.0f, 6.0f}, true},
                                           Sighting{"SlicableProp", "Default", true, {0.3f, 0.0f, 6.0f}, true},
                                           Sighting{"PlainProp", "Default", false, {0.3f, 0.0f, 6.0f}, false},
                                           Sighting{"LevelGround", "Level", false, {0.3f, 0.0f, 6.0f}, false},
                                           Sighting{"CutHalf", "SlicedPart", false, {0.3f, 0.0f, 6.0f}, false},
                                           Sighting{"Behind", "Enemy", false, {0.3f, 0.0f, -6.0f}, false},
                                           Sighting{"OffScreen", "Enemy", false, {12.0f, 0.0f, 6.0f}, false},
                                           Sighting{"TooFar", "Enemy", false, {0.3f, 0.0f, 60.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The finger's path over a few seconds of play with targets about.
std::vector<glm::vec2> Trace(uint64_t seed) {
  // Each call builds its own rig with the same frame step and targets, so the seed is the only
  // thing that differs between traces.
  Rig rig(1.0 / 60.0, seed);
  rig.rideSpeed = 6.0f;
  rig.ride->speed = rig.rideSpeed;
  // Even i stands at -0.3 and odd at 0.4, from z 10 to z 35; six seconds of riding cover about 36
  // units.
  for (int i = 0; i < 6; ++i) rig.Place("Enemy", {i % 2 ? 0.4f : -0.3f, 1.4f, 10.0f + 5.0f * static_cast<float>(i)});
  std::vector<glm::vec2> trace;
  while (rig.Now() < 6.0) {
    rig.Frame();
    trace.push_back(rig.Pointer());
  }
  return trace;
}

// Compares positions exactly, frame by frame, so any randomness that does not come from the seed
// breaks the first check.
TEST(AutoplayBot, OneSeedPlaysOneGame) {
  std::vector<glm::vec2> first = Trace(1), again = Trace(1), other = Trace(2);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(AutoplayBot, ANewCameraLiftsTheFingerAndStartsAgain) {
  Rig rig;
  rig.driver.RunFor(3.0);
  ASSERT_TRUE(rig.Held());
  EXPECT_EQ(rig.bot->stats().levelsSeen, 1);
  // Takes the camera away with the player; MakePlayer must then replace the rig's pointers before
  // a helper such as BladeOnScreen uses them.
  rig.driver.world().Destroy(rig.player);
  rig.MakePlayer();  // the next level's player
  rig.Frame();
  rig.Frame();
  EXPECT_FALSE(rig.Held()) << "a new level starts with a new touch";
  const double replacedAt = rig.Now();
  while (!rig.Held() && rig.Now() < replacedAt + 2.0) rig.Frame();
  ASSERT_TRUE(rig.Held());
  // Two frames of 1/60 s had passed since the swap when replacedAt was read, so up to 1/30 s of
  // the delay may already be over.
  EXPECT_GE(rig.Now() - replacedAt, AutoplayLimits{}.startDelayMin - 1.0 / 30.0);
  EXPECT_EQ(rig.bot->stats().levelsSeen, 2);
  EXPECT_EQ(rig.bot->stats().presses, 2);
}

TEST(AutoplayBot, AFingerPinnedAtTheEdgeLiftsAndPressesAgainNearerTheMiddle) {
  // The sword does not follow while the level waits, so the finger runs out of screen chasing the
  // plan, again and again; each time it presses anew away from the edges.
  Rig rig;
  rig.levelState = LevelState::WaitingToStart;
  rig.Place("Enemy", {0.3f, 2.2f, 2.5f});
  int presses = 0;
  bool held = false;
  while (rig.Now() < 8.0) {
    rig.Frame();
    // Counts the change from up to down, so a long hold is one press.
    if (rig.Held() && !held) {
      ++presses;
      glm::vec2 p = rig.Pointer();
      // Distance to the nearest of the four edges, which must exceed 96 px: a press at (200, 900)
      // is only 60 px from one and would fail.
      float fromEdge = std::min({p.x, p.y, kScreen.x - p.x, kScreen.y - p.y});
      EXPECT_GT(fromEdge, 0.1f * kScreen.y) << "pressed near the edge at (" << p.x << ", " << p.y << ")";
    }
    held = rig.Held();
  }
  EXPECT_GE(presses, 3);
  // Agreement with the bot's own count shows that no press slipped by between two frames.
  EXPECT_EQ(presses, rig.bot->stats().presses);
}

}  // namespace
