// Pick-ups collected once, by touch or cut; drops scattered and flying to the player; the trigger
// that switches objects as the player passes.
#include <gtest/gtest.h>

#include "app/ComponentTypes.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/pickups/ActivateObjectTrigger.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/DroppedObject.h"
#include "game/player/Player.h"

#include <set>
#include "tests/game/combat/CombatTestSupport.h"

namespace {

using engine::scene::GameObject;
using game::pickups::Collectable;
using game::pickups::DroppedObject;

// Adds to the combat fixture what pick-ups reach through global state: the current content store,
// the query for the player's position and the collection events. SetUp installs these and TearDown
// removes them, so that nothing leaks into the next test. Tests then build pick-ups under the
// level, collect them by direct calls and read the level's counters.
class PickupTest : public combat_test::CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    app::RegisterComponentTypes();
    store = std::make_unique<engine::content::ContentStore>(std::string(HEWN_SOURCE_DIR) + "/content");
    engine::content::ContentStore::SetCurrent(store.get());
    config.m_droppedObjectsToSpawnOnEnemyDeath = {"DroppedCoin"};
    // Reads the member on each call, so a test can move the target at any time by assigning to it.
    DroppedObject::SetTargetQuery([this] { return std::optional<glm::vec3>(target); });
  }
  void TearDown() override {
    // The query holds a pointer to this fixture and the listeners refer to locals of the test, so
    // they have to go before those do.
    DroppedObject::SetTargetQuery(nullptr);
    DroppedObject::OnDropCollected().Clear();
    Collectable::OnKeyCollected().Clear();
    // The current store is a plain pointer to an object this fixture owns, so it is cleared while
    // that object still exists.
    engine::content::ContentStore::SetCurrent(nullptr);
    CombatFixture::TearDown();
  }
  Collectable* MakePickup(game::core::CurrencyType type, int amount, bool slicable = true) {
    GameObject* object = driver.world().CreateGameObject("Pickup", &level->gameObject());
    // Inactive while it is put together, so the collectable becomes active with its Slicable,
    // currency, amount and sound already in place.
    object->SetActive(false);
    if (slicable) object->AddComponent<game::combat::Slicable>();
    auto* collectable = object->AddComponent<Collectable>();
    collectable->m_currencyType = type;
    collectable->m_amount = amount;
    collectable->m_soundID = "coin_collect";
    object->SetActive(true);
    return collectable;
  }
  std::vector<DroppedObject*> Drops() { return driver.world().FindObjectsOfType<DroppedObject>(); }

  std::unique_ptr<engine::content::ContentStore> store;
  glm::vec3 target{0.0f, 1.0f, 0.0f};
};

enum class Touch { Trigger, Cut };

struct OnceCase {
  const char* name;
  std::vector<Touch> touches;
};

class CollectOnceTest : public PickupTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(CollectOnceTest, GivesItsCoinsOnce) {
  Collectable* coin = MakePickup(game::core::CurrencyType::Coin, 3);
  GameObject* other = driver.world().CreateGameObject("Toucher");
  auto* collider = other->AddComponent<engine::physics::SphereCollider>();
  // No frame runs between the touches, so the object is still there for the second one and the
  // pick-up itself has to refuse it, whichever way it was collected first.
  for (Touch touch : GetParam().touches) {
    if (touch == Touch::Trigger) {
      coin->OnTriggerEnter(*collider);
    } else {
      coin->gameObject().GetComponent<game::combat::Slicable>()->Slice();
    }
  }
  EXPECT_EQ(level->CoinsAddedDuringLevel, 3);
  // Comparing the whole list also rules out a second sound, not just a wrong one.
  EXPECT_EQ(sounds, std::vector<std::string>{"coin_collect"});
  EXPECT_TRUE(coin->m_destroyed);
}

INSTANTIATE_TEST_SUITE_P(Touches, CollectOnceTest,
                         ::testing::Values(OnceCase{"TouchedOnce", {Touch::Trigger}},
                                           OnceCase{"TouchedTwice", {Touch::Trigger, Touch::Trigger}},
                                           OnceCase{"TouchedThenCut", {Touch::Trigger, Touch::Cut}},
                                           OnceCase{"CutThenTouched", {Touch::Cut, Touch::Trigger}}),
                         [](const ::testing::TestParamInfo<OnceCase>& info) { return std::string(info.param.name); });

TEST_F(PickupTest, WithoutAnAnimationACollectedCoinIsHiddenAtOnceAndThenRemoved) {
  Collectable* coin = MakePickup(game::core::CurrencyType::Coin, 1);
  GameObject* model = driver.world().CreateGameObject("Model", &coin->gameObject());
  auto* renderer = model->AddComponent<engine::render::MeshRenderer>();
  auto* collider = coin->gameObject().AddComponent<engine::physics::SphereCollider>();
  // A Ref can still be asked once the object is gone, where a raw pointer would dangle.
  engine::scene::Ref<GameObject> object(&coin->gameObject());
  coin->Collect();
  EXPECT_FALSE(renderer->enabled());
  EXPECT_FALSE(collider->enabled());
  driver.RunFor(0.5);
  EXPECT_TRUE(object.Get() != nullptr) << "removed before an effect could play";
  // 1.2 s after collection in total, so the removal falls between 0.5 s and 1.2 s.
  driver.RunFor(0.7);
  EXPECT_TRUE(object.Get() == nullptr);
}

TEST_F(PickupTest, AKeyOfTwoAddsTwoKeysAndTellsOnce) {
  int told = 0;
  Collectable::OnKeyCollected().Add([&] { ++told; });
  Collectable* key = MakePickup(game::core::CurrencyType::Key, 2);
  key->Collect();
  // The second call must neither add keys nor raise the event again. The event counts pick-ups,
  // not keys: one for an amount of two.
  key->Collect();
  EXPECT_EQ(level->CollectedKeys, 2);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(level->CoinsAddedDuringLevel, 0);
}

TEST_F(PickupTest, ABreakableScattersFromMinUpToButNotMax) {
  config.m_droppedObjectsMin = 2;
  config.m_droppedObjectsMax = 4;
  std::set<size_t> seen;
  // Each seed gives one draw. Collecting the counts in a set over 24 seeds shows that both 2 and 3
  // turn up and that 4, the maximum, does not.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    engine::core::Random::InitState(seed);
    Collectable* breakable = MakePickup(game::core::CurrencyType::Coin, 1);
    breakable->m_dropObjects = true;
    breakable->Collect();
    seen.insert(Drops().size());
    // Clears this round's drops and breakable and runs a frame so the removals go through;
    // leftovers would be counted in the next round.
    for (DroppedObject* drop : Drops()) driver.world().Destroy(&drop->gameObject());
    driver.world().Destroy(&breakable->gameObject());
    driver.Frame();
  }
  EXPECT_EQ(seen, (std::set<size_t>{2, 3}));
  EXPECT_EQ(level->CoinsAddedDuringLevel, 0);  // the drops give the coins, once they arrive
}

TEST_F(PickupTest, DropsLieAboveTheirOriginThenFlyInTurnOnRealTime) {
  config.m_droppedObjectMoveDelay = 0.4f;
  config.m_dropRadius = 2.0f;
  const glm::vec3 origin{0.0f, 0.0f, 10.0f};
  target = {0.0f, 1.0f, 0.0f};
  DroppedObject::Spawn(driver.world(), 2, origin);
  std::vector<DroppedObject*> drops = Drops();
  ASSERT_EQ(drops.size(), 2u);
  for (DroppedObject* drop : drops) {
    EXPECT_GE(drop->transform().position().y, origin.y - 1e-4f);
    EXPECT_EQ(drop->transform().parent(), &level->transform());
  }
  // Picks the later drop by its timer, so the test does not depend on the order in which the world
  // lists them.
  const DroppedObject* second = drops[0]->CollectTimer().Duration() > drops[1]->CollectTimer().Duration() ? drops[0] : drops[1];
  // The first drop waits 1 s and the second one delay longer: 1 + 0.4 = 1.4.
  EXPECT_NEAR(second->CollectTimer().Duration(), 1.4f, 1e-5f);

  int arrived = 0;
  DroppedObject::OnDropCollected().Add([&] { ++arrived; });
  // At this scale 1.3 real seconds are only 0.26 s of game time, so a timer running on game time
  // would not have let even the first drop go.
  engine::time::Time::SetTimeScale(0.2f);
  driver.RunFor(1.3);
  EXPECT_EQ(arrived, 1);  // the first went after 1 s; the second still waits
  EXPECT_EQ(level->CoinsAddedDuringLevel, 5);
  // Brings the total to 1.5 s, past the second drop's 1.4. Each arrival adds 5 coins, hence 5 and
  // then 10.
  driver.RunFor(0.2);
  EXPECT_EQ(arrived, 2);
  EXPECT_EQ(level->CoinsAddedDuringLevel, 10);
}

TEST_F(PickupTest, ADropNeverOvershootsThePlayer) {
  // 10 units a frame against 3 to go: it lands on the target instead of swinging past it forever.
  DroppedObject::Spawn(driver.world(), 1, {0.0f, 0.0f, 3.0f});
  DroppedObject* drop = Drops().front();
  drop->m_timeToCollect = 0.0f;
  // Called after the wait is set to zero, with no extra delay, so the drop can set off at once.
  drop->Create(0.0f);
  // Measured from where the drop actually lies, not from the spawn origin, because drops are
  // scattered; this makes the distance exactly 3.
  target = drop->transform().position() + glm::vec3(0.0f, 0.0f, -3.0f);
  int arrived = 0;
  DroppedObject::OnDropCollected().Add([&] { ++arrived; });
  driver.Frames(3);
  EXPECT_EQ(arrived, 1);
}

TEST_F(PickupTest, TheTriggerSwitchesObjectsOnlyForThePlayer) {
  GameObject* bridge = driver.world().CreateGameObject("Bridge");
  bridge->SetActive(false);
  GameObject* wall = driver.world().CreateGameObject("Wall");
  auto* trigger = driver.world().CreateGameObject("Trigger")->AddComponent<game::pickups::ActivateObjectTrigger>();
  trigger->m_objectsToEnable = {engine::scene::Ref<GameObject>(bridge)};
  trigger->m_objectsToDisable = {engine::scene::Ref<GameObject>(wall)};

  GameObject* stranger = driver.world().CreateGameObject("Stranger");
  // A collider without a Player must change neither object, which is why one starts inactive and
  // the other active.
  trigger->OnTriggerEnter(*stranger->AddComponent<engine::physics::SphereCollider>());
  EXPECT_FALSE(bridge->activeSelf());
  EXPECT_TRUE(wall->activeSelf());

  GameObject* player = driver.world().CreateGameObject("Player");
  // Stays inactive until both the Player and its collider are attached, so they become active
  // together.
  player->SetActive(false);
  player->AddComponent<game::player::Player>();
  auto* body = player->AddComponent<engine::physics::SphereCollider>();
  player->SetActive(true);
  trigger->OnTriggerEnter(*body);
  EXPECT_TRUE(bridge->activeSelf());
  EXPECT_FALSE(wall->activeSelf());
  // Every entry acts again.
  bridge->SetActive(false);
  // Enters again with no exit in between; the trigger keeps no memory of having fired.
  trigger->OnTriggerEnter(*body);
  EXPECT_TRUE(bridge->activeSelf());
}

}  // namespace
