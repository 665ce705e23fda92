// Speed triggers: who counts as the player, the dead-player rule, keeping or restoring the speed on
// exit, what a trigger does when it goes away, a ride through a real trigger, and authoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "engine/spline/BezierSpline.h"
#include "game/player/PlayerSpeedTrigger.h"
#include "game/player/RegisterPathComponents.h"
#include "game/player/SplineMovement.h"
#include "support/FrameDriver.h"

namespace game::player {
namespace {

using engine::physics::BoxCollider;
using engine::scene::GameObject;

// Stands in for the Player: forwards to its path movement without guarding against death itself,
// so the trigger's own alive check is what is tested.
class FakePlayer : public engine::scene::Component, public IPlayerSpeedControl {
 public:
  bool alive = true;
  int speedSets = 0;
  int defaultOrGreaterCalls = 0;
  // Points to a counter owned by the test, which can still be read once the player and its own
  // counters have been destroyed. Null means that nothing outside is counted.
  int* externalCalls = nullptr;  // outlives the player

  // The SplineMovement must be on the object by the time this runs, which is why the tests add it
  // before FakePlayer. Without it movement_ stays null and Movement() would dereference null.
  void Awake() override { movement_ = gameObject().GetComponent<SplineMovement>(); }
  SplineMovement& Movement() const { return *movement_; }
  bool IsAlive() const override { return alive; }
  void SetSpeed(float speed) override {
    ++speedSets;
    Movement().SetSpeed(speed);
  }
  float GetDefaultSpeed() const override { return Movement().DefaultSpeed(); }
  // Raises the speed but does not lower it: with a default of 10, a speed of -4 becomes 10 and a
  // speed of 15 stays 15.
  void SetToDefaultSpeedOrGreater() override {
    ++defaultOrGreaterCalls;
    if (externalCalls) ++*externalCalls;
    Movement().SetSpeed(std::max(Movement().Speed(), Movement().DefaultSpeed()));
  }

 private:
  SplineMovement* movement_ = nullptr;
};

// The path ends 100 units along z, well beyond the 40 units that the physics ride covers.
engine::spline::BezierSpline Straight() {
  engine::spline::SplineNode start, end;
  end.position = {0, 0, 100};
  return engine::spline::BezierSpline({start, end});
}

// The default speed of 10 is the value the tests expect back after a restore. Only the ride
// through the physics world asks for another update mode.
SplineMovementConfig Config(game::core::UpdateMode mode = game::core::UpdateMode::PerFrame) {
  SplineMovementConfig config;
  config.defaultSpeed = 10.0f;
  config.updateMode = mode;
  return config;
}

class PlayerSpeedTriggerTest : public ::testing::Test {
 protected:
  // The layer table is global, so the old names are kept and put back in the destructor. Otherwise
  // later tests in the same process would run with these three layers.
  PlayerSpeedTriggerTest() : savedLayers_(engine::scene::Layers::Names()) {
    engine::scene::Layers::SetNames({"Default", "Player", "Enemy"});
  }
  ~PlayerSpeedTriggerTest() override {
    // The lookups set by tests capture their local variables, which are gone by now. This body
    // runs before the driver member and its world are destroyed, so triggers still in that world
    // cannot call a stale lookup.
    PlayerSpeedTrigger::SetCurrentPlayerLookup(nullptr);
    engine::scene::Layers::SetNames(savedLayers_);
  }

  // A player on the path at speed 10 whose collider sits on its own object.
  FakePlayer* Player(const std::string& name = "Player", const char* layer = "Player") {
    GameObject* object = world().CreateGameObject(name);
    object->SetLayer(engine::scene::Layers::NameToLayer(layer));
    object->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    auto* movement = object->AddComponent<SplineMovement>();
    movement->Init(Straight(), Config());
    movement->SetSpeed(10.0f);
    return object->AddComponent<FakePlayer>();
  }
  // The fixture has no physics world, so most tests call OnTriggerEnter and OnTriggerExit by hand
  // on the trigger made here.
  PlayerSpeedTrigger* Trigger(float speed, bool keepSpeedOnExit) {
    GameObject* object = world().CreateGameObject("SpeedZone");
    object->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* trigger = object->AddComponent<PlayerSpeedTrigger>();
    trigger->m_speed = speed;
    trigger->m_keepSpeedOnExit = keepSpeedOnExit;
    return trigger;
  }
  static BoxCollider& ColliderOf(FakePlayer* player) { return *player->gameObject().GetComponent<BoxCollider>(); }
  engine::scene::World& world() { return driver.world(); }

  // Each frame advances 0.02 s, the same as the fixed step set in the physics ride.
  testing_support::FrameDriver driver{0.02};

 private:
  std::vector<std::string> savedLayers_;
};

// --- entering and leaving -------------------------------------------------------------------

struct PassCase {
  // One pass through a trigger of speed -4 by a player riding at 10. An untouched player and a
  // restored one both end at 10, so the speed inside has to be checked as well to tell them apart.
  const char* name;
  const char* layer;
  bool alive;
  bool diesInside;
  bool keepSpeedOnExit;
  float speedInside;
  float speedAfterExit;
};

class PlayerSpeedTriggerPassTest : public PlayerSpeedTriggerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PlayerSpeedTriggerPassTest, ImposesAndRestoresTheSpeed) {
  const PassCase& c = GetParam();
  FakePlayer* player = Player("Player", c.layer);
  player->alive = c.alive;
  // The negative speed must arrive as it is: a trigger that clamped it to zero would fail the
  // cases that expect -4.
  PlayerSpeedTrigger* trigger = Trigger(-4.0f, c.keepSpeedOnExit);
  trigger->OnTriggerEnter(ColliderOf(player));
  EXPECT_FLOAT_EQ(player->Movement().Speed(), c.speedInside);
  // Dying between entry and exit shows that the trigger has to ask again on exit. An answer
  // remembered from the entry would bring the speed back to 10 instead of leaving it at -4.
  if (c.diesInside) player->alive = false;
  trigger->OnTriggerExit(ColliderOf(player));
  EXPECT_FLOAT_EQ(player->Movement().Speed(), c.speedAfterExit);
}

// IgnoresOtherLayers sends a living, complete player on the Enemy layer, so the layer alone turns
// it away.
INSTANTIATE_TEST_SUITE_P(
    PlayerSpeedTriggerPasses, PlayerSpeedTriggerPassTest,
    ::testing::Values(PassCase{"KeepsTheImposedSpeedByDefault", "Player", true, false, true, -4, -4},
                      PassCase{"RestoresTheDefaultOnExit", "Player", true, false, false, -4, 10},
                      PassCase{"NeverTouchesADeadPlayer", "Player", false, false, false, 10, 10},
                      PassCase{"LeavesAPlayerThatDiedInside", "Player", true, true, false, -4, -4},
                      PassCase{"IgnoresOtherLayers", "Enemy", true, false, false, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// The collider handed to the trigger sits on a child without a speed control of its own, so the
// player has to be found through the parent.
TEST_F(PlayerSpeedTriggerTest, FindsThePlayerAboveAColliderOnAChildObject) {
  FakePlayer* player = Player();
  GameObject* hitbox = world().CreateGameObject("Hitbox", &player->gameObject());
  hitbox->SetLayer(engine::scene::Layers::NameToLayer("Player"));
  auto* collider = hitbox->AddComponent<BoxCollider>();
  PlayerSpeedTrigger* trigger = Trigger(3.0f, false);
  trigger->OnTriggerEnter(*collider);
  EXPECT_FLOAT_EQ(player->Movement().Speed(), 3.0f);
  EXPECT_EQ(trigger->RememberedPlayer(), player);
}

TEST_F(PlayerSpeedTriggerTest, PlayerLayerWithoutAPlayerOrWithoutTheLayerIsLoggedAndIgnored) {
  engine::core::LogCapture log;
  // This object has the right layer but nothing whose speed could be set. The trigger must warn,
  // remember nobody, and then cope with an exit that has no player to restore.
  GameObject* stray = world().CreateGameObject("Stray");
  stray->SetLayer(engine::scene::Layers::NameToLayer("Player"));
  auto* collider = stray->AddComponent<BoxCollider>();
  PlayerSpeedTrigger* trigger = Trigger(3.0f, false);
  trigger->OnTriggerEnter(*collider);
  trigger->OnTriggerExit(*collider);
  EXPECT_EQ(trigger->RememberedPlayer(), nullptr);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "PlayerSpeedTrigger: OnTriggerEnter"));

  // From here both the player's layer and a lookup of "Player" give -1. Comparing the two without
  // checking for a missing layer would match and wrongly set the speed to 3.
  engine::scene::Layers::SetNames({"Default"});
  FakePlayer* player = Player();  // layer -1: no "Player" layer in this table
  trigger->OnTriggerEnter(ColliderOf(player));
  trigger->OnTriggerEnter(ColliderOf(player));
  EXPECT_FLOAT_EQ(player->Movement().Speed(), 10.0f);
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "no \"Player\" physics layer"));
  int triggerWarnings = 0;
  for (const auto& entry : log.Entries()) {
    // Adds 1 for a warning that carries the trigger's prefix and 0 for other entries. The expected
    // 2 is one for the stray object and one for the missing layer, with nothing added by the
    // second entry into the same trigger.
    triggerWarnings += entry.level == engine::core::LogLevel::Warning &&
                       entry.message.find("PlayerSpeedTrigger:") != std::string::npos;
  }
  EXPECT_EQ(triggerWarnings, 2) << "the missing layer is reported once";
}

// --- going away -----------------------------------------------------------------------------

TEST_F(PlayerSpeedTriggerTest, GoingAwayGivesTheCurrentPlayerAtLeastItsDefaultSpeed) {
  FakePlayer* remembered = Player("Remembered");
  FakePlayer* current = Player("Current");
  // Starts below the default of 10, so that the raise can be seen.
  current->Movement().SetSpeed(-4.0f);
  PlayerSpeedTrigger* trigger = Trigger(-4.0f, true);
  trigger->OnTriggerEnter(ColliderOf(remembered));
  PlayerSpeedTrigger::SetCurrentPlayerLookup([&]() -> IPlayerSpeedControl* { return current; });
  world().Destroy(&trigger->gameObject());
  // The removal is carried out during the frame, and the trigger's parting call with it, so the
  // checks must come afterwards.
  driver.Frame();
  EXPECT_EQ(current->defaultOrGreaterCalls, 1);
  EXPECT_FLOAT_EQ(current->Movement().Speed(), 10.0f);
  EXPECT_EQ(remembered->defaultOrGreaterCalls, 0) << "the lookup names the player";
}

TEST_F(PlayerSpeedTriggerTest, GoingAwayWithoutALevelOrPlayerDoesNothing) {
  FakePlayer* player = Player();
  PlayerSpeedTrigger* trigger = Trigger(-4.0f, true);
  trigger->OnTriggerEnter(ColliderOf(player));
  // A lookup that is set but returns null means that there is no current player. The trigger must
  // accept that answer and not turn to the player it remembers, as it does when no lookup is set.
  PlayerSpeedTrigger::SetCurrentPlayerLookup([]() -> IPlayerSpeedControl* { return nullptr; });
  world().Destroy(&trigger->gameObject());
  driver.Frame();
  EXPECT_EQ(player->defaultOrGreaterCalls, 0);
  EXPECT_FLOAT_EQ(player->Movement().Speed(), -4.0f);
}

TEST_F(PlayerSpeedTriggerTest, WithoutALookupGoingAwayFallsBackToTheRememberedPlayerWhileItExists) {
  FakePlayer* player = Player();
  PlayerSpeedTrigger* first = Trigger(-4.0f, true);
  first->OnTriggerEnter(ColliderOf(player));
  world().Destroy(&first->gameObject());
  driver.Frame();
  EXPECT_EQ(player->defaultOrGreaterCalls, 1);
  EXPECT_FLOAT_EQ(player->Movement().Speed(), 10.0f);

  PlayerSpeedTrigger* second = Trigger(-4.0f, true);
  second->OnTriggerEnter(ColliderOf(player));
  world().Destroy(&player->gameObject());  // the player goes first, with its level
  driver.Frame();
  // The remembered reference has to read as null once its player is destroyed. A plain pointer
  // would still hold the old address and be called when the trigger goes.
  EXPECT_EQ(second->RememberedPlayer(), nullptr);
  world().Destroy(&second->gameObject());
  driver.Frame();  // nothing left to call; must not touch the removed player

  // This trigger has met nobody and has no lookup, so its removal must cope with having no player
  // at all.
  PlayerSpeedTrigger* untouched = Trigger(-4.0f, true);
  world().Destroy(&untouched->gameObject());
  driver.Frame();
}

// Because the trigger goes first, the lookup can still return the player at that moment. A null
// check is not enough: the trigger also has to notice that the player is being destroyed.
TEST_F(PlayerSpeedTriggerTest, LevelTeardownLeavesAPlayerThatGoesWithIt) {
  GameObject* level = world().CreateGameObject("Level");
  FakePlayer* player = Player();
  player->transform().SetParent(&level->transform());
  PlayerSpeedTrigger* trigger = Trigger(-4.0f, true);
  trigger->transform().SetParent(&level->transform());  // last child: removed before the player
  int calls = 0;
  player->externalCalls = &calls;
  trigger->OnTriggerEnter(ColliderOf(player));
  // The lambda keeps its own Ref, which gives null after the player is destroyed, so it may be
  // called late.
  engine::scene::Ref<FakePlayer> current = player;
  PlayerSpeedTrigger::SetCurrentPlayerLookup([current]() -> IPlayerSpeedControl* { return current.Get(); });
  world().Destroy(level);
  driver.Frame();
  EXPECT_EQ(world().Find("Player"), nullptr);
  EXPECT_EQ(calls, 0) << "the player's parts are being removed too";
}

// --- through the physics world --------------------------------------------------------------

TEST_F(PlayerSpeedTriggerTest, RidingThroughAZoneSlowsThePlayerOnlyInside) {
  engine::physics::PhysicsWorld physics(world());
  // The loop is given the address of a local, so the system has to be taken out again before
  // physics goes out of scope.
  driver.loop().AddSystem(&physics);
  engine::time::Time::SetFixedDeltaTime(0.02f);

  GameObject* zone = world().CreateGameObject("SlowZone");
  zone->transform().SetPosition({0, 0, 20});
  auto* zoneCollider = zone->AddComponent<BoxCollider>();
  // With a length of 10 around z = 20 the zone covers 15 to 25.
  zoneCollider->SetSize({4, 4, 10});
  zoneCollider->SetIsTrigger(true);
  auto* trigger = zone->AddComponent<PlayerSpeedTrigger>();
  trigger->m_speed = 2.0f;
  trigger->m_keepSpeedOnExit = false;

  GameObject* object = world().CreateGameObject("Player");
  object->SetLayer(engine::scene::Layers::NameToLayer("Player"));
  object->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
  object->AddComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
  auto* movement = object->AddComponent<SplineMovement>();
  object->AddComponent<FakePlayer>();
  // Moving once per physics step keeps the ride in step with the physics world that reports the
  // contacts.
  movement->Init(Straight(), Config(game::core::UpdateMode::PerPhysicsStep));
  movement->SetSpeed(10.0f);

  std::vector<float> speedsInside;
  int steps = 0;
  // The cap of 2000 steps, or 40 s, ends the test if the player gets stuck or is turned back.
  while (movement->CurrentDistance() < 40.0f && steps < 2000) {
    driver.Frame();
    ++steps;
    const float z = object->transform().position().z;
    // The player's box reaches 0.25 each way, so the overlap runs from 14.75 to 25.25. Sampling
    // between 16 and 24 leaves out the steps at the edges, where the speed is just changing.
    if (z > 16.0f && z < 24.0f) speedsInside.push_back(movement->Speed());
  }
  ASSERT_FALSE(speedsInside.empty());
  EXPECT_TRUE(std::all_of(speedsInside.begin(), speedsInside.end(), [](float s) { return s == 2.0f; }));
  EXPECT_FLOAT_EQ(movement->Speed(), 10.0f) << "the default speed is back after the zone";
  // 30 units at 10 outside the zone and about 10.5 at 2 inside it: well over 5 s.
  EXPECT_GT(steps, 250);
  driver.loop().RemoveSystem(&physics);
}

// --- authoring ------------------------------------------------------------------------------

TEST_F(PlayerSpeedTriggerTest, TemplatesNameBothComponentsAndAuthorTheTriggerFields) {
  // Called twice on purpose: registering the same names again must do no harm.
  RegisterPathComponents();
  RegisterPathComponents();
  using engine::content::ComponentRegistry;
  const ComponentRegistry::Factory* triggerFactory = ComponentRegistry::Find("PlayerSpeedTrigger");
  ASSERT_NE(triggerFactory, nullptr);
  ASSERT_NE(ComponentRegistry::Find("SplineMovement"), nullptr);

  engine::content::ContentErrors errors;
  // The authored false is the opposite of the default checked at the end, so a field that was not
  // read would be noticed.
  auto json = engine::content::Json::parse(R"({"m_speed": -4.5, "m_keepSpeedOnExit": false})");
  engine::content::JsonReader reader(json, "level.json", "/children/3/components/0", errors);
  auto component = (*triggerFactory)(reader);
  auto* trigger = dynamic_cast<PlayerSpeedTrigger*>(component.get());
  ASSERT_NE(trigger, nullptr);
  EXPECT_FLOAT_EQ(trigger->m_speed, -4.5f);
  EXPECT_FALSE(trigger->m_keepSpeedOnExit);
  EXPECT_TRUE(errors.empty());

  PlayerSpeedTrigger defaults;
  EXPECT_TRUE(defaults.m_keepSpeedOnExit);
}

}  // namespace
}  // namespace game::player
