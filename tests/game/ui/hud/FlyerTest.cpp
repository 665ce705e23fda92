// The flyers: bursts spread over the spawning's duration (one a frame at most), queued additions one
// after the other, invalid data refused, and a flyer's flight to its (moving, or vanishing) target.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/Image.h"
#include "game/ui/currency/UIFlyerSpawner.h"
#include "game/ui/currency/UIMoveToTarget.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using game::ui::currency::UIFlyerSpawner;
using game::ui::currency::UIFlyerSpawnerData;
using game::ui::currency::UIMoveToTarget;
using hud_test::GameObject;

// Drives the spawner directly, without a currency manager, so the spawn counts come from the data
// of each test alone.
class FlyerTest : public hud_test::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    start = Marker("Start", {100.0f, 100.0f, 0.0f});
    end = Marker("End", {400.0f, 800.0f, 0.0f});
    spawner = driver.world().CreateGameObject("Spawner")->AddComponent<UIFlyerSpawner>();
  }
  // Builds a complete, valid set that tests then alter. `perBurst` is the constant value of the
  // curve, so the total is at most bursts times perBurst: Data(5, 0.5f, 3.0f) gives 15 flyers.
  UIFlyerSpawnerData Data(int bursts, float duration, float perBurst, float flight = 1.0f) {
    UIFlyerSpawnerData data;
    data.flyerPrefab = "TestFlyer";
    data.SetFlyerTemplate(FlyerTemplate(flight));
    data.uiLayer = 1;
    data.startTransform = start;
    data.endTransform = end;
    data.numSpawnBursts = bursts;
    data.duration = duration;
    data.spawnCurve = engine::anim::AnimationCurve::Constant(0.0f, 1.0f, perBurst);
    return data;
  }
  // Leaves out flyers already marked for destruction, so an empty result means that none is still
  // in use, even if the world has yet to drop the objects.
  std::vector<UIMoveToTarget*> Flyers() {
    std::vector<UIMoveToTarget*> found;
    for (auto* flyer : driver.world().FindObjectsOfType<UIMoveToTarget>()) {
      if (!flyer->gameObject().destroyMarked()) found.push_back(flyer);
    }
    return found;
  }

  GameObject* start = nullptr;
  GameObject* end = nullptr;
  UIFlyerSpawner* spawner = nullptr;
};

TEST_F(FlyerTest, BurstsAreSpreadOverTheDurationOneAFrameAtMost) {
  struct Case {
    const char* name;
    double frameSeconds;
    int bursts;
  };
  const Case cases[] = {
      {"frames at 60 Hz give every burst", 1.0 / 60.0, 5},
      // Progress 0.6, then 1 and over: one burst in each of the two frames, the rest is dropped.
      {"frames of 0.3 s give one a frame", 0.3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one spawner whose counter keeps adding up, so each case measures the
    // difference from here.
    const int before = spawner->flyersSpawned();
    driver.SetFrameSeconds(c.frameSeconds);
    spawner->Spawn(Data(5, 0.5f, 3.0f, 5.0f));
    RunFor(0.8);
    const int spawned = spawner->flyersSpawned() - before;
    EXPECT_EQ(spawned % 3, 0) << "whole bursts of spawnCurve(p) flyers";
    // Three flyers make a burst, so 15 spawned means five bursts and 6 means two. One burst fewer
    // than expected is tolerated.
    EXPECT_GE(spawned / 3, c.bursts - 1);
    EXPECT_LE(spawned / 3, c.bursts);
    EXPECT_EQ(spawner->queuedCount(), 0u) << "the spawning is over after its duration";
    RunFor(0.5);
    EXPECT_EQ(spawner->flyersSpawned() - before, spawned) << "nothing after the duration";
  }
  // The last case leaves the driver on frames of 0.3 s, so the usual length is put back.
  driver.SetFrameSeconds(1.0 / 60.0);
}

TEST_F(FlyerTest, QueuedDataSpawnsOneAfterTheOther) {
  spawner->Spawn(Data(4, 0.4f, 1.0f));
  spawner->Spawn(Data(4, 0.4f, 2.0f));
  EXPECT_EQ(spawner->queuedCount(), 2u);
  // The first set ends at 0.4 s. The second spreads its bursts 0.1 s apart after that, so none of
  // them is due yet.
  RunFor(0.45);
  const int first = spawner->flyersSpawned();
  EXPECT_GE(first, 3);
  EXPECT_LE(first, 4) << "the second spawning has not begun";
  RunFor(0.5);
  // The second set holds 4 x 2 = 8 flyers and ends at about 0.8 s; six allows for one lost burst.
  EXPECT_GE(spawner->flyersSpawned() - first, 6) << "then its bursts of two follow";
}

TEST_F(FlyerTest, InvalidDataIsRefused) {
  struct Case {
    const char* name;
    // Breaks a single field of otherwise valid data, so a refusal can be traced to that field.
    std::function<void(UIFlyerSpawnerData&)> spoil;
  };
  const Case cases[] = {
      {"no end object", [](UIFlyerSpawnerData& d) { d.endTransform = nullptr; }},
      {"no template", [](UIFlyerSpawnerData& d) { d.SetFlyerTemplate(nullptr); }},
      {"no duration", [](UIFlyerSpawnerData& d) { d.duration = 0.0f; }},
      {"no bursts", [](UIFlyerSpawnerData& d) { d.numSpawnBursts = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made afresh for each case, so the damage of one case does not carry over to the next.
    UIFlyerSpawnerData data = Data(5, 0.5f, 1.0f);
    c.spoil(data);
    EXPECT_FALSE(data.IsValid());
    spawner->Spawn(data);
    EXPECT_EQ(spawner->queuedCount(), 0u);
  }
  RunFor(1.0);
  EXPECT_EQ(spawner->flyersSpawned(), 0);
  // The same data left unspoiled passes, which shows that the refusals above come from the spoiled
  // fields.
  EXPECT_TRUE(Data(5, 0.5f, 1.0f).IsValid());
}

TEST_F(FlyerTest, AFlyerTravelsToItsTargetOnItsCurveAndGoesThere) {
  UIFlyerSpawnerData data = Data(1, 0.05f, 1.0f, 1.0f);
  data.sprite = "coin";
  spawner->Spawn(data);
  RunFor(0.1);
  auto flyers = Flyers();
  ASSERT_EQ(flyers.size(), 1u);
  UIMoveToTarget* flyer = flyers.front();
  EXPECT_EQ(flyer->target(), end);
  EXPECT_EQ(flyer->gameObject().GetComponent<engine::ui::Image>()->sprite, "coin");
  EXPECT_NEAR(glm::distance(flyer->startPosition(), start->transform().position()), 0.0f, 0.01f)
      << "placed at the start object (no deviation authored)";

  // Linear progress: halfway after half the flight, following the target as it moves.
  RunFor(0.45);
  glm::vec3 halfway = (start->transform().position() + end->transform().position()) * 0.5f;
  // The way from (100, 100) to (400, 800) is about 762 units long, so 25 units allow for roughly
  // two frames of difference at 60 Hz.
  EXPECT_LT(glm::distance(flyer->transform().position(), halfway), 25.0f);
  end->transform().SetPosition({500.0f, 500.0f, 0.0f});
  RunFor(0.2);
  glm::vec3 towards = end->transform().position() - flyer->startPosition();
  glm::vec3 along = flyer->transform().position() - flyer->startPosition();
  // Both directions are measured from the start position, because progress runs along the line
  // from there to the target's present place. A flyer that merely turned towards the new place in
  // mid-flight would be about 11 degrees off, and 0.99 allows only about 8.
  EXPECT_GT(glm::dot(glm::normalize(towards), glm::normalize(along)), 0.99f) << "it heads for the target's place now";

  RunFor(0.5);
  EXPECT_TRUE(Flyers().empty()) << "removed at the target";
  EXPECT_FALSE(spawner->FlyersActive());
}

TEST_F(FlyerTest, AFlyerWhoseTargetGoesIsRemoved) {
  // A flight of 2 s keeps both flyers in the air when the target is destroyed, so arrival cannot
  // be what removes them.
  spawner->Spawn(Data(1, 0.05f, 2.0f, 2.0f));
  RunFor(0.2);
  ASSERT_EQ(Flyers().size(), 2u);
  EXPECT_TRUE(spawner->FlyersActive());
  driver.world().Destroy(end);
  RunFor(0.1);
  EXPECT_TRUE(Flyers().empty());
  EXPECT_FALSE(spawner->FlyersActive());
}

TEST_F(FlyerTest, AFlyerToldToStayAtItsTargetStaysWhenTheTargetGoes) {
  spawner->Spawn(Data(1, 0.05f, 1.0f, 1.0f));
  RunFor(0.2);
  ASSERT_EQ(Flyers().size(), 1u);
  UIMoveToTarget* flyer = Flyers().front();
  // Changed while the flyer is still under way, because its flight of 1 s would otherwise end in
  // its removal.
  flyer->m_destroyIfReachedTarget = false;
  RunFor(0.3);
  driver.world().Destroy(end);
  RunFor(0.05);
  // Sampled shortly after the destruction, once the flyer has had frames to notice it. At its
  // former speed it would cover some 380 units in the next half second.
  const glm::vec3 where = flyer->transform().position();
  RunFor(0.5);
  ASSERT_EQ(Flyers().size(), 1u) << "kept, as it was told";
  EXPECT_LT(glm::distance(flyer->transform().position(), where), 1.0f) << "and it holds still without a target";
}

TEST_F(FlyerTest, SwerveSideAndDeviationAreDrawnPerFlyer) {
  UIFlyerSpawnerData data = Data(1, 0.05f, 40.0f, 2.0f);
  spawner->Spawn(data);
  RunFor(0.1);
  auto flyers = Flyers();
  ASSERT_EQ(flyers.size(), 40u);
  // The template has no deviation and no random side: every one starts on the start object.
  for (UIMoveToTarget* flyer : flyers) EXPECT_FLOAT_EQ(flyer->sign(), 1.0f);

  for (UIMoveToTarget* flyer : flyers) {
    flyer->m_randomSign = true;
    flyer->m_spawnDeviation = {30.0f, 10.0f};
    // The flyers have already moved a little. Create() is called again from the start object's
    // place, so the offset measured below is the drawn deviation alone.
    flyer->transform().SetPosition(start->transform().position());
    flyer->Create(end);
  }
  int left = 0;
  for (UIMoveToTarget* flyer : flyers) {
    glm::vec3 offset = flyer->startPosition() - start->transform().position();
    // Each axis has its own limit, 30 across and 10 up or down; the 0.01 absorbs rounding.
    EXPECT_LE(std::abs(offset.x), 30.0f + 0.01f);
    EXPECT_LE(std::abs(offset.y), 10.0f + 0.01f);
    left += flyer->sign() < 0.0f ? 1 : 0;
  }
  // An even draw gives about 20 of 40 on each side. Limits this wide would fail by chance only
  // about once in 700,000 runs.
  EXPECT_GT(left, 5);
  EXPECT_LT(left, 35);
}

}  // namespace
