/*
 * Checks a content folder and gathers every problem it finds into one list, which is printed and
 * turned into an exit code. CollectContentProblems loads GameConfig first, because the other files
 * are found through names it holds, and then goes through the configurations, the levels and the
 * SDK scripts. Each level is built once in a throwaway world to surface build errors. Its JSON is
 * then walked a second time to compare the contents with the level's name and with the minimum a
 * level must offer. Functions append to a shared ContentErrors and mostly carry on after a
 * failure, so one run reports as much as possible.
 */
#include "app/ContentValidator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/spline/BezierSpline.h"
#include "game/combat/SwordConfig.h"
#include "game/data/configs/GameConfig.h"
#include "game/data/configs/LevelsOrderConfig.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/flow/SlowMotionConfig.h"
#include "sdk/SdkScript.h"
#include "sdk/SdkSettings.h"
#include "game/data/configs/PlayerToLevelsConfig.h"

#ifndef HEWN_DEFAULT_CONTENT_DIR
// Applies when the build defines no folder. It is a relative path, so it depends on the directory
// the program is started from.
#define HEWN_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

namespace {

using engine::content::ContentErrors;
using engine::content::ContentStore;
using engine::content::Json;
using engine::content::TemplatePtr;

// One component met while walking a level's hierarchy, template references followed.
struct PlacedComponent {
  std::string type;
  // Points into a template's JSON and owns nothing, so it must not outlive the walker and the
  // level it came from.
  const Json* entry = nullptr;
  std::string path;    // where it is written, in its own file
  std::string place;   // where the level file puts it: its own path, or the reference that brought it in
  bool active = true;  // its object is active in the hierarchy
};

// Walks a level the way TemplateInstantiator builds it: depth first, an object's components before
// its children, a reference standing for its template's root with the reference's active flag.
// Broken references are skipped here; building the level reports them.
class LevelWalker {
 public:
  LevelWalker(const ContentStore& store, const std::string& levelAddress) : store_(store) {
    // The level itself opens the chain, so a template that refers back to the level is stopped as
    // well.
    chain_.push_back(levelAddress);
  }

  // path is the position inside the file being read and starts again at "" in each template. place
  // stays empty until the first reference and is then fixed. For a level whose /children/2 refers
  // to a template, that template's first component gets path "/components/0" and place
  // "/children/2".
  void Walk(const Json& node, const std::string& path, const std::string& place, bool parentActive,
            std::optional<bool> activeOverride) {
    if (!node.is_object()) return;
    if (auto reference = node.find(engine::content::TemplateInstantiator::kTemplateKey); reference != node.end()) {
      if (!reference->is_string()) return;
      std::string error;
      TemplatePtr source = store_.LoadReferencedTemplate(reference->get<std::string>(), error);
      // A missing template or one already on the chain ends this branch. Without the chain test, a
      // template that contains itself would recurse without end.
      if (!source || std::find(chain_.begin(), chain_.end(), source->address) != chain_.end()) return;
      kept_.push_back(source);
      // An outer reference's flag wins over an inner one's, as when the level is built.
      if (!activeOverride) activeOverride = ActiveFlag(node);
      // The chain holds just the templates around the current node, so the same template may
      // appear many times side by side and is walked each time.
      chain_.push_back(source->address);
      Walk(source->root, "", place.empty() ? path : place, parentActive, activeOverride);
      chain_.pop_back();
      return;
    }
    // An inactive parent wins over everything. Otherwise the reference's flag replaces the node's
    // own, and a node with no flag counts as active.
    const bool active = parentActive && activeOverride.value_or(ActiveFlag(node).value_or(true));
    if (auto components = node.find("components"); components != node.end() && components->is_array()) {
      for (size_t i = 0; i < components->size(); ++i) {
        const Json& entry = (*components)[i];
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        // The object test comes first because type is a usable iterator into entry for objects
        // alone.
        if (!entry.is_object() || type == entry.end() || !type->is_string()) continue;
        // The index counts skipped entries too, so the path matches the position in the file.
        std::string componentPath = path + "/components/" + std::to_string(i);
        found.push_back(
            {type->get<std::string>(), &entry, componentPath, place.empty() ? componentPath : place, active});
      }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
      for (size_t i = 0; i < children->size(); ++i) {
        // The override stops here: a reference's flag speaks for the template's root, and children
        // use their own.
        Walk((*children)[i], path + "/children/" + std::to_string(i), place, active, std::nullopt);
      }
    }
  }

  // Filled in walk order, which decides what ReadContents takes as the first component of a type.
  std::vector<PlacedComponent> found;

 private:
  // An empty result means the flag is missing or not a boolean, which Walk has to tell apart from
  // an explicit false.
  static std::optional<bool> ActiveFlag(const Json& node) {
    auto active = node.find("active");
    if (active == node.end() || !active->is_boolean()) return std::nullopt;
    return active->get<bool>();
  }

  const ContentStore& store_;
  std::vector<std::string> chain_;
  std::vector<TemplatePtr> kept_;  // the walked templates stay alive while `found` points into them
};

// `entry[key]` is the enumeration value `name`, written by name or by number.
bool HasEnumValue(const Json& entry, const char* key, const char* name, int number) {
  // A missing key counts as no match, whatever default the component itself would use. Names are
  // compared exactly, including case.
  auto value = entry.find(key);
  if (value == entry.end()) return false;
  return (value->is_string() && value->get<std::string>() == name) ||
         (value->is_number_integer() && value->get<int64_t>() == number);
}

// The name tags in the order the name builder appends them, with what calls for each.
enum Tag { kKey, kTrySkin, kAbility, kBoss, kBonus, kSliceTutorial, kTagCount };
// Indexed by Tag, as is the evidence table below, so a new tag needs an entry at the same position
// in both and a case in WhyTagIsWrong.
constexpr std::array<const char*, kTagCount> kTagNames{"Key_", "TrySkin_", "Ability_", "Boss_", "Bonus_", "T_"};
constexpr std::array<const char*, kTagCount> kTagEvidence{
    "a key as its first Collectable", "an EquipSkinTrigger", "weapon options on its LevelManager",
    "an Enemy of type Boss",          "a BonusLevel marker", "a SliceTutorialTrigger"};

struct LevelContents {
  // An empty entry means the tag is not called for; a filled one doubles as the path used in the
  // error message.
  std::array<std::optional<std::string>, kTagCount> evidence;  // where in the level file each tag is called for
  std::string whyNoKey = "the level has no Collectable";
};

LevelContents ReadContents(const std::vector<PlacedComponent>& placed, const Json& levelManager,
                           const std::string& levelManagerPath) {
  LevelContents contents;
  // Inactive components are passed over, so an object switched off in the level calls for no tag.
  auto firstActive = [&](const std::string& type, auto&& accept) -> const PlacedComponent* {
    for (const PlacedComponent& c : placed) {
      if (c.active && c.type == type && accept(c)) return &c;
    }
    return nullptr;
  };
  auto any = [](const PlacedComponent&) { return true; };
  if (const PlacedComponent* first = firstActive("Collectable", any)) {
    // The first active Collectable alone decides. A level with a coin first and a key later does
    // not call for the Key_ tag, and the message then points at the coin.
    if (HasEnumValue(*first->entry, "m_currencyType", "Key", 1)) {
      contents.evidence[kKey] = first->place;
    } else {
      contents.whyNoKey = "the first Collectable in the level (" + first->place + ") is not a key";
    }
  }
  if (const PlacedComponent* c = firstActive("EquipSkinTrigger", any)) contents.evidence[kTrySkin] = c->place;
  // Read straight from the root's LevelManager. An empty list counts the same as no list.
  if (auto options = levelManager.find("m_weaponOptions");
      options != levelManager.end() && options->is_array() && !options->empty()) {
    contents.evidence[kAbility] = levelManagerPath + "/m_weaponOptions";
  }
  auto boss = [](const PlacedComponent& c) { return HasEnumValue(*c.entry, "m_type", "Boss", 1); };
  if (const PlacedComponent* c = firstActive("Enemy", boss)) contents.evidence[kBoss] = c->place;
  if (const PlacedComponent* c = firstActive("BonusLevel", any)) contents.evidence[kBonus] = c->place;
  if (const PlacedComponent* c = firstActive("SliceTutorialTrigger", any)) contents.evidence[kSliceTutorial] = c->place;
  return contents;
}

// Explains a tag that the name carries and the contents do not support. The default case answers
// for kSliceTutorial.
std::string WhyTagIsWrong(Tag tag, const LevelContents& contents) {
  switch (tag) {
    case kKey:
      return contents.whyNoKey;
    case kTrySkin:
      return "no EquipSkinTrigger is in the level";
    case kAbility:
      return "its LevelManager offers no weapon options";
    case kBoss:
      return "no Enemy in the level has type Boss";
    case kBonus:
      return "no BonusLevel marker is in the level";
    default:
      return "no SliceTutorialTrigger is in the level";
  }
}

// Compares the level's name with the name its contents call for.
void CheckNameTags(const std::string& name, const std::string& postfix, const LevelContents& contents,
                   const std::string& file, ContentErrors& errors) {
  const std::string prefix = "Level_";
  size_t digitsEnd = prefix.size();
  while (digitsEnd < name.size() && std::isdigit(static_cast<unsigned char>(name[digitsEnd]))) ++digitsEnd;
  // rfind with position 0 tests for a prefix. In "Level_12_Key_" the digits end at index 8, where
  // the underscore must stand; "Level_" and "Level_12" are both refused.
  if (name.rfind(prefix, 0) != 0 || digitsEnd == prefix.size() || digitsEnd >= name.size() || name[digitsEnd] != '_') {
    errors.push_back(
        {file, "/name", "a level's name is \"Level_<number>_\" followed by its tags, got \"" + name + "\""});
    return;
  }
  const std::string start = name.substr(0, digitsEnd + 1);
  std::string rest = name.substr(digitsEnd + 1);
  // Built in tag order with the postfix last, so every message below can show the full name the
  // contents call for.
  std::string expected = start;
  for (int tag = 0; tag < kTagCount; ++tag) {
    if (contents.evidence[tag]) expected += kTagNames[tag];
  }
  expected += postfix;
  if (!postfix.empty()) {
    // Stops at a missing postfix, since the tag loop could otherwise stumble over whatever stands
    // in its place and report the same mistake again.
    if (rest.size() < postfix.size() || rest.compare(rest.size() - postfix.size(), postfix.size(), postfix) != 0) {
      errors.push_back(
          {file, "/name",
           "the name \"" + name + "\" lacks the platform postfix \"" + postfix + "\" (expected \"" + expected + "\")"});
      return;
    }
    // Cut off before the tags are read, because the postfix is not in the tag table and would be
    // reported as unknown.
    rest.resize(rest.size() - postfix.size());
  }
  // Records presence, not count or order; the comparison at the end catches those.
  std::array<bool, kTagCount> named{};
  while (!rest.empty()) {
    int match = -1;
    for (int tag = 0; tag < kTagCount && match < 0; ++tag) {
      // No tag is the beginning of another, "T_" and "TrySkin_" included, so at most one can match
      // and the search order does not matter.
      if (rest.rfind(kTagNames[tag], 0) == 0) match = tag;
    }
    if (match < 0) {
      errors.push_back(
          {file, "/name", "unknown tag \"" + rest + "\" in the name \"" + name + "\" (expected \"" + expected + "\")"});
      return;
    }
    named[match] = true;
    // Each round removes at least the two characters of "T_", so the loop ends.
    rest.erase(0, std::string(kTagNames[match]).size());
  }
  bool setsMatch = true;
  for (int tag = 0; tag < kTagCount; ++tag) {
    const bool called = contents.evidence[tag].has_value();
    if (named[tag] && !called) {
      errors.push_back({file, "/name",
                        "the name carries \"" + std::string(kTagNames[tag]) + "\" but " +
                            WhyTagIsWrong(static_cast<Tag>(tag), contents) + " (expected \"" + expected + "\")"});
      setsMatch = false;
    } else if (!named[tag] && called) {
      // Points at the component that calls for the tag, not at the name, so the reader can see
      // what in the level caused the demand.
      errors.push_back({file, *contents.evidence[tag],
                        "the level has " + std::string(kTagEvidence[tag]) + ", so its name \"" + name +
                            "\" needs the tag \"" + kTagNames[tag] + "\" (expected \"" + expected + "\")"});
      setsMatch = false;
    }
  }
  // Reached with the right set of tags. "Level_3_Boss_Key_" with both called for differs from the
  // expected "Level_3_Key_Boss_", and "Level_3_Key_Key_" is caught the same way.
  if (setsMatch && name != expected) {
    errors.push_back(
        {file, "/name", "the tags of \"" + name + "\" are out of order or repeated (expected \"" + expected + "\")"});
  }
}

// The rules for one listed level.
// What every level must offer to be worth playing: something to cut unless it is a tutorial (the first
// level of the list, or one with a slice tutorial), and from the third level on something that fights
// back.
void CheckFightMinima(const std::vector<PlacedComponent>& placed, size_t indexInList, const std::string& file,
                      ContentErrors& errors) {
  auto hasActive = [&placed](std::initializer_list<const char*> types) {
    for (const PlacedComponent& c : placed) {
      if (!c.active) continue;
      for (const char* type : types) {
        if (c.type == type) return true;
      }
    }
    return false;
  };
  // Being first in its list makes a level a tutorial even without a trigger in it.
  const bool tutorial = indexInList == 0 || hasActive({"SliceTutorialTrigger"});
  if (!tutorial && !hasActive({"Slicable"})) {
    errors.push_back({file, "/children",
                      "the level has nothing to cut: a level that is not a tutorial needs at least one active "
                      "Slicable (a prop or an enemy)"});
  }
  // The index starts at 0, so 2 is the third level. A tutorial is excused from the cutting rule
  // above but not from this one.
  if (indexInList >= 2 && !hasActive({"Enemy", "EnemyShoot", "Protector"})) {
    errors.push_back({file, "/children",
                      "the level is number " + std::to_string(indexInList + 1) +
                          " of its list and has no threat: from the third level on a level needs an active Enemy, "
                          "EnemyShoot or Protector"});
  }
}

// Runs all rules for one level. address is both the name in the level list and the key the level
// is loaded by, while indexInList sets which fight rules apply.
void CheckLevel(ContentStore& store, const std::string& address, const std::string& postfix, size_t indexInList,
                ContentErrors& errors) {
  std::string error;
  TemplatePtr level = store.LoadTemplate(address, error);
  if (!level) {
    // Without a template there is nothing further to check, so the load error stands alone.
    errors.push_back({store.RelativePath(address), "", error});
    return;
  }
  const std::string& file = level->file;

  // Built as the game builds it, under an inactive holder so that nothing wakes.
  {
    // The world lives in its own block and is gone before the JSON checks start; the build is
    // wanted for the errors it adds.
    engine::scene::World world;
    engine::scene::GameObject* holder = world.CreateGameObject("Validation");
    holder->SetActive(false);
    engine::content::TemplateInstantiator::Instantiate(*level, world, holder, errors, &store);
  }

  const Json& root = level->root;
  if (!root.is_object()) return;  // the build has said why
  // The clone suffix is stripped before comparing, so a name that differs from the address by that
  // suffix alone is accepted.
  if (auto name = root.find("name");
      name == root.end() || !name->is_string() ||
      game::flow::LevelPrefabLoader::StripCloneSuffix(name->get<std::string>()) != address) {
    std::string actual = name != root.end() && name->is_string() ? name->get<std::string>() : "GameObject";
    errors.push_back({file, "/name",
                      "the level object is named \"" + actual + "\" but the level list calls it \"" + address + "\""});
  }

  const Json* levelManager = nullptr;
  std::string levelManagerPath;
  if (auto components = root.find("components"); components != root.end() && components->is_array()) {
    // Looks at the root's own components and takes the first match; a LevelManager on a child does
    // not count.
    for (size_t i = 0; i < components->size() && !levelManager; ++i) {
      const Json& entry = (*components)[i];
      if (entry.is_object() && entry.value("type", std::string()) == "LevelManager") {
        levelManager = &entry;
        levelManagerPath = "/components/" + std::to_string(i);
      }
    }
  }
  if (!levelManager) {
    errors.push_back({file, "/components", "a level needs a LevelManager on its root object"});
    // The path and tag checks below all read the LevelManager, so they cannot go on without it.
    return;
  }

  engine::spline::BezierSpline::Definition path;
  if (auto authored = levelManager->find("m_path"); authored != levelManager->end()) {
    ContentErrors ignored;  // wrong types were reported by the build
    engine::content::JsonReader::ReadRecord(*authored, file, levelManagerPath + "/m_path", path, ignored);
  }
  // One curve joins two nodes, so a single node gives none. The length test is in the else branch,
  // so a spline is built from at least two nodes.
  if (path.nodes.size() < 2) {
    errors.push_back(
        {file, levelManagerPath + "/m_path",
         "the path has no curves: it needs at least two nodes, it has " + std::to_string(path.nodes.size())});
  } else if (!(engine::spline::BezierSpline(path).Length() > 0.0f)) {
    // The condition asks for not greater than zero, so a length that is not a number is reported
    // here too.
    errors.push_back({file, levelManagerPath + "/m_path", "the path has no length: its nodes all lie on one point"});
  }

  LevelWalker walker(store, level->address);
  // The walk uses the JSON and not the built world, because the messages need positions in the
  // files.
  walker.Walk(root, "", "", true, std::nullopt);
  // The address is checked for tags, not the object's own name; a difference between the two was
  // reported above.
  CheckNameTags(address, postfix, ReadContents(walker.found, *levelManager, levelManagerPath), file, errors);
  CheckFightMinima(walker.found, indexInList, file, errors);
}

// Puts things back as they were when validation is done: the current content store and the layer names.
class ValidationScope {
 public:
  // The initialisers save the old store and layer names before the body replaces the store.
  explicit ValidationScope(ContentStore& store)
      : previousStore_(ContentStore::Current()), previousLayers_(engine::scene::Layers::Names()) {
    ContentStore::SetCurrent(&store);
  }
  // Runs on every way out of ValidateLevels, including its early return.
  ~ValidationScope() {
    ContentStore::SetCurrent(previousStore_);
    engine::scene::Layers::SetNames(previousLayers_);
  }
  // A copy would put the old state back a second time, possibly over something set in between.
  ValidationScope(const ValidationScope&) = delete;
  ValidationScope& operator=(const ValidationScope&) = delete;

 private:
  ContentStore* previousStore_;
  std::vector<std::string> previousLayers_;
};

}  // namespace

// Checks every level named in the order file. The store becomes the current one for the length of
// the call.
void ValidateLevels(ContentStore& store, const std::string& levelsOrderFile, ContentErrors& errors) {
  ValidationScope scope(store);
  // Has to come before the first level is built, or its components would be unknown types.
  RegisterComponentTypes();
  engine::physics::CollisionMatrix layers;
  Json layersJson;
  const std::string layersFile = engine::physics::CollisionMatrix::kDefaultPath;
  // Layer names change just when the file both reads and parses. On failure the errors are
  // recorded and the levels are still checked with the names already in place.
  if (store.ReadJson(layersFile, layersJson, errors) && layers.Parse(layersJson, layersFile, errors)) {
    layers.ApplyLayerNames();
  }

  game::data::LevelsOrderConfig order;
  // A load with errors still goes on if it produced Android funnels, so one bad entry does not
  // hide problems in the levels that were read.
  if (!store.LoadRecord(levelsOrderFile, order, errors) && order.androidLevelFunnels.empty()) return;
  order.Init();
  if (order.LevelFunnels().empty() || order.LevelFunnels().front().datas.empty()) {
    errors.push_back(
        {levelsOrderFile, "/androidLevelFunnels", "the level list has no levels: the game has nothing to load"});
  }
  // Keyed by name and postfix, since the same level under another postfix is expected to have
  // another name. The newline keeps the two parts apart. A repeated pair is checked at the first
  // position it is met, and that index decides its fight rules.
  std::set<std::string> checked;
  auto checkList = [&](const std::vector<game::data::LevelFunnel>& funnels, const std::string& key) {
    for (size_t f = 0; f < funnels.size(); ++f) {
      for (size_t i = 0; i < funnels[f].datas.size(); ++i) {
        const std::string& name = funnels[f].datas[i].Name;
        // An unknown name is reported at each place it is listed, because the set is consulted
        // only for levels that exist.
        if (!store.HasAddress(name)) {
          errors.push_back({levelsOrderFile,
                            "/" + key + "/" + std::to_string(f) + "/datas/" + std::to_string(i) + "/Name",
                            "missing level \"" + name + "\": no content with that address"});
        } else if (checked.insert(name + "\n" + funnels[f].platformPostfix).second) {
          CheckLevel(store, name, funnels[f].platformPostfix, i, errors);
        }
      }
    }
  };
  // Both platform lists are walked, whichever platform the validator runs on.
  checkList(order.androidLevelFunnels, "androidLevelFunnels");
  checkList(order.iosLevelFunnels, "iosLevelFunnels");
}

// The SDK scripts in sdk/, each loaded as --sdk-script loads it; problems name the file as content does.
static void ValidateSdkScripts(const ContentStore& store, ContentErrors& errors) {
  std::filesystem::path folder = store.root() / "sdk";
  // The folder is optional: content without it gives no error.
  if (!std::filesystem::is_directory(folder)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no fixed order, so sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    ContentErrors problems;
    sdk::SdkScript script;
    // The return value is not needed, as problems says what went wrong, and the loaded script is
    // dropped.
    sdk::SdkScript::LoadFile(file.string(), script, problems);
    for (auto& problem : problems) {
      // The loader is given the full path, so the file name is rewritten relative to the content
      // root with forward slashes, as in the other messages.
      problem.file = std::filesystem::path(problem.file).lexically_relative(store.root()).generic_string();
      errors.push_back(std::move(problem));
    }
  }
}

// The chest room deals each chest a distinct coin amount from m_chestRewardCoinValues (one may hold a
// skin instead), so a room with more chests than amounts would leave chests empty.
static void ValidateChestRoom(const ContentStore& store, const game::data::GameConfig& config,
                              const std::string& configFile, ContentErrors& errors) {
  // Goes from the configured address to a file that maps window names to template addresses, then
  // to the room itself. Any step that fails ends the check without a message.
  const std::string file = store.RelativePath(config.UIPrefabsConfig);
  if (file.empty()) return;
  Json names;
  ContentErrors ignored;  // a broken file is reported where the configuration is read
  if (!store.ReadJson(file, names, ignored) || !names.is_object()) return;
  const Json* prefabs = &names;
  auto entry = prefabs->find("ChestRoomWindow");
  if (entry == prefabs->end() || !entry->is_string()) return;
  std::string error;
  TemplatePtr room = store.LoadTemplate(entry->get<std::string>(), error);
  if (!room) return;
  auto components = room->root.find("components");
  if (components == room->root.end() || !components->is_array()) return;
  for (const Json& component : *components) {
    if (component.value("type", "") != "ChestRoomWindow") continue;
    auto chests = component.find("m_chestElements");
    if (chests == component.end() || !chests->is_array()) continue;
    // Equal numbers pass: nine chests need nine amounts, and eight are reported. The error names
    // the configuration file because the list of amounts is kept there.
    if (chests->size() > config.m_chestRewardCoinValues.size()) {
      errors.push_back({configFile, "/m_chestRewardCoinValues",
                        "the chest room " + room->address + " has " + std::to_string(chests->size()) +
                            " chests but only " + std::to_string(config.m_chestRewardCoinValues.size()) +
                            " coin values are configured"});
    }
  }
}

ContentErrors CollectContentProblems(const std::string& dir) {
  ContentStore store(dir);
  // Starts from what the store found while indexing the folder, so those problems lead the report.
  ContentErrors errors = store.indexErrors();
  game::data::GameConfig config;
  // The result is not tested. If loading fails, the checks below run with whatever the config
  // object then holds.
  store.LoadRecord("config/GameConfig.json", config, errors);
  config.Validate("config/GameConfig.json", errors);
  ValidateChestRoom(store, config, "config/GameConfig.json", errors);
  game::flow::SlowMotionConfig slowMotion;
  game::flow::SlowMotionConfig::Load(store, config.SlowMotionConfig, slowMotion, errors);
  game::data::CommonLevelConfig common;
  store.LoadRecord("config/" + config.CommonLevelConfig + ".json", common, errors);
  // These objects are loaded for the errors alone and are dropped when the function returns.
  game::combat::SwordConfig sword;
  game::combat::SwordConfig::Load(store, config.PlayerSwordConfig, sword, errors);
  // The player's configurations and every camera, path and vignette file they name.
  game::data::PlayerToLevelsConfig playerToLevels;
  game::data::PlayerToLevelsConfig::Load(store, config.PlayerToLevelsConfig, playerToLevels, errors);
  engine::audio::SoundBank sounds;
  sounds.Load(store.root(), engine::audio::SoundBank::kDefaultFile, errors);
  ValidateLevels(store, "config/" + config.LevelsOrderConfig + ".json", errors);
  sdk::SdkSettings sdkSettings;
  store.LoadRecord(sdk::SdkSettings::kFile, sdkSettings, errors);
  ValidateSdkScripts(store, errors);

  // A template placed many times reports its problems once.
  ContentErrors unique;
  // File, path and message together make a problem the same. The first occurrence is kept, so the
  // order of discovery survives.
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  for (auto& e : errors) {
    // The set gets its own copies of the strings, so moving the error afterwards leaves the keys
    // intact.
    if (seen.emplace(e.file, e.path, e.message).second) unique.push_back(std::move(e));
  }
  return unique;
}

int ValidateContent(const RunOptions& options) {
  std::string dir = options.contentDir.empty() ? HEWN_DEFAULT_CONTENT_DIR : options.contentDir;
  ContentErrors errors = CollectContentProblems(dir);
  // A second store is opened just to count addresses, since the one used for checking is gone by
  // now.
  size_t files = ContentStore(dir).Addresses().size();
  // Problems go to stderr and the summary to stdout, so a script can separate them.
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  std::printf("hewn validate: %zu content files, %zu problems\n", files, errors.size());
  // Any problem at all gives 1; there are no warnings that let the run pass.
  return errors.empty() ? 0 : 1;
}

}  // namespace app
