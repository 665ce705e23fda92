// Object pools and handles, and the self-destroying components.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/AutoDestroyParticle.h"
#include "game/core/DestroyTimer.h"
#include "game/core/ObjectPool.h"
#include "game/core/events/LevelEvents.h"
#include "support/FrameDriver.h"

namespace {

using namespace game::core;
using engine::core::LogCapture;
using engine::core::LogLevel;

// Each test gets its own world with a pool of two slots on an object named Pool, small enough that
// two acquisitions fill it and a third must be refused.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event bus is static and outlives each test, so listeners left by an earlier one would
    // upset the count of zero expected after a pool is destroyed.
    EventManager::ResetForTests();
    auto source = std::make_shared<engine::content::Template>();
    source->address = "Spark";
    source->file = "test";
    // The scale differs from one so that a test can tell that a copy took its transform from the
    // template.
    source->root = {{"name", "Spark"}, {"scale", {2, 2, 2}}};
    engine::scene::GameObject* owner = driver.world().CreateGameObject("Pool");
    pool = owner->AddComponent<ObjectPool>();
    pool->m_prefab = source;
    pool->m_capacity = 2;
    // Prefab and capacity are filled in before Init; the tests count on exactly two slots from
    // here on.
    pool->Init();
  }
  // This runs before the fixture's members are destroyed, so the bus is emptied while the pool
  // still exists.
  void TearDown() override { EventManager::ResetForTests(); }

  testing_support::FrameDriver driver;
  ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, HandsOutLowestFreeSlotAndRefusesWhenFull) {
  ObjectHandle first = pool->AcquireObject({1, 0, 0});
  ObjectHandle second = pool->AcquireObject({2, 0, 0});
  EXPECT_EQ(first.indexInPool, 0);
  EXPECT_EQ(second.indexInPool, 1);
  EXPECT_TRUE(first.obj->activeSelf());
  EXPECT_EQ(first.obj->transform().localScale(), glm::vec3(2.0f));  // the template's scale

  // Capturing starts only now, so the warning looked for below must come from the third request.
  LogCapture log;
  ObjectHandle third = pool->AcquireObject({3, 0, 0});
  EXPECT_FALSE(third.IsValid());
  EXPECT_EQ(third.indexInPool, -1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ObjectPool Pool capacity 2 reached!"));

  // Slot 1 is still held, so the next request has to find the gap at index 0.
  first.Free();
  EXPECT_EQ(pool->AcquireObject({0, 0, 0}).indexInPool, 0);
}

TEST_F(ObjectPoolTest, AHandleFromAFullPoolFreesNothing) {
  ObjectHandle a = pool->AcquireObject({});
  ObjectHandle b = pool->AcquireObject({});
  ObjectHandle none = pool->AcquireObject({});
  none.Free();
  EXPECT_EQ(pool->InUseCount(), 2);
  EXPECT_TRUE(a.obj->activeSelf());
  EXPECT_TRUE(b.obj->activeSelf());
}

TEST_F(ObjectPoolTest, AStaleCopyOfAHandleCannotFreeTheSlotsNewHolder) {
  ObjectHandle original = pool->AcquireObject({});
  ObjectHandle copy = original;
  original.Free();
  ObjectHandle newHolder = pool->AcquireObject({});
  // Both handles carry the same index, so the index alone cannot tell the stale copy from the new
  // holder. Without this match the checks below would prove nothing.
  ASSERT_EQ(newHolder.indexInPool, copy.indexInPool);
  copy.Free();
  EXPECT_TRUE(newHolder.obj->activeSelf());
  EXPECT_EQ(pool->InUseCount(), 1);
  original.Free();  // freeing twice is harmless
  EXPECT_EQ(pool->InUseCount(), 1);
}

TEST_F(ObjectPoolTest, LevelUnloadTakesEveryCopyBack) {
  pool->AcquireObject({});
  pool->AcquireObject({});
  auto unloading = std::make_shared<LoadingLevelEvent>();
  unloading->newSceneLoaded = false;
  EventManager::ProcessEventNow(unloading);
  EXPECT_EQ(pool->InUseCount(), 0);
  auto loaded = std::make_shared<LoadingLevelEvent>();
  loaded->newSceneLoaded = true;
  pool->AcquireObject({});
  // The event with newSceneLoaded set must leave the pool alone, so the copy acquired just before
  // it stays in use.
  EventManager::ProcessEventNow(loaded);
  EXPECT_EQ(pool->InUseCount(), 1);
}

TEST_F(ObjectPoolTest, ASceneChangeTakesEveryCopyBack) {
  // The pool's own object must survive the unload, or there would be no pool left to ask for its
  // count.
  pool->gameObject().SetPersistent(true);
  pool->AcquireObject({});
  driver.world().UnloadScene();
  EXPECT_EQ(pool->InUseCount(), 0);
}

TEST_F(ObjectPoolTest, ADestroyedPoolIsNoLongerCalledByTheBus) {
  driver.world().Destroy(&pool->gameObject());
  driver.Frame();
  auto unloading = std::make_shared<LoadingLevelEvent>();
  EventManager::ProcessEventNow(unloading);  // must not reach the destroyed pool
  EXPECT_EQ(EventManager::ListenerCount(LoadingLevelEvent::ID), 0u);
}

// Nine frames of 0.1 s are 0.9 s of real time and twelve are 1.2 s, either side of the 1 s
// duration. In scaled time twelve frames would be only 0.12 s, and the object would still exist.
TEST(DestroyTimer, RemovesItsObjectAfterRealTimeAlsoInSlowMotion) {
  testing_support::FrameDriver driver(0.1);
  engine::time::Time::SetTimeScale(0.1f);
  engine::scene::GameObject* effect = driver.world().CreateGameObject("Effect");
  effect->AddComponent<DestroyTimer>()->m_duration = 1.0f;
  engine::scene::Ref<engine::scene::GameObject> ref(effect);
  driver.Frames(9);  // the first frame starts the timer and counts its own 0.1 s
  EXPECT_TRUE(ref);
  driver.Frames(3);
  EXPECT_FALSE(ref);
  // The time scale is static, so it is put back for the tests that follow.
  engine::time::Time::SetTimeScale(1.0f);
}

TEST(DestroyTimer, GivesAPooledObjectBackInsteadOfDestroyingIt) {
  EventManager::ResetForTests();
  testing_support::FrameDriver driver(0.5);
  auto source = std::make_shared<engine::content::Template>();
  source->root = {{"name", "Puff"}};
  auto* pool = driver.world().CreateGameObject("Pool")->AddComponent<ObjectPool>();
  pool->m_prefab = source;
  pool->m_capacity = 1;
  pool->Init();
  ObjectHandle handle = pool->AcquireObject({});
  auto* timer = handle.obj->AddComponent<DestroyTimer>();
  // The handle tells the timer which slot to free. The duration stays at its default, which has to
  // run out within the four frames of 0.5 s below.
  timer->CreateWithObjectHandle(handle);
  driver.Frames(4);
  EXPECT_TRUE(handle.obj);  // still exists, back in the pool
  EXPECT_FALSE(handle.obj->activeSelf());
  EXPECT_EQ(pool->InUseCount(), 0);
  EventManager::ResetForTests();
}

// Emission lasts 0.2 s and a particle lives 0.6 s, so the last one is gone after about 0.8 s. At
// 0.3 s emission is over but particles remain, so the effect must stay; at 1.3 s it must be gone.
TEST(AutoDestroyParticle, RemovesTheEffectOnceItsParticlesAreGone) {
  testing_support::FrameDriver driver(0.1);
  engine::scene::GameObject* effect = driver.world().CreateGameObject("Burst");
  auto* particles = effect->AddComponent<engine::render::ParticleSystem>();
  particles->looping = true;  // switched off by AutoDestroyParticle so that it ends
  particles->duration = 0.2f;
  particles->startLifetime = 0.6f;
  effect->AddComponent<AutoDestroyParticle>();
  engine::scene::Ref<engine::scene::GameObject> ref(effect);
  driver.Frames(3);
  EXPECT_TRUE(ref);
  driver.Frames(10);
  EXPECT_FALSE(ref);
}

}  // namespace
