// Scene queries, animator state checks and record copies of HelperFunctions, and the
// EngineExtensions shorthands for objects and buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/EngineExtensions.h"
#include "game/core/HelperFunctions.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::scene::GameObject;
using game::core::EngineExtensions;
using game::core::HelperFunctions;

// Keeps the order of the list, so comparing the result also checks the search order. The pointers
// are dereferenced without a check and must be non-null and alive.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> names;
  for (GameObject* o : objects) names.push_back(o->name());
  return names;
}

// root(Enemy)
//   a(Enemy)
//     a1(Enemy, inactive)
//       a1x(Enemy)
//     a2
//       a2x(Enemy)
//   b(inactive)
//     bx(Enemy)
//   c(Enemy)
class HelperSceneTags : public ::testing::Test {
 protected:
  // Builds the tree drawn above. Every object is created and tagged first; a1 and b are switched
  // off last. Their children a1x and bx are never switched off themselves and are inactive only
  // through their parents.
  HelperSceneTags() {
    root = Make("root", nullptr, "Enemy");
    GameObject* a = Make("a", root, "Enemy");
    GameObject* a1 = Make("a1", a, "Enemy");
    Make("a1x", a1, "Enemy");
    GameObject* a2 = Make("a2", a, "Untagged");
    Make("a2x", a2, "Enemy");
    GameObject* b = Make("b", root, "Untagged");
    Make("bx", b, "Enemy");
    Make("c", root, "Enemy");
    a1->SetActive(false);
    b->SetActive(false);
  }
  // Passing a null parent makes a root object. The fixture keeps only root; tests reach the others
  // through it by name.
  GameObject* Make(const std::string& name, GameObject* parent, const std::string& tag) {
    GameObject* o = world.CreateGameObject(name, parent);
    o->SetTag(tag);
    return o;
  }
  engine::scene::World world;
  GameObject* root;
};

TEST_F(HelperSceneTags, FindsTaggedDescendantsDepthFirstAndDescendsEverywhere) {
  using Names = std::vector<std::string>;
  // The local alias hides the function of the same name, hence the leading ::. The root carries
  // the tag too but is not part of the result. Untagged a2 is still searched, which is how a2x is
  // found, while a1x drops out because its parent is inactive.
  EXPECT_EQ(::Names(HelperFunctions::FindObjectsWithTagWithinChildren(root, "Enemy", false)), (Names{"a", "a2x", "c"}));
  EXPECT_EQ(::Names(HelperFunctions::FindObjectsWithTagWithinChildren(root, "Enemy", true)),
            (Names{"a", "a1", "a1x", "a2x", "bx", "c"}));
  // The single search returns the first match in the same depth-first order, and null when no
  // descendant has the tag.
  EXPECT_EQ(HelperFunctions::FindObjectWithTagWithinChildren(root, "Enemy", false)->name(), "a");
  EXPECT_EQ(HelperFunctions::FindObjectWithTagWithinChildren(root, "Boss", true), nullptr);

  std::vector<GameObject*> appended{root};  // FindChildrenByTag adds to what the list holds
  HelperFunctions::FindChildrenByTag(appended, root->transform().Find("a")->gameObject(), "Enemy", true);
  // The search starts below a, so a itself is not added although it is tagged. The root that was
  // already in the list stays in front.
  EXPECT_EQ(::Names(appended), (Names{"root", "a1", "a1x", "a2x"}));
}

TEST_F(HelperSceneTags, SkipsObjectsAlreadyDestroyedAndToleratesNoRoot) {
  // The search follows straight after Destroy with no world update between, so an object marked
  // for destruction must be skipped at once.
  world.Destroy(&root->transform().Find("c")->gameObject());
  EXPECT_EQ(::Names(HelperFunctions::FindObjectsWithTagWithinChildren(root, "Enemy", false)),
            (std::vector<std::string>{"a", "a2x"}));
  LogCapture log;
  EXPECT_TRUE(HelperFunctions::FindObjectsWithTagWithinChildren(nullptr, "Enemy", true).empty());
  EXPECT_EQ(HelperFunctions::FindObjectWithTagWithinChildren(nullptr, "Enemy", true), nullptr);
  // Each of the two calls with a null root logs one warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(HelperSceneTags, SetActiveRecursivelyReachesEveryDescendant) {
  HelperFunctions::SetActiveRecursivelyExt(root, true);
  for (GameObject* o : HelperFunctions::FindObjectsWithTagWithinChildren(root, "Enemy", true)) {
    // An object is active in the hierarchy only if all its ancestors are active too. Checking bx
    // this way therefore proves that untagged b was switched on as well, though the loop visits
    // tagged objects only.
    EXPECT_TRUE(o->activeInHierarchy()) << o->name();
  }
  HelperFunctions::SetActiveRecursivelyExt(root, false);
  EXPECT_FALSE(root->activeSelf());
  // The search must include inactive objects here; with the root off it would otherwise return
  // nothing and the loop would check nothing.
  for (GameObject* o : HelperFunctions::FindObjectsWithTagWithinChildren(root, "Enemy", true)) {
    // The object's own flag is read because, with the root off, every descendant would count as
    // inactive in the hierarchy even if the call had not reached it.
    EXPECT_FALSE(o->activeSelf()) << o->name();
  }
}

TEST(HelperScene, FindCanvasTransformTakesTheFirstRootWithACanvas) {
  engine::scene::World world;
  EXPECT_EQ(HelperFunctions::FindCanvasTransform(world), nullptr);
  GameObject* plain = world.CreateGameObject("Plain");
  world.CreateGameObject("NestedCanvas", plain)->AddComponent<engine::ui::Canvas>();
  EXPECT_EQ(HelperFunctions::FindCanvasTransform(world), nullptr);  // not a root
  GameObject* first = world.CreateGameObject("First");
  first->AddComponent<engine::ui::Canvas>();
  world.CreateGameObject("Second")->AddComponent<engine::ui::Canvas>();
  // Plain was created earlier but has a canvas only on its child, so it is passed over. Of the two
  // roots with a canvas, the one created first wins.
  EXPECT_EQ(HelperFunctions::FindCanvasTransform(world), &first->transform());
}

class HelperAnimator : public ::testing::Test {
 protected:
  // The animator starts in the first state, Idle, which the first check of the next test relies
  // on. Open gets a clip of length 2, and Idle keeps the default clip.
  HelperAnimator() {
    engine::anim::AnimatorController controller;
    controller.states.resize(2);
    controller.states[0].name = "Idle";
    controller.states[1].name = "Open";
    controller.states[1].clip.length = 2.0f;
    animator = world.CreateGameObject("Window")->AddComponent<engine::anim::Animator>(controller);
  }
  engine::scene::World world;
  engine::anim::Animator* animator;
};

// The helper answers false only when the layer rests in the named idle state with no transition
// running. Any other state counts as playing, whether or not its clip has finished.
TEST_F(HelperAnimator, PlayingUnlessRestingInIdle) {
  EXPECT_FALSE(HelperFunctions::IsAnimatorPlaying(animator, "Idle"));
  // No state is called Closed. Resting in Idle is then not resting in the named state, so the
  // answer is true.
  EXPECT_TRUE(HelperFunctions::IsAnimatorPlaying(animator, "Closed"));
  animator->Play("Open");
  EXPECT_TRUE(HelperFunctions::IsAnimatorPlaying(animator, "Idle"));
  // The blend lasts 0.5: after 0.1 it is still running, and the further 1.0 takes it past its end.
  animator->CrossFade("Idle", 0.5f);
  animator->Advance(0.1f);
  EXPECT_TRUE(HelperFunctions::IsAnimatorPlaying(animator, "Idle"));  // still blending
  animator->Advance(1.0f);
  EXPECT_FALSE(HelperFunctions::IsAnimatorPlaying(animator, "Idle"));

  // An animator without a controller has no state to play, so the answer is false. It is asked
  // before the log capture starts and is not part of the warning count below.
  auto* empty = world.CreateGameObject("Empty")->AddComponent<engine::anim::Animator>();
  EXPECT_FALSE(HelperFunctions::IsAnimatorPlaying(empty, "Idle"));
  LogCapture log;
  EXPECT_FALSE(HelperFunctions::IsAnimatorPlaying(nullptr, "Idle"));
  // Open is started first so that layer 0 would answer true. The false for layer 1 can then only
  // come from refusing the layer index.
  animator->Play("Open");
  EXPECT_FALSE(HelperFunctions::IsAnimatorPlaying(animator, "Idle", 1));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(HelperAnimator, AtClipEndFromNormalisedTimeOutsideTransitions) {
  struct Case {
    float normalizedTime;
    bool atEnd;
  };
  // The times bracket the tolerance: 0.998 is not yet the end and 0.9995 already is, so a clip
  // need not hit 1.0 exactly.
  for (const Case& c :
       {Case{0.0f, false}, Case{0.5f, false}, Case{0.998f, false}, Case{0.9995f, true}, Case{1.0f, true}}) {
    animator->Play("Open", c.normalizedTime);
    EXPECT_EQ(HelperFunctions::IsAnimatorAtClipEnd(animator), c.atEnd) << c.normalizedTime;
  }
  // The clip stands at its very end, yet a running transition makes the answer false.
  animator->Play("Open", 1.0f);
  animator->CrossFade("Idle", 0.5f);
  EXPECT_FALSE(HelperFunctions::IsAnimatorAtClipEnd(animator));
  LogCapture log;
  EXPECT_FALSE(HelperFunctions::IsAnimatorAtClipEnd(nullptr));
  EXPECT_FALSE(HelperFunctions::IsAnimatorAtClipEnd(animator, 2));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Each default differs from the values used in the test, so a copied record cannot be mistaken for
// a default one.
struct TestConfig {
  std::string name = "Default";
  int lives = 3;
  std::vector<float> speeds{1.0f};
};

TEST(HelperClone, CopiesTheRecordAndFallsBackToDefaults) {
  TestConfig source{"Hard", 1, {2.0f, 3.0f}};
  // A raw pointer gives the copy by value, while a shared pointer gives a new shared object.
  TestConfig copy = HelperFunctions::Clone(&source);
  EXPECT_EQ(copy.name, "Hard");
  EXPECT_EQ(copy.lives, 1);
  EXPECT_EQ(copy.speeds, (std::vector<float>{2.0f, 3.0f}));

  auto shared = std::make_shared<TestConfig>(source);
  std::shared_ptr<TestConfig> sharedCopy = HelperFunctions::Clone(shared);
  sharedCopy->lives = 9;
  EXPECT_EQ(shared->lives, 1);  // a copy, not the same asset

  LogCapture log;
  // The type must be spelled out because a bare nullptr gives the template nothing to deduce it
  // from.
  TestConfig fallback = HelperFunctions::Clone<TestConfig>(nullptr);
  EXPECT_EQ(fallback.name, "Default");
  EXPECT_EQ(fallback.lives, 3);
  // An empty shared pointer still yields a non-null result that holds the defaults, so it can be
  // dereferenced directly.
  EXPECT_EQ(HelperFunctions::Clone(std::shared_ptr<TestConfig>())->name, "Default");
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(EngineExtensions, SetActiveSwitchesTheComponentsObject) {
  engine::scene::World world;
  auto* button = world.CreateGameObject("Button")->AddComponent<engine::ui::Button>();
  // The call takes the component but flips the flag of the object that owns it.
  EngineExtensions::SetActive(button, false);
  EXPECT_FALSE(button->gameObject().activeSelf());
  EngineExtensions::SetActive(button, true);
  EXPECT_TRUE(button->gameObject().activeSelf());
  LogCapture log;
  // A null component is tolerated and leaves only a warning in the log.
  EngineExtensions::SetActive(nullptr, true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "EngineExtensions: SetActive"));
}

class EngineExtensionsButton : public ::testing::Test {
 protected:
  EngineExtensionsButton() { button = world.CreateGameObject("Button")->AddComponent<engine::ui::Button>(); }
  engine::scene::World world;
  engine::ui::Button* button;
  // Listeners append their label here, so the list shows which of them ran and in what order.
  std::vector<std::string> calls;
};

TEST_F(EngineExtensionsButton, ListenersAreAddedAndRemovedByTheirHandles) {
  auto first = EngineExtensions::AddListener(button, [this] { calls.push_back("first"); });
  auto second = EngineExtensions::AddListener(button, [this] { calls.push_back("second"); });
  // Handles must be distinct, since a handle is the only way to remove one listener and leave the
  // others.
  EXPECT_NE(first, second);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  EXPECT_TRUE(EngineExtensions::RemoveListener(button, first));
  EXPECT_FALSE(EngineExtensions::RemoveListener(button, first));  // already gone
  calls.clear();
  button->Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

  EngineExtensions::RemoveAllListeners(button);
  calls.clear();
  button->Click();
  EXPECT_TRUE(calls.empty());
}

// One listener removes itself, removes a later one and adds a third, all while the click is being
// delivered.
TEST_F(EngineExtensionsButton, ListenersMayChangeTheListDuringAClick) {
  // The handles are declared ahead of the lambda, which captures them by reference. They receive
  // their values after AddListener returns, but before the click that reads them.
  engine::ui::ClickEvent::ListenerId self = 0, later = 0;
  self = EngineExtensions::AddListener(button, [&] {
    calls.push_back("once");
    EngineExtensions::RemoveListener(button, self);
    EngineExtensions::RemoveListener(button, later);
    EngineExtensions::AddListener(button, [&] { calls.push_back("added"); });
  });
  later = EngineExtensions::AddListener(button, [&] { calls.push_back("later"); });
  button->Click();
  // The removed listener must not run even though its turn was still to come, and the added one
  // has to wait for the next click.
  EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
  button->Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "added"}));
}

TEST_F(EngineExtensionsButton, ClicksNeedAnInteractableActiveButton) {
  EngineExtensions::AddListener(button, [this] { calls.push_back("click"); });
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  // Restored before the object is switched off, so that each refused click has exactly one cause.
  button->interactable = true;
  button->gameObject().SetActive(false);
  EXPECT_FALSE(button->Click());
  EXPECT_TRUE(calls.empty());
}

TEST_F(EngineExtensionsButton, MissingButtonsAndEmptyCallbacksAreRefused) {
  LogCapture log;
  EXPECT_EQ(EngineExtensions::AddListener(nullptr, [] {}), engine::ui::ClickEvent::kNoListener);
  // A null callback is an empty function. Storing it would leave a listener that cannot be called,
  // so no handle is given out.
  EXPECT_EQ(EngineExtensions::AddListener(button, nullptr), engine::ui::ClickEvent::kNoListener);
  EXPECT_FALSE(EngineExtensions::RemoveListener(nullptr, 1));
  EngineExtensions::RemoveAllListeners(nullptr);
  // One warning for each refused call: two to AddListener, one to RemoveListener and one to
  // RemoveAllListeners.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

}  // namespace
