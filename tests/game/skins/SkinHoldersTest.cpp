// What makes skins visible outside the weapon: the in-game and shop-preview holders that make a copy
// of the chosen skin's object, the material and animation set-up of 3D skin objects, and the preview
// camera that only draws while the shop is open.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Layers.h"
#include "game/core/EventManager.h"
#include "game/skins/RegisterSkinComponents.h"
#include "game/skins/SkinIngameObject.h"
#include "game/skins/SkinObject.h"
#include "game/skins/SkinObject3D.h"
#include "game/skins/SkinPreviewCamera.h"
#include "game/skins/SkinPreviewObject.h"
#include "game/skins/SkinSystem.h"
#include "support/FrameDriver.h"
#include "tests/game/skins/SkinTestSupport.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::scene::GameObject;
using game::skins::SkinObjectBase;
using game::skins::SkinSystem;
using skin_test::Skin;

// Records every Create with where the copy stands at that moment.
struct RecordingSkinObject : SkinObjectBase {
  // The list is static because the holder, not the test, makes the component, so a test has no
  // instance to ask beforehand. It outlives a single test, which is why SetUp clears it.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void Create(int materialIndex, bool isInUI) override {
    // The parent is used without a null check, so this component works only where the copy has
    // already been placed under its parent when Create runs. The recorded text then proves that
    // order, along with the material index and the shop flag that were passed on.
    Calls().push_back(gameObject().name() + " under " + transform().parent()->gameObject().name() + " material " +
                      std::to_string(materialIndex) + (isInUI ? " ui" : " game"));
  }
};

// One Bool parameter and one looping state without transitions: setting ShowRoom moves nothing, so
// the tests read the parameter itself through GetBool.
constexpr const char* kShowRoomController = R"({
  "parameters": [{"name": "ShowRoom", "type": "Bool"}],
  "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]})";

// The doubled braces matter: a list of pairs that start with a string becomes a JSON object, so
// this gives {"colors": {"_Color": color}}.
nlohmann::json Material(const char* color) { return {{"colors", {{"_Color", color}}}}; }

// Catalogue: 0 Alpha (trail), 1 Beta (sword, 3D), 2 Alpha again (sword), 3 Bare (no skin object
// component), 4 Missing (no template), 5 a skin without object.
class SkinHoldersTest : public ::testing::Test {
 protected:
  // The event manager, the skin system instance and the recorded calls are shared by the whole
  // process, so they are reset before anything new is built. The catalogue and the equipped sword
  // are filled in before Create receives them.
  void SetUp() override {
    game::core::EventManager::ResetForTests();
    SkinSystem::ResetForTests();
    RecordingSkinObject::Calls().clear();
    engine::render::RegisterComponents();
    game::skins::RegisterSkinComponents();
    engine::content::ComponentRegistry::Register<RecordingSkinObject>("RecordingSkinObject");
    // Registers a factory under its own type name so that a template can ask for an animator with
    // a ready controller. The reader is left unnamed because the controller comes from the
    // constant above and not from the template's fields.
    engine::content::ComponentRegistry::Add("ShowRoomAnimator", [](engine::content::JsonReader&) {
      engine::content::ContentErrors errors;
      engine::anim::AnimatorController controller;
      engine::content::JsonReader::ReadRecord(nlohmann::json::parse(kShowRoomController), "test", "", controller,
                                              errors);
      return std::make_unique<engine::anim::Animator>(controller);
    });
    // Layer names are global, so the old list is kept here and put back in TearDown; otherwise
    // later tests in the same process would see these three names.
    previousLayers = engine::scene::Layers::Names();
    // The position in this list is the layer number: SkinPreview is 2, the value the layer test
    // expects.
    engine::scene::Layers::SetNames({"Default", "Player", "SkinPreview"});

    // Three levels deep with an inactive leaf, so that a layer change that stops at direct
    // children or skips inactive objects shows up in the test.
    content.Write("templates/Alpha.json",
                  {{"name", "Alpha"},
                   {"components", {{{"type", "RecordingSkinObject"}}}},
                   {"children",
                    {{{"name", "Mesh"},
                      {"components", {{{"type", "MeshFilter"}, {"primitive", "Box"}}, {{"type", "MeshRenderer"}}}},
                      {"children", {{{"name", "Deep"}, {"active", false}}}}}}}});
    // Each starting value differs from what the holder should produce: the root is off the origin,
    // Body starts white and Hat grey while neither colour is among the variants, and the animator
    // sits on an inactive child. A step left out by SkinObject3D is therefore visible.
    content.Write(
        "templates/Beta.json",
        {{"name", "Beta"},
         {"position", {1, 2, 3}},
         {"components",
          {{{"type", "SkinObject3D"},
            {"m_characterMaterials", {Material("#FF0000"), Material("#00FF00")}},
            {"m_accessoryMaterials", {Material("#0000FF"), Material("#FFFF00")}},
            {"m_characterRenderers", {"Body"}},
            {"m_accessoryRenderers", {"Body/Hat"}}}}},
         {"children",
          {{{"name", "Body"},
            {"components", {{{"type", "MeshRenderer"}, {"materials", {Material("#FFFFFF")}}}}},
            {"children",
             {{{"name", "Hat"}, {"components", {{{"type", "MeshRenderer"}, {"materials", {Material("#808080")}}}}}}}}},
           {{"name", "Rig"}, {"active", false}, {"components", {{{"type", "ShowRoomAnimator"}}}}}}}});
    content.Write("templates/Bare.json", {{"name", "Bare"}});
    store = std::make_unique<engine::content::ContentStore>(content.path());
    // Only a raw pointer is handed over. The fixture keeps ownership, so TearDown has to clear the
    // current store before the member is destroyed.
    engine::content::ContentStore::SetCurrent(store.get());

    // The position in this list is the skin index; the first argument is the category, 0 for trail
    // and 1 for sword. Alpha2 names its object separately, so two entries with different names
    // share one template.
    catalogue.androidSkinsData = {
        Skin(0, "Alpha"), Skin(1, "Beta"),    Skin(1, "Alpha2", game::skins::SkinFlags::None, 0, 0, 0, "Alpha"),
        Skin(1, "Bare"),  Skin(1, "Missing"), Skin(1, "Nothing")};
    // The helper gives each entry an object, so the skin without one has to be emptied afterwards.
    catalogue.androidSkinsData[5].m_object.clear();
    // Beta is worn from the start, so the first frame of an in-game holder shows the 3D skin
    // unless a test changes this.
    save.sword = 1;
    system = driver.world().CreateGameObject("Skins")->AddComponent<SkinSystem>();
    system->Create(&save, nullptr, &catalogue, nullptr, nullptr);
  }
  // Runs while the members still exist: the global pointers to the store and the skin system are
  // dropped first, and the objects behind them are destroyed afterwards.
  void TearDown() override {
    engine::content::ContentStore::SetCurrent(nullptr);
    engine::scene::Layers::SetNames(previousLayers);
    SkinSystem::ResetForTests();
  }

  // A holder on "Player" whose copies go under its child "Hand".
  game::skins::SkinIngameObject* MakeIngame() {
    // The player is inactive while the holder is added and given its parent object, so
    // m_skinParent is already set when the holder becomes active.
    GameObject* player = driver.world().CreateGameObject("Player");
    driver.world().CreateGameObject("Hand", player);
    player->SetActive(false);
    auto* holder = player->AddComponent<game::skins::SkinIngameObject>();
    holder->m_skinParent = &player->transform().Find("Hand")->gameObject();
    player->SetActive(true);
    return holder;
  }
  // Children marked for destruction are left out, because a replaced copy can remain in the
  // hierarchy until the end of the frame.
  static std::vector<std::string> ChildNames(GameObject& parent) {
    std::vector<std::string> names;
    for (auto* child : parent.transform().children()) {
      if (!child->gameObject().destroyMarked()) names.push_back(child->gameObject().name());
    }
    return names;
  }

  // Members are destroyed in reverse order, so the driver and its world go before the save, the
  // catalogue and the store that the components use, and the temporary content directory goes
  // last. Keep this order when adding members.
  skin_test::TempContent content;
  std::unique_ptr<engine::content::ContentStore> store;
  std::vector<std::string> previousLayers;
  game::skins::SkinsDataConfig catalogue;
  skin_test::FakeSkinSave save{&catalogue};
  testing_support::FrameDriver driver;
  SkinSystem* system = nullptr;
};

TEST_F(SkinHoldersTest, IngameHolderShowsTheEquippedSkinOnceAndTellsItsListener) {
  auto* holder = MakeIngame();
  std::vector<SkinObjectBase*> heard;
  // Set before the first frame, because that frame makes the copy and raises the event.
  holder->OnSkinChangedEvent = [&](SkinObjectBase& skin) { heard.push_back(&skin); };
  driver.Frame();
  GameObject& hand = *holder->m_skinParent.Get();
  EXPECT_EQ(ChildNames(hand), (std::vector<std::string>{"Beta"}));
  ASSERT_NE(holder->m_skin.Get(), nullptr);
  EXPECT_EQ(&holder->m_skin->gameObject(), &hand.transform().GetChild(0)->gameObject());
  EXPECT_EQ(heard, (std::vector<SkinObjectBase*>{holder->m_skin.Get()}));
  EXPECT_EQ(holder->m_currentSkinIndex, 1);

  // Counts the objects of the whole world and not just Hand's children, so a copy made elsewhere
  // would be noticed too. Three more frames with the same skin must add no object and no second
  // event.
  const size_t objects = driver.world().objectCount();
  driver.Frames(3);
  EXPECT_EQ(driver.world().objectCount(), objects);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SkinHoldersTest, IngameHolderReplacesTheCopyWhenTheEquippedSkinChanges) {
  auto* holder = MakeIngame();
  holder->m_materialIndex = 2;
  driver.Frame();
  // Held as a Ref and not as a raw pointer: it turns null once the object is destroyed, which the
  // check below relies on.
  engine::scene::Ref<SkinObjectBase> first = holder->m_skin;
  save.sword = 2;
  driver.Frame();
  EXPECT_EQ(first.Get(), nullptr);  // removed at the end of the frame that replaced it
  EXPECT_EQ(ChildNames(*holder->m_skinParent.Get()), (std::vector<std::string>{"Alpha"}));
  // Just one entry, because Beta carries a SkinObject3D, which does not record. Index 2 is Alpha2,
  // whose copy bears the name of the template Alpha, and the material index set on the holder
  // arrives unchanged.
  EXPECT_EQ(RecordingSkinObject::Calls(), (std::vector<std::string>{"Alpha under Hand material 2 game"}));
}

// An index outside the catalogue is not taken over: m_currentSkinIndex stays 1 and thus differs
// from 99 in each of the three frames. The single warning shows that the holder does not log the
// same bad index again every frame.
TEST_F(SkinHoldersTest, IngameHolderKeepsItsCopyForAnIndexOutsideTheCatalogue) {
  auto* holder = MakeIngame();
  driver.Frame();
  SkinObjectBase* shown = holder->m_skin.Get();
  LogCapture log;
  save.sword = 99;
  driver.Frames(3);
  EXPECT_EQ(holder->m_skin.Get(), shown);
  EXPECT_EQ(holder->m_currentSkinIndex, 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

struct BrokenSkinCase {
  const char* name;
  int skin;
  const char* logged;
  // Also selects the expected log level: a warning if something can still be shown, an error if
  // not.
  bool copyMade;
};

class SkinHolderBrokenSkin : public SkinHoldersTest, public ::testing::WithParamInterface<BrokenSkinCase> {};

TEST_P(SkinHolderBrokenSkin, IsLoggedAndShowsWhatCanBeShown) {
  auto* holder = MakeIngame();
  // Beta is shown first, so an empty Hand later proves that the old copy was removed, not merely
  // that no new one was made.
  driver.Frame();
  LogCapture log;
  save.sword = GetParam().skin;
  driver.Frame();
  EXPECT_TRUE(log.Contains(GetParam().copyMade ? LogLevel::Warning : LogLevel::Error, GetParam().logged));
  // For Bare the holder must end up with a skin object even though the template has none, so code
  // that uses m_skin keeps working for such a copy.
  EXPECT_EQ(holder->m_skin.Get() != nullptr, GetParam().copyMade);
  EXPECT_EQ(ChildNames(*holder->m_skinParent.Get()).size(), GetParam().copyMade ? 1u : 0u);
  EXPECT_EQ(holder->m_currentSkinIndex, GetParam().skin);  // not retried every frame
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinHolderBrokenSkin,
    ::testing::Values(BrokenSkinCase{"TemplateWithoutSkinObject", 3, "has no skin object component", true},
                      BrokenSkinCase{"MissingTemplate", 4, "no content with address \"Missing\"", false},
                      BrokenSkinCase{"NoObjectAssigned", 5, "no skin object assigned. SkinIndex: 5", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinHoldersTest, SkinObject3DDressesTheRenderersInTheChosenVariant) {
  auto* holder = MakeIngame();
  // Material indices count from 1, so 2 picks the second entry of both lists: #00FF00 for Body,
  // read back as (0, 1, 0, 1), and #FFFF00 for Hat, read back as (1, 1, 0, 1).
  holder->m_materialIndex = 2;
  driver.Frame();
  auto* skin = dynamic_cast<game::skins::SkinObject3D*>(holder->m_skin.Get());
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->transform().localPosition(), glm::vec3(0.0f));  // authored at (1, 2, 3)
  auto color = [&](const char* path) {
    auto* renderer = skin->transform().Find(path)->gameObject().GetComponent<engine::render::MeshRenderer>();
    return renderer->materials.at(0)->GetColor("_Color");
  };
  EXPECT_EQ(color("Body"), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(color("Body/Hat"), glm::vec4(1, 1, 0, 1));
  ASSERT_NE(skin->m_animator.Get(), nullptr);           // found on the inactive rig
  EXPECT_FALSE(skin->m_animator->GetBool("ShowRoom"));  // not in the shop
}

TEST_F(SkinHoldersTest, SkinObject3DLeavesMaterialsAloneForAVariantItDoesNotHave) {
  auto* holder = MakeIngame();
  // Beta has two variants, so 3 is one past the end. The copy is still made, Body keeps its
  // authored white, and the error names the index.
  holder->m_materialIndex = 3;
  LogCapture log;
  driver.Frame();
  auto* skin = holder->m_skin.Get();
  ASSERT_NE(skin, nullptr);
  auto* body = skin->transform().Find("Body")->gameObject().GetComponent<engine::render::MeshRenderer>();
  EXPECT_EQ(body->materials.at(0)->GetColor("_Color"), glm::vec4(1, 1, 1, 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no character material 3"));
}

// Nothing has been selected since SetUp, so the preview falls back to index 0 whatever its
// category. The material index is not set either; the recorded 1 is the preview's default, and the
// ui flag separates this path from the in-game one.
TEST_F(SkinHoldersTest, PreviewShowsSkinZeroUntilASkinIsTapped) {
  GameObject* previewObject = driver.world().CreateGameObject("Preview");
  auto* preview = previewObject->AddComponent<game::skins::SkinPreviewObject>();
  preview->m_layerName = "SkinPreview";
  driver.Frame();
  EXPECT_EQ(ChildNames(*previewObject),
            (std::vector<std::string>{"Alpha"}));  // a trail, though the preview is for swords
  EXPECT_EQ(RecordingSkinObject::Calls(), (std::vector<std::string>{"Alpha under Preview material 1 ui"}));

  system->SelectedSkinIndex = 1;
  driver.Frame();
  EXPECT_EQ(ChildNames(*previewObject), (std::vector<std::string>{"Beta"}));
  // The argument true includes inactive objects, which is needed because Rig is authored inactive.
  // In the shop ShowRoom is set, while the in-game copy leaves it false.
  EXPECT_TRUE(preview->m_skin->gameObject().GetComponentInChildren<engine::anim::Animator>(true)->GetBool("ShowRoom"));
}

TEST_F(SkinHoldersTest, PreviewPutsTheWholeCopyOnItsLayer) {
  GameObject* previewObject = driver.world().CreateGameObject("Preview");
  auto* preview = previewObject->AddComponent<game::skins::SkinPreviewObject>();
  preview->m_layerName = "SkinPreview";
  driver.Frame();
  std::vector<int> layers;
  // Visits inactive objects as well, so Deep is counted. Three entries also prove that no object
  // of the copy was missed.
  preview->m_skin->gameObject().VisitDepthFirst(true, [&](GameObject& o) {
    layers.push_back(o.layer());
    return true;
  });
  EXPECT_EQ(layers, (std::vector<int>{2, 2, 2}));  // Alpha, Mesh, and the inactive Deep
  EXPECT_EQ(previewObject->layer(), 0);
}

TEST_F(SkinHoldersTest, PreviewFollowsTheEquippedSkinOrStandsStillAsConfigured) {
  GameObject* previewObject = driver.world().CreateGameObject("Preview");
  auto* preview = previewObject->AddComponent<game::skins::SkinPreviewObject>();
  preview->m_layerName = "SkinPreview";
  // This flag outranks the selection: index 2 is selected, yet the worn sword 1 is shown. Turning
  // m_useSelectedSkin off afterwards freezes the preview, so the change to sword 2 is not followed
  // and Beta stays.
  preview->m_useEquippedSkinInSelection = true;
  system->SelectedSkinIndex = 2;
  driver.Frame();
  EXPECT_EQ(preview->m_currentSkinIndex, 1);  // the equipped sword, not the selection
  preview->m_useSelectedSkin = false;
  save.sword = 2;
  driver.Frame();
  EXPECT_EQ(preview->m_currentSkinIndex, 1);
  EXPECT_EQ(ChildNames(*previewObject), (std::vector<std::string>{"Beta"}));
}

TEST_F(SkinHoldersTest, PreviewWithAnUnknownLayerKeepsTheTemplateLayersAndSaysSo) {
  GameObject* previewObject = driver.world().CreateGameObject("Preview");
  auto* preview = previewObject->AddComponent<game::skins::SkinPreviewObject>();
  // A wrong layer name must not cost the player the preview: the copy is still made and stays on
  // layer 0, and the error names the layer.
  preview->m_layerName = "NoSuchLayer";
  LogCapture log;
  driver.Frame();
  ASSERT_NE(preview->m_skin.Get(), nullptr);
  EXPECT_EQ(preview->m_skin->gameObject().layer(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown layer \"NoSuchLayer\""));
}

struct CameraCase {
  const char* name;
  bool onlyWhileShopOpen;
  bool shopOpen;
  bool drawing;
};

class SkinPreviewCameraTest : public SkinHoldersTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(SkinPreviewCameraTest, DrawsOnlyWhileTheShopIsOpenWhenAskedTo) {
  GameObject* cameraObject = driver.world().CreateGameObject("PreviewCamera");
  auto* camera = cameraObject->AddComponent<engine::render::Camera>();
  auto* preview = cameraObject->AddComponent<game::skins::SkinPreviewCamera>();
  preview->m_enableOnlyIfSkinUnlockUIIsActive = GetParam().onlyWhileShopOpen;
  // Starts from the opposite shop state and runs a frame, so the final result must come from
  // reacting to the change and not from the camera's initial state.
  system->IsSkinUIActive = !GetParam().shopOpen;
  driver.Frame();
  system->IsSkinUIActive = GetParam().shopOpen;
  driver.Frame();
  EXPECT_EQ(camera->enabled(), GetParam().drawing);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinPreviewCameraTest,
                         ::testing::Values(CameraCase{"ShopOpen", true, true, true},
                                           CameraCase{"ShopClosed", true, false, false},
                                           CameraCase{"AlwaysWhenNotTiedToTheShop", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
