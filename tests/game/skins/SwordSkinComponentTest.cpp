// The weapon's skins: the shipped weapon-skins template under a stand-in sword switches its pre-built
// models to the equipped, tried or weapon-forced skins, and reports models it cannot find.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/skins/SwordSkinComponent.h"
#include "tests/game/skins/SkinGameFixture.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::scene::GameObject;
using game::data::WeaponType;
using game::skins::SwordSkinComponent;

// These tests attach the shipped weapon-skins template to a bare sword object and check which of
// its ready-made models are switched on. A test changes one input, such as the equipped skin, the
// level's try skin, the weapon's forced skin or the catalogue, then runs frames and reads the
// result back through Shown. Skin changes take effect while a frame runs, so a frame has to come
// between a change and its expectation. Swords and trails sit in separate groups of the template
// but share one catalogue, so a skin index says which skin is meant and its category says which
// group it affects.
class SwordSkinComponentTest : public skin_test::SkinGameFixture {
 protected:
  // No frame runs after the template is attached, so a test can still edit the catalogue, save or
  // level before the component's first frame. A failed ASSERT here makes gtest skip the test body,
  // which is why the bodies use component and sword without checking them.
  void SetUp() override {
    SkinGameFixture::SetUp();
    StartGame();
    sword = driver.world().CreateGameObject("Sword");
    GameObject* skinsObject = SwordSkinComponent::AttachTemplate(*sword, store);
    ASSERT_NE(skinsObject, nullptr);
    component = skinsObject->GetComponent<SwordSkinComponent>();
    ASSERT_NE(component, nullptr);
  }
  // Lists the direct children whose own switch is on, in child order; an inactive ancestor would
  // not empty the list. The group must exist under WeaponSkins, because the result of Find is used
  // at once.
  std::vector<std::string> Shown(const char* parent) const {
    std::vector<std::string> names;
    for (auto* child : sword->transform().Find(std::string("WeaponSkins/") + parent)->children()) {
      if (child->gameObject().activeSelf()) names.push_back(child->gameObject().name());
    }
    return names;
  }
  using Names = std::vector<std::string>;

  GameObject* sword = nullptr;
  SwordSkinComponent* component = nullptr;
};

TEST_F(SwordSkinComponentTest, FirstFrameShowsTheStartingSwordAndTrail) {
  driver.Frame();
  EXPECT_EQ(Shown("SwordSkins"), Names{"Sword_Classic"});
  EXPECT_EQ(Shown("TrailSkins"), Names{"Trail_Classic"});
  // Both fields hold positions in the shared catalogue, not positions within a group: the classic
  // trail is 0 and the classic sword is 1.
  EXPECT_EQ(component->m_swordIdx, Index("Classic"));
  EXPECT_EQ(component->m_trailIdx, 0);
}

TEST_F(SwordSkinComponentTest, EquippingInTheShopSwitchesOnTheNextFrameWithoutMakingObjects) {
  driver.Frame();
  // Counted after the first frame, so anything made during start-up is already included and an
  // equal count later shows that switching only toggles existing models.
  const size_t objects = driver.world().objectCount();
  UnlockAndEquip("Katana");
  UnlockAndEquip("Ember");
  driver.Frame();
  EXPECT_EQ(Shown("SwordSkins"), Names{"Sword_Katana"});
  EXPECT_EQ(Shown("TrailSkins"), Names{"Trail_Ember"});
  EXPECT_EQ(driver.world().objectCount(), objects);
}

// Skins are given by name because the parameters are built before any fixture exists; Index turns
// them into catalogue positions inside the test.
struct WeaponCase {
  const char* name;
  WeaponType weapon;
  const char* forcedSkin;  // the weapon data's swordSkinIndex, by skin name; null: 0 or below
  int forcedValue;         // used when forcedSkin is null
  const char* trySkin;     // the level's try skin; null: none
  const char* shown;
};

class SwordSkinWeapon : public SwordSkinComponentTest, public ::testing::WithParamInterface<WeaponCase> {};

// Try skin and weapon are set after a first frame has already shown the classic sword, so the
// second frame has to notice the change and not just start with the right model.
TEST_P(SwordSkinWeapon, DecidesTheSwordAfterEquipAndTry) {
  const WeaponCase& c = GetParam();
  game::flow::LevelManager* level = MakeLevel();
  driver.Frame();  // the level starts every run with the sword
  if (c.trySkin) level->TrySkinIndex = Index(c.trySkin);
  // The array is indexed by the weapon type's value. A stored index of 0 or below forces nothing;
  // no sword is lost by that, since index 0 is a trail.
  config.m_weaponDataArray[static_cast<size_t>(c.weapon)].swordSkinIndex =
      c.forcedSkin ? Index(c.forcedSkin) : c.forcedValue;
  save.Data().m_equippedWeaponType = c.weapon;
  driver.Frame();
  EXPECT_EQ(Shown("SwordSkins"), Names{c.shown});
}

// The cases fix the order of precedence: a forced weapon skin beats the try skin, which beats the
// equipped one. With Classic equipped, Katana on trial and the laser forcing its own skin,
// Sword_Laser is shown; without the laser, the same trial shows Sword_Katana.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwordSkinWeapon,
    ::testing::Values(
        WeaponCase{"PlainSword", WeaponType::Sword, nullptr, 0, nullptr, "Sword_Classic"},
        WeaponCase{"LaserBringsItsOwn", WeaponType::Laser, "Laser", 0, nullptr, "Sword_Laser"},
        WeaponCase{"LaserOverridesTheTrySword", WeaponType::Laser, "Laser", 0, "Katana", "Sword_Laser"},
        WeaponCase{"ZeroKeepsTheEquippedSword", WeaponType::Laser, nullptr, 0, nullptr, "Sword_Classic"},
        WeaponCase{"NegativeKeepsTheEquippedSword", WeaponType::ThrowingKnife, nullptr, -2, nullptr, "Sword_Classic"},
        WeaponCase{"TrySwordReplacesTheEquippedOne", WeaponType::Sword, nullptr, 0, "Katana", "Sword_Katana"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwordSkinComponentTest, LaserSkinIsCatalogueSkinSeven) {
  // The laser's weapon data names sword skin 7; the catalogue keeps the laser blade there.
  EXPECT_EQ(Index("Laser"), 7);
  // The weapon cases look the laser up by name and would still pass if the catalogue were
  // reordered. This pins the position itself, which a stored number depends on.
  EXPECT_EQ(skins.SkinsData()[7].m_object, "Sword_Laser");
}

TEST_F(SwordSkinComponentTest, TrailTrySkinReplacesTheTrailOnly) {
  game::flow::LevelManager* level = MakeLevel();
  level->TrySkinIndex = Index("Frost");
  driver.Frame();
  EXPECT_EQ(Shown("TrailSkins"), Names{"Trail_Frost"});
  EXPECT_EQ(Shown("SwordSkins"), Names{"Sword_Classic"});
}

struct DroppedTryCase {
  const char* name;
  bool unknownCategory;  // else: an index outside the catalogue
  const char* logged;
};

class SwordSkinDroppedTry : public SwordSkinComponentTest, public ::testing::WithParamInterface<DroppedTryCase> {};

// Both ways of being unusable must end alike: the try index becomes -1 and the equipped sword
// stays on show.
TEST_P(SwordSkinDroppedTry, IsLoggedOnceAndDroppedForTheLevel) {
  int trySkin = 99;
  if (GetParam().unknownCategory) {
    trySkin = Index("Katana");
    // The category is changed and Init run again before the first frame, so that frame already
    // meets a category that is neither trail (0) nor sword (1).
    skins.androidSkinsData[static_cast<size_t>(trySkin)].m_category = 5;
    skins.Init();
  }
  game::flow::LevelManager* level = MakeLevel();
  level->TrySkinIndex = trySkin;
  LogCapture log;
  // Three frames give a repeated report the chance to appear; if the bad index stayed in place and
  // were reported on every frame, the count would be 3.
  driver.Frames(3);
  EXPECT_EQ(level->TrySkinIndex, -1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged));
  EXPECT_EQ(Shown("SwordSkins"), Names{"Sword_Classic"});
}

// The number ending the message is the skin's index, not its category: Katana is given category 5,
// yet the text ends in 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwordSkinDroppedTry,
    ::testing::Values(DroppedTryCase{"UnknownCategory", true, "try skin category not implemented. 4"},
                      DroppedTryCase{"OutsideTheCatalogue", false, "try skin category not implemented. 99"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissingModelCase {
  const char* name;
  int category;
  const char* object;  // what the worn skin's m_object becomes
  const char* logged;
};

class SwordSkinMissingModel : public SwordSkinComponentTest, public ::testing::WithParamInterface<MissingModelCase> {};

TEST_P(SwordSkinMissingModel, LeavesNoModelShownAndTriesAgainOnlyOnAChange) {
  const MissingModelCase& c = GetParam();
  // Picks the skin worn at the start for the category under test, so the broken entry is the one
  // the first frame needs.
  const int worn = c.category == 1 ? Index("Classic") : 0;
  skins.androidSkinsData[static_cast<size_t>(worn)].m_object = c.object;
  skins.Init();
  LogCapture log;
  // A single error over three frames means that the failed lookup is not repeated while the worn
  // index stays the same.
  driver.Frames(3);
  EXPECT_TRUE(Shown(c.category == 1 ? "SwordSkins" : "TrailSkins").empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));

  // Equipping another skin of the same kind changes the index, which must bring a model back after
  // the failure.
  UnlockAndEquip(c.category == 1 ? "Katana" : "Ember");
  driver.Frame();
  EXPECT_EQ(Shown(c.category == 1 ? "SwordSkins" : "TrailSkins"),
            Names{c.category == 1 ? "Sword_Katana" : "Trail_Ember"});
}

// A model that is not found is reported by its object name; an empty object name leaves nothing to
// print, so the skin index is given instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwordSkinMissingModel,
    ::testing::Values(MissingModelCase{"SwordModelMissing", 1, "Sword_Nope", "Failed to find sword skin: 'Sword_Nope'"},
                      MissingModelCase{"SwordWithoutObject", 1, "", "Sword: no skin object assigned. SkinIndex: 1"},
                      MissingModelCase{"TrailModelMissing", 0, "Trail_Nope", "Failed to find trail skin: 'Trail_Nope'"},
                      MissingModelCase{"TrailWithoutObject", 0, "", "Trail: no skin object assigned. SkinIndex: 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bad trail index must leave the trail group empty without disturbing the sword, which is
// resolved separately.
TEST_F(SwordSkinComponentTest, EquippedIndexOutsideTheCatalogueShowsNoModel) {
  save.Data().m_equippedTrailSkinIndex = 500;  // a damaged file, after the load
  LogCapture log;
  driver.Frame();
  EXPECT_TRUE(Shown("TrailSkins").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "trail skin 500 is not in the catalogue"));
  EXPECT_EQ(Shown("SwordSkins"), Names{"Sword_Classic"});
}

// The third argument replaces the default template name that SetUp relies on. A missing template
// gives null as well as the log entry, so a caller has to check the result.
TEST_F(SwordSkinComponentTest, AttachingAMissingTemplateIsLogged) {
  LogCapture log;
  EXPECT_EQ(SwordSkinComponent::AttachTemplate(*sword, store, "NoWeaponSkins"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoWeaponSkins"));
}

}  // namespace
