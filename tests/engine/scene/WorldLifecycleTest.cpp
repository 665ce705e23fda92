// The World: callback order, activation, deferred and delayed destruction, handles, queries.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "support/FrameDriver.h"

namespace {

using namespace engine::scene;

// Points at the running test's log. TearDown clears it before the fixture's members are destroyed,
// so callbacks fired while the world is torn down record nothing.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
  std::string label = "probe";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) {
    if (g_log) g_log->push_back(label + ":" + what);
  }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  Probe* MakeProbe(const std::string& label, GameObject* parent = nullptr) {
    GameObject* object = driver.world().CreateGameObject(label, parent);
    auto* probe = object->AddComponent<Probe>();
    // On an active object AddComponent has already run Awake and OnEnable by now, so those two
    // entries carry the default label "probe". Tests that compare later callbacks clear the log
    // first.
    probe->label = label;
    return probe;
  }
  std::vector<std::string> log;
  testing_support::FrameDriver driver{0.02};  // one physics step per frame
};

TEST_F(WorldTest, CallbacksRunInTheDocumentedOrder) {
  GameObject* object = driver.world().CreateGameObject("p");
  // Deactivating before the component is added delays Awake until the label is set, so the whole
  // sequence is logged under "p".
  object->SetActive(false);
  auto* probe = object->AddComponent<Probe>();
  probe->label = "p";
  EXPECT_TRUE(log.empty());  // inactive objects do not wake
  object->SetActive(true);
  driver.Frame();  // no FixedUpdate before Start
  driver.Frame();
  driver.world().Destroy(object);
  driver.Frame();  // a marked object no longer updates
  // SetActive gives Awake and OnEnable, the first frame Start, Update and LateUpdate, and the
  // second FixedUpdate, Update and LateUpdate. The frame after Destroy adds only OnDisable and
  // OnDestroy.
  std::vector<std::string> expected{"p:Awake",  "p:OnEnable",   "p:Start",     "p:Update", "p:LateUpdate",
                                    "p:FixedUpdate", "p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"};
  EXPECT_EQ(log, expected);
}

TEST_F(WorldTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
  Probe* parent = MakeProbe("parent");
  Probe* child = MakeProbe("child", &parent->gameObject());
  log.clear();
  parent->gameObject().SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:OnDisable", "child:OnDisable"}));
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  // The child keeps its own active flag and is only switched off through its parent, which is why
  // reactivating the parent brings it back.
  EXPECT_TRUE(child->gameObject().activeSelf());
  log.clear();
  driver.Frame();
  EXPECT_TRUE(log.empty());  // nothing runs while inactive
  parent->gameObject().SetActive(true);
  // Awake does not run a second time, and Start is absent because it waits for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"parent:OnEnable", "child:OnEnable"}));
}

TEST_F(WorldTest, DestructionIsDeferredToTheEndOfTheFrameChildrenFirst) {
  Probe* parent = MakeProbe("parent");
  MakeProbe("child", &parent->gameObject());
  Ref<GameObject> ref(&parent->gameObject());
  driver.world().Destroy(&parent->gameObject());
  EXPECT_TRUE(ref);  // still there until the frame ends
  log.clear();
  driver.Frame();
  EXPECT_FALSE(ref);
  // Destruction finishes the child completely before the parent begins, the reverse of
  // deactivation, which notifies the parent first.
  std::vector<std::string> expected{"child:OnDisable", "child:OnDestroy", "parent:OnDisable", "parent:OnDestroy"};
  EXPECT_EQ(log, expected);  // marked objects no longer update in their last frame
}

TEST_F(WorldTest, DelayedDestroyWaitsForScaledTime) {
  Probe* probe = MakeProbe("slow");
  Ref<Probe> ref(probe);
  engine::time::Time::SetTimeScale(0.5f);
  driver.world().Destroy(&probe->gameObject(), 0.5f);
  // Each 0.02 s frame counts half at this scale, so 49 frames give 0.49 s and the two below bring
  // it to 0.51 s. Frame 50 would land on the limit itself and depend on rounding.
  driver.Frames(49);  // 0.49 s of game time
  EXPECT_TRUE(ref);
  driver.Frames(2);
  EXPECT_FALSE(ref);
  // The scale is set through a static call rather than on this world, so it is put back. The
  // checks above are EXPECTs, so a failure there still reaches this line.
  engine::time::Time::SetTimeScale(1.0f);
}

TEST_F(WorldTest, RefsReadNullAfterDestructionEvenWhenTheSlotIsReused) {
  Probe* first = MakeProbe("first");
  Ref<Probe> ref(first);
  driver.world().Destroy(&first->gameObject());
  driver.Frame();
  MakeProbe("second");  // may reuse the slot
  // The new probe has the same type as the old one, so the handle must tell occupants apart and
  // not just find a live object in the slot.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(WorldTest, UnloadSceneKeepsPersistentRoots) {
  Probe* keeper = MakeProbe("keeper");
  keeper->gameObject().SetPersistent(true);
  Probe* level = MakeProbe("level");
  Ref<Probe> keeperRef(keeper), levelRef(level);
  driver.world().UnloadScene();
  // Gives deferred destruction a frame to finish before the handles are read.
  driver.Frame();
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(levelRef);
}

TEST_F(WorldTest, ComponentQueriesSearchSelfChildrenAndParents) {
  Probe* root = MakeProbe("root");
  GameObject* middle = driver.world().CreateGameObject("middle", &root->gameObject());
  Probe* leaf = MakeProbe("leaf", middle);
  middle->SetActive(false);
  // The search includes the root itself, which is the one hit; the leaf is left out because its
  // parent is inactive. Passing true lets inactive objects count.
  EXPECT_EQ(root->gameObject().GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->gameObject().GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(leaf->gameObject().GetComponentInParent<Probe>(true), leaf);
  middle->SetActive(true);
  // Only the component is marked, not its object. No frame runs after this, so leaf may still be
  // dereferenced below, and its transform is still found by path.
  driver.world().Destroy(leaf);
  EXPECT_EQ(leaf->gameObject().GetComponentInParent<Probe>(), root);  // a marked component is not found
  EXPECT_EQ(root->transform().Find("middle/leaf"), &leaf->transform());
}

TEST_F(WorldTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    // Limits the spawner to one probe; otherwise the second frame would add another and disturb
    // the log.
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      auto* p = gameObject().AddComponent<Probe>();
      p->label = "late";
    }
  };
  driver.world().CreateGameObject("spawner")->AddComponent<Spawner>();
  driver.Frame();
  // Awake and OnEnable at once (the label is set afterwards); no LateUpdate before Start.
  EXPECT_EQ(log, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
  log.clear();
  driver.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPose) {
  GameObject* a = driver.world().CreateGameObject("a");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetLocalScale({2, 2, 2});
  GameObject* b = driver.world().CreateGameObject("b");
  b->transform().SetPosition({12, 4, 0});
  b->transform().SetParent(&a->transform(), true);
  EXPECT_NEAR(b->transform().position().x, 12.0f, 1e-5f);
  // The parent sits at x = 10 with scale 2, so the local x is (12 - 10) / 2 = 1.
  EXPECT_NEAR(b->transform().localPosition().x, 1.0f, 1e-5f);
  EXPECT_FALSE(a->transform().SetParent(&b->transform()));  // no cycles
  // Only a is left as a root, since b moved beneath it and the refused call changed nothing.
  EXPECT_EQ(driver.world().rootObjects().size(), 1u);
}

}  // namespace
