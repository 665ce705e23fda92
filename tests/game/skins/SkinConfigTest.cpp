// The authored skin records: the catalogue and the try-skin list as files, their checks with file and
// JSON path, flags read by name, and lookups by name.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ContentStore.h"
#include "game/skins/SkinsDataConfig.h"
#include "game/skins/TrySkinsConfig.h"
#include "tests/game/skins/SkinTestSupport.h"

namespace {

using engine::content::ContentErrors;
using game::skins::SkinData;
using game::skins::SkinFlags;
using game::skins::SkinsDataConfig;
using game::skins::TrySkinsConfig;
using skin_test::Skin;

// Init has to run once the list is filled, since it is what makes the Android list the active one
// that SkinsData returns. Validate is not called here, so a test can build a catalogue with
// duplicates or other slips on purpose.
SkinsDataConfig Catalogue(std::vector<SkinData> skins) {
  SkinsDataConfig config;
  config.androidSkinsData = std::move(skins);
  config.Init();
  return config;
}

// Puts each error on its own line, for the message of a failing assertion.
std::string Joined(const ContentErrors& errors) {
  std::string text;
  for (const auto& e : errors) text += e.ToString() + "\n";
  return text;
}

TEST(SkinsDataConfig, FileIsReadWithFlagsByNameAndTheAndroidListBecomesActive) {
  skin_test::TempContent content;
  // The two lists differ in length so that the count shows which one is active. The first record
  // leaves out the flags, price and counts, which shows that these fields are optional.
  content.WriteText("config/Skins.json", R"({
    "androidSkinsData": [
      { "m_category": 0, "m_object": "Trail_A", "m_name": "A" },
      { "m_category": 1, "m_flags": ["BuyWithCoins", "WatchRV"], "m_object": "Sword_B", "m_name": "B",
        "m_costCoins": 5000000000, "m_requiredCompletedLevelCount": 3, "m_rvWatchCount": 4, "m_icon": "b" }
    ],
    "iosSkinsData": [ { "m_category": 0, "m_object": "Trail_I", "m_name": "I" } ]
  })");
  engine::content::ContentStore store(content.path());
  SkinsDataConfig config;
  ContentErrors errors;
  ASSERT_TRUE(SkinsDataConfig::Load(store, "Skins", config, errors)) << Joined(errors);
  // Two is the Android list alone; the iOS list would give 1 and both together 3.
  ASSERT_EQ(config.SkinsCount(), 2);
  const SkinData& b = config.SkinsData()[1];
  EXPECT_TRUE(b.HasFlag(SkinFlags::BuyWithCoins));
  EXPECT_TRUE(b.HasFlag(SkinFlags::WatchRV));
  // Five thousand million doesn't fit in 32 bits, so this fails if the price is narrowed anywhere
  // between the file and the record.
  EXPECT_EQ(b.m_costCoins, 5000000000LL);
  EXPECT_EQ(b.m_requiredCompletedLevelCount, 3);
  EXPECT_EQ(b.GetRVWatchCount(), 4);
  EXPECT_EQ(b.m_icon, "b");
  EXPECT_FALSE(config.SkinsData()[0].HasFlag(SkinFlags::BuyWithCoins));
}

// One faulty file text and the JSON path at which loading should report it.
struct FileSlip {
  const char* name;
  std::string text;
  std::string path;  // where the error points
};

class SkinsDataConfigFileSlip : public ::testing::TestWithParam<FileSlip> {};

TEST_P(SkinsDataConfigFileSlip, IsReportedWithFileAndPath) {
  skin_test::TempContent content;
  content.WriteText("config/SkinsDataConfig.json", GetParam().text);
  engine::content::ContentStore store(content.path());
  SkinsDataConfig config;
  ContentErrors errors;
  EXPECT_FALSE(SkinsDataConfig::Load(store, "SkinsDataConfig", config, errors));
  bool found = false;
  // One error with the right file and path is enough; further errors from the same file are
  // allowed here, unlike in the catalogue checks below, which expect exactly one.
  for (const auto& e : errors) found = found || (e.file == "config/SkinsDataConfig.json" && e.path == GetParam().path);
  EXPECT_TRUE(found) << Joined(errors);
}

// Apart from the slip, each record has its category, object and name, so the path can be tied to
// that slip. The path goes down to the array element: the first unknown flag of the first skin is
// /androidSkinsData/0/m_flags/0. Text that can't be parsed has no place inside a document, so its
// path is empty.
INSTANTIATE_TEST_SUITE_P(
    Slips, SkinsDataConfigFileSlip,
    ::testing::Values(
        FileSlip{"PriceOfTheWrongType",
                 R"({"androidSkinsData": [{"m_category": 0, "m_object": "T", "m_name": "T", "m_costCoins": "cheap"}]})",
                 "/androidSkinsData/0/m_costCoins"},
        FileSlip{"UnknownFlag",
                 R"({"androidSkinsData": [{"m_category": 0, "m_object": "T", "m_name": "T", "m_flags": ["Free"]}]})",
                 "/androidSkinsData/0/m_flags/0"},
        FileSlip{"UnknownField",
                 R"({"androidSkinsData": [{"m_category": 0, "m_object": "T", "m_name": "T", "m_price": 3}]})",
                 "/androidSkinsData/0/m_price"},
        FileSlip{"NotJson", "{ \"androidSkinsData\": [", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// slip spoils a copy of a valid list in one place, and path is where Validate must then point.
struct CatalogueSlip {
  const char* name;
  std::function<void(std::vector<SkinData>&)> slip;
  const char* path;
};

class SkinsDataConfigSlip : public ::testing::TestWithParam<CatalogueSlip> {};

TEST_P(SkinsDataConfigSlip, IsReportedAtItsPath) {
  // A valid starting list: a trail first, then a sword for 10 coins, then a sword without flags.
  // It must stay free of errors itself, or each case would count more than one.
  std::vector<SkinData> skins{Skin(0, "Trail"), Skin(1, "Sword", SkinFlags::BuyWithCoins, 10), Skin(1, "Other")};
  GetParam().slip(skins);
  SkinsDataConfig config = Catalogue(skins);
  ContentErrors errors;
  config.Validate("SkinsDataConfig.json", errors);
  // Exactly one error also means that a slip sets off no follow-up errors elsewhere. It has to
  // hold before errors[0] is read.
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_EQ(errors[0].path, GetParam().path);
}

// A duplicate is reported at the later record: when skin 2 takes the name of skin 1, the path
// holds 2. SwordFirst swaps two records that are each valid, so what it breaks is the rule that
// the list begins with a trail. Categories 0 and 1 are known, which makes 2 the first unknown one.
INSTANTIATE_TEST_SUITE_P(
    Slips, SkinsDataConfigSlip,
    ::testing::Values(
        CatalogueSlip{"DuplicateName", [](auto& s) { s[2].m_name = "Sword"; }, "/androidSkinsData/2/m_name"},
        CatalogueSlip{"EmptyName", [](auto& s) { s[1].m_name.clear(); }, "/androidSkinsData/1/m_name"},
        CatalogueSlip{"UnknownCategory", [](auto& s) { s[2].m_category = 2; }, "/androidSkinsData/2/m_category"},
        CatalogueSlip{"NoObject", [](auto& s) { s[1].m_object.clear(); }, "/androidSkinsData/1/m_object"},
        CatalogueSlip{"NegativePrice", [](auto& s) { s[1].m_costCoins = -1; }, "/androidSkinsData/1/m_costCoins"},
        CatalogueSlip{"NegativeLevels", [](auto& s) { s[2].m_requiredCompletedLevelCount = -2; },
                      "/androidSkinsData/2/m_requiredCompletedLevelCount"},
        CatalogueSlip{"NegativeWatchCount", [](auto& s) { s[2].SetRVWatchCount(-1); },
                      "/androidSkinsData/2/m_rvWatchCount"},
        CatalogueSlip{"SwordFirst", [](auto& s) { std::swap(s[0], s[1]); }, "/androidSkinsData/0/m_category"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkinsDataConfig, NameLookupIsExactAndTakesTheFirstMatch) {
  // Katana stands at 1 and 2, and the lookup must give 1. Case and trailing spaces count, and a
  // name that isn't found gives -1, so callers must test the result before using it as an index.
  SkinsDataConfig config = Catalogue({Skin(0, "Ember"), Skin(1, "Katana"), Skin(1, "Katana")});
  EXPECT_EQ(config.GetSkinIndexByName("Katana"), 1);
  EXPECT_EQ(config.GetSkinIndexByName("katana"), -1);
  EXPECT_EQ(config.GetSkinIndexByName("Katana "), -1);
  EXPECT_EQ(config.GetSkinIndexByName(""), -1);
  EXPECT_EQ(config.GetSkinIndexByName("Nope"), -1);
}

// authored is the count in the record, needed is what GetRVWatchCount makes of it: at least 1 with
// the WatchRV flag, and 0 without it whatever was authored.
struct WatchCountCase {
  const char* name;
  SkinFlags flags;
  int authored;
  int needed;
};

class SkinWatchCount : public ::testing::TestWithParam<WatchCountCase> {};

TEST_P(SkinWatchCount, IsAtLeastOneForWatchSkinsAndZeroOtherwise) {
  SkinData skin = Skin(1, "S", GetParam().flags, 0, 0, GetParam().authored);
  EXPECT_EQ(skin.GetRVWatchCount(), GetParam().needed);
}

// WatchZero shows the lower limit, 0 becoming 1, and CoinsOnly shows an authored 5 being ignored.
// The combined case checks that a second flag doesn't hide WatchRV.
INSTANTIATE_TEST_SUITE_P(Cases, SkinWatchCount,
                         ::testing::Values(WatchCountCase{"Watch3", SkinFlags::WatchRV, 3, 3},
                                           WatchCountCase{"WatchZero", SkinFlags::WatchRV, 0, 1},
                                           WatchCountCase{"WatchAndCoins", SkinFlags::WatchRV | SkinFlags::BuyWithCoins,
                                                          2, 2},
                                           WatchCountCase{"CoinsOnly", SkinFlags::BuyWithCoins, 5, 0},
                                           WatchCountCase{"NoFlags", SkinFlags::None, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrySkinsConfig, EntriesMustNameSwordSkinsOfTheCatalogue) {
  SkinsDataConfig catalogue = Catalogue({Skin(0, "Ember"), Skin(1, "Katana"), Skin(1, "Golden")});
  TrySkinsConfig tries;
  // Katana and Golden are good entries placed between bad ones: Ember is a trail, Missing isn't in
  // the catalogue and the last name is empty. The expected paths 1, 3 and 4 show that checking
  // goes on after the first error and keeps the positions of the file.
  tries.data = {{"Katana"}, {"Ember"}, {"Golden"}, {"Missing"}, {""}};
  ContentErrors errors;
  tries.Validate("TrySkinsConfig.json", catalogue, errors);
  std::vector<std::string> paths;
  for (const auto& e : errors) paths.push_back(e.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/data/1/SkinName", "/data/3/SkinName", "/data/4/SkinName"}));
  // Validate reports but removes nothing, so positions in the list, which the save data refers to,
  // stay the same.
  EXPECT_EQ(tries.SkinNames(), (std::vector<std::string>{"Katana", "Ember", "Golden", "Missing", ""}));
}

TEST(TrySkinsConfig, FileIsReadAndCheckedAgainstTheCatalogue) {
  skin_test::TempContent content;
  content.WriteText("config/Tries.json", R"({"data": [{"SkinName": "Katana"}, {"SkinName": "Nope"}]})");
  engine::content::ContentStore store(content.path());
  SkinsDataConfig catalogue = Catalogue({Skin(0, "Ember"), Skin(1, "Katana")});
  TrySkinsConfig tries;
  ContentErrors errors;
  // Load returns false for the unknown name but still fills tries with both entries, as the last
  // check shows. The name "Tries" stands for config/Tries.json, which is also how the error names
  // the file.
  EXPECT_FALSE(TrySkinsConfig::Load(store, "Tries", catalogue, tries, errors));
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_EQ(errors[0].file, "config/Tries.json");
  EXPECT_EQ(errors[0].path, "/data/1/SkinName");
  EXPECT_EQ(tries.SkinNames(), (std::vector<std::string>{"Katana", "Nope"}));
}

}  // namespace
