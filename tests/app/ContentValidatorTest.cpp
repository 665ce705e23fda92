// `hewn validate` on levels: broken copies of one small level, each giving its own precise error with
// file and JSON path, and the content the game ships, which is clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ContentValidator.h"
#include "engine/content/ContentStore.h"

namespace {

using engine::content::ContentErrors;
using engine::content::ContentStore;
using engine::content::Json;

// A level with a key first, a coin, a guard placed from a template and a boss, so every rule has
// something to break.
const char* kFixtureLevel = R"({
  "name": "Level_4_Key_Boss_",
  "components": [
    {"type": "LevelManager", "m_path": {"nodes": [
      {"position": [0, 0, 0], "handleOut": [0, 0, 5]},
      {"position": [2, 0, 20], "handleOut": [2, 0, 5]},
      {"position": [0, 0, 40], "handleOut": [0, 0, 5]}]}}
  ],
  "children": [
    {"template": "pickups/Key", "name": "Key", "position": [0, 1, 10]},
    {"name": "Coin", "position": [0, 1, 14], "layer": "Pickup", "components": [{"type": "Collectable"}]},
    {"template": "Guard", "name": "Guard", "position": [4, 0, 20]},
    {"name": "Boss", "position": [0, 0, 46], "layer": "Enemy", "components": [{"type": "Enemy", "m_type": "Boss"}]}
  ]
})";

// One error the validator has to report. The file and the path must match exactly, while the
// message only has to contain the fragment, so wording around the fragment can change without
// touching the cases.
struct Expected {
  std::string file;  // "" for the level's own file
  std::string path;
  std::string fragment;
};

// One row of the table below. Each row starts from a fresh copy of the fixture level and spoils
// one thing, so the errors listed in it can only come from that change.
struct BrokenLevel {
  const char* name;
  // Changes the level, its name (file, list entry and object are renamed with it unless the change
  // says otherwise) or the level list.
  std::function<void(Json& level, std::string& name, Json& list)> breakIt;
  // Compared one by one with the reported errors after the counts have matched, so a row with
  // several errors must list them in the order the validator reports them.
  std::vector<Expected> expected;
};

// A content folder with a key and two enemy templates, and the level list written per test.
class LevelFolder : public ::testing::Test {
 protected:
  // Builds the smallest content folder the validator accepts. The level and the level list are
  // left out here, because Validate writes them for each test.
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the same path, so the folder is cleared here as well as in TearDown.
    root = std::filesystem::temp_directory_path() / ("hewn-validate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // An output stream does not create missing folders, so these must exist before the first
    // Write. Making templates/pickups also makes templates, which the guard and boss templates go
    // into.
    for (const char* folder : {"physics", "config", "levels", "templates/pickups"}) {
      std::filesystem::create_directories(root / folder);
    }
    // The layer names come from the shipped content and not from a copy kept in the test, so
    // renaming a layer there also affects the levels written here.
    std::filesystem::copy_file(std::filesystem::path(HEWN_SOURCE_DIR) / "content/physics/layers.json",
                               root / "physics/layers.json");
    Write("templates/pickups/Key.json",
          R"({"name": "Key", "layer": "Pickup", "components": [{"type": "Collectable", "m_currencyType": "Key"}]})");
    // This enemy has no m_type and must not count as a boss: the cases that take the boss away
    // keep the guard and still expect the complaint that no boss is left.
    Write("templates/Guard.json", R"({"name": "Guard", "layer": "Enemy", "components": [{"type": "Enemy"}]})");
    // The type is given as the number 1 here and as the word "Boss" in the fixture level.
    // BossPlacedFromATemplate expects the same error for both spellings.
    Write("templates/BigBoss.json",
          R"({"name": "BigBoss", "layer": "Enemy", "components": [{"type": "Enemy", "m_type": 1}]})");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line runs. Writing the same path again replaces the old text.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  // Writes the level (as `name`) and a list naming it, then validates the levels.
  ContentErrors Validate(const Json& level, const std::string& name, const Json& list) {
    // The file is named after `name`, not after the object's own name field, which lets a case
    // make the two disagree.
    Write("levels/" + name + ".json", level.dump(2));
    Write("config/LevelsOrderConfig.json", list.dump(2));
    // Opened only after the level and the list are on disk, so that the store finds both.
    ContentStore store(root);
    // The store's own complaints come first and ValidateLevels adds to them. A test that counts
    // errors therefore also notices a template or level that could not be indexed.
    ContentErrors errors = store.indexErrors();
    app::ValidateLevels(store, "config/LevelsOrderConfig.json", errors);
    return errors;
  }
  // Gives a list with one funnel and one entry. The name is pasted into the JSON text as it
  // stands, so it must not hold quotes or backslashes.
  static Json ListOf(const std::string& name) {
    // The prefabsPath has to be the folder Validate writes levels to, or every entry would be
    // reported as a missing level.
    return Json::parse(R"({"androidLevelFunnels": [{"prefabsPath": "levels", "platformPostfix": "", "datas": [
                         {"Name": ")" +
                       name + R"(", "Icon": "Boss", "Difficulty": "Easy"}]}]})");
  }

  std::filesystem::path root;
};

// LevelFolder is already a test fixture, so only the parameter interface is added. TEST_F and
// TEST_P can then share the class, but a TEST_F here has no parameter and must not call GetParam.
class LevelRules : public LevelFolder, public ::testing::WithParamInterface<BrokenLevel> {};

// The baseline for the whole table: if the untouched fixture gave an error, every broken copy
// would carry it too and its error count would be off.
TEST_F(LevelRules, TheFixtureIsClean) {
  ContentErrors errors = Validate(Json::parse(kFixtureLevel), "Level_4_Key_Boss_", ListOf("Level_4_Key_Boss_"));
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
}

// Runs once per row: parse the fixture, let the row spoil it, validate it, and compare the
// complete list of errors. An additional error fails the test just as a missing one does.
TEST_P(LevelRules, ABrokenCopyGivesItsOwnError) {
  // Parsed anew for each row because the change edits the level in place.
  Json level = Json::parse(kFixtureLevel);
  std::string name = "Level_4_Key_Boss_";
  Json list = ListOf(name);
  GetParam().breakIt(level, name, list);
  ContentErrors errors = Validate(level, name, list);
  // Worked out after breakIt, since the change may have renamed the level and the errors then name
  // the new file.
  const std::string file = "levels/" + name + ".json";
  // This has to be an ASSERT: the loop below indexes the expected list by the position of the
  // error and would run past its end if there were more errors than expected.
  ASSERT_EQ(errors.size(), GetParam().expected.size()) << engine::content::JoinErrors(errors);
  for (size_t i = 0; i < errors.size(); ++i) {
    const Expected& want = GetParam().expected[i];
    // An empty file in the row stands for the level's own file. That way rows need not repeat a
    // name which the change itself may set.
    EXPECT_EQ(errors[i].file, want.file.empty() ? file : want.file) << errors[i].ToString();
    EXPECT_EQ(errors[i].path, want.path) << errors[i].ToString();
    EXPECT_NE(errors[i].message.find(want.fragment), std::string::npos) << errors[i].ToString();
  }
}

// Renames the level everywhere: its file, its list entry and its object.
void Rename(Json& level, std::string& name, Json& list, const std::string& to) {
  // The three places must agree. With only one of them changed, the validator would also report a
  // missing level or an object named differently from the list, and the rule under test would no
  // longer stand alone.
  name = to;
  level["name"] = to;
  list["androidLevelFunnels"][0]["datas"][0]["Name"] = to;
}

// Used by the rows whose fault lies in the list itself. It must stay equal to the path Validate
// writes and passes to ValidateLevels.
const std::string kList = "config/LevelsOrderConfig.json";

// The last argument turns each row's name into the test's name, so names must be unique and made
// of letters, digits and underscores only. Most level rows rely on the fixture's order: children 0
// to 3 are the key, the coin, the guard and the boss, and component 0 is the LevelManager.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRules,
    ::testing::Values(
        BrokenLevel{"ListNamesAMissingLevel",
                    [](Json&, std::string&, Json& list) {
                      // The valid entry stays at position 0 and the new one lands at position 1,
                      // which is why the expected path ends in datas/1/Name. The double braces
                      // build an object with a single field.
                      list["androidLevelFunnels"][0]["datas"].push_back({{"Name", "Level_5_"}});
                    },
                    {{kList, "/androidLevelFunnels/0/datas/1/Name", "missing level \"Level_5_\""}}},
        BrokenLevel{"ListIsEmpty", [](Json&, std::string&, Json& list) { list["androidLevelFunnels"][0]["datas"] = Json::array(); },
                    {{kList, "/androidLevelFunnels", "the level list has no levels"}}},
        BrokenLevel{"PathWithOneNode",
                    [](Json& level, std::string&, Json&) {
                      // One node is the edge case just below a usable path: a curve joins two
                      // nodes, so a single node gives none.
                      level["components"][0]["m_path"]["nodes"] = Json::parse(R"([{"position": [0, 0, 0]}])");
                    },
                    {{"", "/components/0/m_path", "the path has no curves: it needs at least two nodes, it has 1"}}},
        BrokenLevel{"NoPath", [](Json& level, std::string&, Json&) { level["components"][0].erase("m_path"); },
                    {{"", "/components/0/m_path", "the path has no curves"}}},
        BrokenLevel{"PathOnOnePoint",
                    [](Json& level, std::string&, Json&) {
                      // Three nodes pass the check on the number of curves, but they share one
                      // position and have no handles, so both curves have zero length. This
                      // reaches the length rule and not the one about missing curves.
                      level["components"][0]["m_path"]["nodes"] =
                          Json::parse(R"([{"position": [1, 0, 1]}, {"position": [1, 0, 1]}, {"position": [1, 0, 1]}])");
                    },
                    {{"", "/components/0/m_path", "the path has no length"}}},
        BrokenLevel{"NoLevelManager", [](Json& level, std::string&, Json&) { level["components"] = Json::array(); },
                    {{"", "/components", "a level needs a LevelManager on its root object"}}},
        BrokenLevel{"ObjectNamedOtherwise", [](Json& level, std::string&, Json&) { level["name"] = "Level_4_"; },
                    {{"", "/name", "the level object is named \"Level_4_\" but the level list calls it \"Level_4_Key_Boss_\""}}},
        BrokenLevel{"BossTagWithoutABoss",
                    [](Json& level, std::string&, Json&) { level["children"][3]["components"][0]["m_type"] = "Normal"; },
                    {{"", "/name", "the name carries \"Boss_\" but no Enemy in the level has type Boss (expected \"Level_4_Key_\")"}}},
        BrokenLevel{"InactiveBossDoesNotCount", [](Json& level, std::string&, Json&) { level["children"][3]["active"] = false; },
                    {{"", "/name", "carries \"Boss_\" but no Enemy"}}},
        BrokenLevel{"BossInALevelNotNamedForIt",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Key_"); },
                    {{"", "/children/3/components/0",
                      "the level has an Enemy of type Boss, so its name \"Level_4_Key_\" needs the tag \"Boss_\" "
                      "(expected \"Level_4_Key_Boss_\")"}}},
        BrokenLevel{"BossPlacedFromATemplate",
                    [](Json& level, std::string& name, Json& list) {
                      // The name loses its tag first, then the boss written into the level gives
                      // way to a template. The error points at /children/3 and not at a component
                      // below it, because the level file holds no component there; the Enemy is in
                      // the template.
                      Rename(level, name, list, "Level_4_Key_");
                      level["children"][3] = Json::parse(R"({"template": "BigBoss", "position": [0, 0, 46]})");
                    },
                    {{"", "/children/3", "an Enemy of type Boss, so its name \"Level_4_Key_\" needs the tag \"Boss_\""}}},
        BrokenLevel{"KeyNotTheFirstPickUp",
                    [](Json& level, std::string&, Json&) { std::swap(level["children"][0], level["children"][1]); },
                    {{"", "/name", "the first Collectable in the level (/children/0/components/0) is not a key"}}},
        BrokenLevel{"KeyFirstButNotNamed",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Boss_"); },
                    {{"", "/children/0", "a key as its first Collectable, so its name \"Level_4_Boss_\" needs the tag \"Key_\""}}},
        BrokenLevel{"TrySkinTriggerByItsTypeName",
                    [](Json& level, std::string&, Json&) {
                      // The fixture has four children, so the one added here is number 4 in the
                      // expected path.
                      level["children"].push_back(Json::parse(R"({"name": "Try", "components": [{"type": "EquipSkinTrigger"}]})"));
                    },
                    {{"", "/children/4/components/0", "an EquipSkinTrigger, so its name \"Level_4_Key_Boss_\" needs the tag \"TrySkin_\""}}},
        BrokenLevel{"TrySkinTagWithoutTrigger",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Key_TrySkin_Boss_"); },
                    {{"", "/name", "carries \"TrySkin_\" but no EquipSkinTrigger"}}},
        BrokenLevel{"WeaponOptionsWithoutTheTag",
                    [](Json& level, std::string&, Json&) {
                      // The options go on component 0, the LevelManager, and the error points at
                      // the field itself. Its counterpart below adds the tag without any options,
                      // so the rule is tested in both directions.
                      level["components"][0]["m_weaponOptions"] = Json::parse(R"([{"type": "Laser"}])");
                    },
                    {{"", "/components/0/m_weaponOptions", "weapon options on its LevelManager, so its name \"Level_4_Key_Boss_\" needs the tag \"Ability_\""}}},
        BrokenLevel{"AbilityTagWithoutWeapons",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Key_Ability_Boss_"); },
                    {{"", "/name", "carries \"Ability_\" but its LevelManager offers no weapon options"}}},
        BrokenLevel{"BonusMarkerWithoutTheTag",
                    [](Json& level, std::string&, Json&) { level["components"].push_back({{"type", "BonusLevel"}}); },
                    {{"", "/components/1", "a BonusLevel marker, so its name \"Level_4_Key_Boss_\" needs the tag \"Bonus_\""}}},
        BrokenLevel{"BonusTagWithoutMarker",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Key_Boss_Bonus_"); },
                    {{"", "/name", "carries \"Bonus_\" but no BonusLevel marker"}}},
        BrokenLevel{"TutorialTriggerWithoutTheTag",
                    [](Json& level, std::string&, Json&) {
                      // The collider comes first and the tutorial trigger second, so the error
                      // must name components/1. This shows that the path points at the component
                      // that needs the tag and not just at its object.
                      level["children"].push_back(Json::parse(
                          R"({"name": "Tutorial", "components": [{"type": "BoxCollider", "isTrigger": true},
                                                                 {"type": "SliceTutorialTrigger"}]})"));
                    },
                    {{"", "/children/4/components/1", "a SliceTutorialTrigger, so its name \"Level_4_Key_Boss_\" needs the tag \"T_\""}}},
        BrokenLevel{"TutorialTagWithoutTrigger",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Key_Boss_T_"); },
                    {{"", "/name", "carries \"T_\" but no SliceTutorialTrigger"}}},
        BrokenLevel{"TagsOutOfOrder",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Boss_Key_"); },
                    {{"", "/name", "out of order or repeated (expected \"Level_4_Key_Boss_\")"}}},
        BrokenLevel{"TagRepeated",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Key_Boss_Boss_"); },
                    {{"", "/name", "out of order or repeated"}}},
        BrokenLevel{"UnknownTag",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Level_4_Key_Boss_Hard_"); },
                    {{"", "/name", "unknown tag \"Hard_\""}}},
        BrokenLevel{"NotALevelName",
                    [](Json& level, std::string& name, Json& list) { Rename(level, name, list, "Stage_4_Key_Boss_"); },
                    {{"", "/name", "a level's name is \"Level_<number>_\" followed by its tags"}}},
        BrokenLevel{"PlatformPostfixMissing",
                    [](Json&, std::string&, Json& list) { list["androidLevelFunnels"][0]["platformPostfix"] = "A"; },
                    {{"", "/name", "lacks the platform postfix \"A\" (expected \"Level_4_Key_Boss_A\")"}}},
        BrokenLevel{"MissingTemplate",
                    [](Json& level, std::string&, Json&) {
                      // The error is expected on the template field and not on the object, and no
                      // second error may follow from the object that could not be built.
                      level["children"].push_back(Json::parse(R"({"template": "props/Nope", "position": [2, 0, 5]})"));
                    },
                    {{"", "/children/4/template", "missing template \"props/Nope\""}}}),
    [](const ::testing::TestParamInfo<BrokenLevel>& info) { return std::string(info.param.name); });

// Whether a level offers a fight, by its place in the list: the first level and slice tutorials need
// nothing; any other needs something to cut, and from the third level on something that fights back.
struct FightCase {
  const char* name;
  // Counted from zero, so 2 means the third level. It also sets how many filler levels are written
  // in front and the number in the level's name, which is the index plus one.
  size_t index;           // the level's place in the list (clean levels with a guard that can be cut come first)
  bool tutorialTrigger;   // the level holds a slice tutorial (and is named for it)
  std::vector<Json> children;
  // Compared by position, so where both minima are missed the one about cutting comes before the
  // one about the threat.
  std::vector<std::string> fragments;  // the errors expected for the level, in order
};

// Uses the same temporary folder as LevelRules, but builds its levels from scratch, since the
// fixture level's tags and boss would bring other rules into play.
class LevelFightMinima : public LevelFolder, public ::testing::WithParamInterface<FightCase> {};

// Builds one child object with the given layer and component types. The first type also names the
// object, so the list must not be empty. For example, Placed("Enemy", {"Enemy", "Slicable"}) gives
// an object called Enemy with those two components.
Json Placed(const char* layer, const std::vector<const char*>& types, bool active = true) {
  Json object = {{"name", std::string(types.front())}, {"position", {0, 0, 10}}, {"layer", layer},
                 {"active", active}, {"components", Json::array()}};
  // Components keep the order of the list, and each holds nothing but its type, so all other
  // fields are left to their defaults.
  for (const char* type : types) object["components"].push_back({{"type", type}});
  return object;
}

// Puts the level under test at the wanted place in the list behind levels that already meet the
// minima, then checks that exactly the expected complaints come back.
TEST_P(LevelFightMinima, AreRequiredByThePlaceInTheList) {
  const FightCase& c = GetParam();
  // The fixture's whole LevelManager component is borrowed, so each level here has a valid path
  // and the path rules stay silent.
  const Json path = Json::parse(kFixtureLevel)["components"][0];
  Json list = ListOf("Level_1_");
  Json& datas = list["androidLevelFunnels"][0]["datas"];
  // ListOf is used only for the surrounding structure. Its single entry is dropped because the
  // loop and the line after it fill the list in order.
  datas.clear();
  // With index 2 this writes Level_1_ and Level_2_, and the level under test becomes Level_3_. The
  // fillers are written here because Validate writes only the one level it is given.
  for (size_t i = 0; i < c.index; ++i) {
    const std::string filler = "Level_" + std::to_string(i + 1) + "_";
    // One enemy that can be cut meets both minima at once, so a filler passes at any place in the
    // list and adds no errors of its own.
    Json level = {{"name", filler}, {"components", {path}}, {"children", {Placed("Enemy", {"Enemy", "Slicable"})}}};
    Write("levels/" + filler + ".json", level.dump(2));
    datas.push_back({{"Name", filler}});
  }
  // The T_ tag has to go with the trigger added below; either one without the other would break
  // the naming rule. Index 1 with a tutorial gives Level_2_T_.
  const std::string name = "Level_" + std::to_string(c.index + 1) + "_" + (c.tutorialTrigger ? "T_" : "");
  Json level = {{"name", name}, {"components", {path}}, {"children", c.children}};
  if (c.tutorialTrigger) level["children"].push_back(Placed("Default", {"BoxCollider", "SliceTutorialTrigger"}));
  // Added last, so its position in the list equals the case's index.
  datas.push_back({{"Name", name}});
  ContentErrors errors = Validate(level, name, list);
  ASSERT_EQ(errors.size(), c.fragments.size()) << engine::content::JoinErrors(errors);
  for (size_t i = 0; i < errors.size(); ++i) {
    // Also proves that the fillers are clean, because an error from one of them would carry
    // another file.
    EXPECT_EQ(errors[i].file, "levels/" + name + ".json") << errors[i].ToString();
    EXPECT_NE(errors[i].message.find(c.fragments[i]), std::string::npos) << errors[i].ToString();
  }
}

// Only parts of the two messages are kept here, since the test looks for them inside the full
// text.
const char* kNothingToCut = "the level has nothing to cut";
const char* kNoThreat = "has no threat: from the third level on";

// The rows step through the limits: index 0 needs nothing, index 1 something to cut, index 2 and
// above a threat as well. A slice tutorial stands in for something to cut but not for a threat,
// and an inactive object counts for neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFightMinima,
    ::testing::Values(
        FightCase{"FirstLevelMayBeEmpty", 0, false, {}, {}},
        FightCase{"SecondLevelNeedsSomethingToCut", 1, false, {}, {kNothingToCut}},
        FightCase{"SecondLevelWithAPropIsEnough", 1, false, {Placed("Default", {"Slicable"})}, {}},
        FightCase{"SliceTutorialNeedsNoProps", 1, true, {}, {}},
        FightCase{"ThirdLevelNeedsAThreatToo", 2, false, {Placed("Default", {"Slicable"})}, {kNoThreat}},
        FightCase{"EmptyThirdLevelMissesBoth", 2, false, {}, {kNothingToCut, kNoThreat}},
        FightCase{"AnEnemyThatCanBeCutIsBoth", 2, false, {Placed("Enemy", {"Enemy", "Slicable"})}, {}},
        FightCase{"AShooterIsAThreat", 3, false,
                  {Placed("Default", {"Slicable"}), Placed("Enemy", {"EnemyShoot"})}, {}},
        FightCase{"AShieldIsAThreat", 3, false,
                  {Placed("Default", {"Slicable"}), Placed("Protector", {"Protector"})}, {}},
        FightCase{"InactiveThingsDoNotCount", 2, false,
                  {Placed("Enemy", {"Enemy", "Slicable"}, /*active=*/false)}, {kNothingToCut, kNoThreat}},
        FightCase{"ATutorialFromTheThirdLevelOnStillNeedsAThreat", 2, true, {}, {kNoThreat}}),
    [](const ::testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

// Reads the content folder of the source tree, so an edit to a level or template can fail this
// test without any change to code.
TEST(ShippedContent, IsClean) {
  ContentErrors errors = app::CollectContentProblems(HEWN_SOURCE_DIR "/content");
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
}

// Runs the command twice on one copy of the shipped content, before and after a single edit, so
// that the exit status and the printed line can be tied to that edit.
TEST(ValidateCommand, PrintsEachProblemWithFileAndPathAndExitsWithOne) {
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("hewn-validate-copy-" + std::to_string(::getpid()));
  // A folder left by an earlier run has to go first, because the copy below does not overwrite and
  // would fail on files that are already there.
  std::filesystem::remove_all(copy);
  std::filesystem::copy(std::filesystem::path(HEWN_SOURCE_DIR) / "content", copy,
                        std::filesystem::copy_options::recursive);
  app::RunOptions options;
  options.contentDir = copy.string();
  // The untouched copy must pass first; otherwise the status of 1 further down could come from
  // something other than the edit.
  EXPECT_EQ(app::ValidateContent(options), 0);

  // The boss level loses its boss: the template now places a normal enemy.
  const std::filesystem::path boss = copy / "templates/enemies/EnemyBoss.json";
  // The temporary input stream is closed when this statement ends, before the same file is opened
  // for writing and emptied two lines below.
  Json json = Json::parse(std::ifstream(boss));
  json["components"][0]["m_type"] = "Normal";
  std::ofstream(boss) << json.dump(2);
  // Started after the first run, so the captured text holds only what the second run prints. The
  // matching GetCapturedStderr call ends the capture.
  testing::internal::CaptureStderr();
  int status = app::ValidateContent(options);
  std::string printed = testing::internal::GetCapturedStderr();
  std::filesystem::remove_all(copy);
  EXPECT_EQ(status, 1);
  // The edit was made in a template, yet the error belongs to the level whose name still promises
  // a boss. The search looks for this one line and leaves room for other output.
  EXPECT_NE(printed.find("levels/Level_12_Boss_.json: /name: the name carries \"Boss_\""), std::string::npos)
      << printed;
}

}  // namespace
