// Reading SDK scripts: what a file sets, the problems it reports with file and JSON path, the shipped
// named scripts, and the --sdk-script flag.
#include "sdk/SdkScript.h"

#include <fstream>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "game/data/SaveTestSupport.h"

namespace {

using engine::content::ContentErrors;

// A script file in a temporary folder.
class ScriptFiles : public ::testing::Test {
 protected:
  // The stream is a temporary, so the file is closed with its text written before a test loads it.
  // Parent folders are not created here: a name such as content/sdk/SdkFine.json needs them made
  // first. The returned path is the one the tests expect to find again in error reports.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::path file = folder.path() / name;
    std::ofstream(file) << text;
    return file.string();
  }
  save_test::TempDataFolder folder;
};

TEST_F(ScriptFiles, AFileSetsWhatItNamesAndKeepsTheRestPrompt) {
  std::string file = Write("script.json", R"({
    "ads": {"units": {"inter-1": {"failFirstLoads": 2, "revenue": -0.5}}, "acceptUnknownUnits": false,
            "strayCallbacks": [{"seconds": 2, "format": "BANNER", "callback": "clicked", "unit": "x"}]},
    "consent": {"statusAfterRequest": "Required", "formError": {"code": 4, "message": "gone"}},
    "network": {"reachability": "ReachableViaCarrierDataNetwork", "headSeconds": 9},
    "remoteConfig": {"values": {"a": "1", "b": {"x": [1, 2]}}, "valuesFile": "values.json"},
    "firebase": {"dependencyStatus": "UnavailableMissing"}
  })");
  // The script names this file without a folder, so it is written beside the script, and it has to
  // exist before LoadFile runs. Key a is in both places and c only here, which lets the checks
  // below tell the two sources apart.
  Write("values.json", R"({"a": "from the file", "c": 3})");
  sdk::SdkScript script;
  ContentErrors errors;
  ASSERT_TRUE(sdk::SdkScript::LoadFile(file, script, errors)) << engine::content::JoinErrors(errors);
  // Checked with count first, because operator[] on a missing key would add a default unit and the
  // lines below would then compare defaults.
  ASSERT_EQ(script.ads.units.count("inter-1"), 1u);
  EXPECT_EQ(script.ads.units["inter-1"].failFirstLoads, 2);
  EXPECT_EQ(script.ads.units["inter-1"].revenue, -0.5);
  EXPECT_EQ(script.ads.units["inter-1"].loadFailureCode, 204) << "unnamed fields keep their defaults";
  EXPECT_FALSE(script.ads.acceptUnknownUnits);
  ASSERT_EQ(script.ads.strayCallbacks.size(), 1u);
  EXPECT_EQ(script.consent.statusAfterRequest, sdk::consent::ConsentStatus::Required);
  // The JSON has no happens field; writing the formError object is what turns the error on.
  EXPECT_TRUE(script.consent.formError.happens);
  EXPECT_EQ(script.consent.formError.code, 4);
  EXPECT_FALSE(script.consent.requestError.happens) << "an error not written does not happen";
  EXPECT_EQ(script.network.reachability, sdk::network::Reachability::ReachableViaCarrierDataNetwork);
  // The network section is present but leaves this field out, so defaults hold field by field and
  // not just for absent sections.
  EXPECT_TRUE(script.network.headSucceeds);
  EXPECT_EQ(script.remoteConfig.values["a"], "1") << "the script's own values win";
  EXPECT_EQ(script.remoteConfig.values["c"], 3);
  EXPECT_EQ(script.firebase.dependencyStatus, sdk::firebase::DependencyStatus::UnavailableMissing);
}

TEST_F(ScriptFiles, ProblemsNameTheFileAndThePath) {
  struct Case {
    const char* text;
    const char* path;
    const char* message;
  };
  // Each row holds one mistake, since the loop demands exactly one error. The path lists the keys
  // from the root, with array items by index (strayCallbacks/0), and is empty when the problem
  // concerns the whole document or the separate values file.
  const Case cases[] = {
      {R"({"ads": {"initializeSeconds": "soon"}})", "/ads/initializeSeconds", "expected a number, got a string"},
      {R"({"ads": {"units": {"u": {"fillRate": 1}}}})", "/ads/units/u/fillRate", "unknown field"},
      {R"({"consnet": {}})", "/consnet", "unknown field"},
      {R"({"consent": {"statusAfterForm": "Maybe"}})", "/consent/statusAfterForm", "unknown value \"Maybe\""},
      {R"({"consent": {"requestError": 2}})", "/consent/requestError", "expected an object"},
      {R"({"network": {"headSeconds": -1}})", "/network/headSeconds", "negative"},
      {R"({"ads": {"otherUnits": {"failFirstLoads": -2}}})", "/ads/otherUnits/failFirstLoads", "negative"},
      {R"({"ads": {"strayCallbacks": [{"callback": "exploded"}]}})", "/ads/strayCallbacks/0/callback", "unknown callback"},
      {R"({"remoteConfig": {"valuesFile": "nowhere.json"}})", "", "cannot open the remote values file"},
      {R"([1, 2])", "", "expected an object"},
      {R"({"ads": )", "", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Opening the stream truncates, so each row replaces the text of the row before.
    std::string file = Write("bad.json", c.text);
    sdk::SdkScript script;
    script.description = "untouched";
    ContentErrors errors;
    EXPECT_FALSE(sdk::SdkScript::LoadFile(file, script, errors)) << c.text;
    // Fatal, because errors[0] is read next; a row that fails here also ends the test before the
    // later rows run.
    ASSERT_EQ(errors.size(), 1u) << c.text << "\n" << engine::content::JoinErrors(errors);
    EXPECT_EQ(errors[0].path, c.path) << c.text;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.text << ": " << errors[0].message;
    if (std::string(c.path).empty()) continue;
    EXPECT_EQ(errors[0].file, file) << c.text;
    EXPECT_EQ(script.description, "untouched") << "a bad script changes nothing";
  }
}

TEST_F(ScriptFiles, AMissingFileSaysSo) {
  sdk::SdkScript script;
  ContentErrors errors;
  EXPECT_FALSE(sdk::SdkScript::LoadFile((folder.path() / "absent.json").string(), script, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("cannot open the SDK script"), std::string::npos);
}

TEST(SdkNamedScripts, EveryShippedScriptLoads) {
  std::filesystem::path folder = std::filesystem::path(HEWN_SOURCE_DIR) / "content" / "sdk";
  int found = 0;
  // Each entry of the folder is loaded as a script, whatever its name, so a file added there must
  // parse and carry a description. The EXPECTs let the loop go on and list every broken one in a
  // single run.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    sdk::SdkScript script;
    ContentErrors errors;
    EXPECT_TRUE(sdk::SdkScript::LoadFile(entry.path().string(), script, errors)) << engine::content::JoinErrors(errors);
    EXPECT_FALSE(script.description.empty()) << entry.path();
    ++found;
  }
  // Keeps the loop from passing on an almost empty folder; adding scripts does not break it.
  EXPECT_GE(found, 7);
  sdk::SdkScript offline;
  ContentErrors errors;
  ASSERT_TRUE(sdk::SdkScript::LoadFile((folder / "SdkOfflineFirstRun.json").string(), offline, errors));
  EXPECT_EQ(offline.network.reachability, sdk::network::Reachability::NotReachable);
  EXPECT_FALSE(offline.network.headSucceeds);
}

TEST_F(ScriptFiles, ValidationReportsABrokenScriptByItsContentPath) {
  std::filesystem::create_directories(folder.path() / "content" / "sdk");
  Write("content/sdk/SdkBroken.json", R"({"network": {"reachability": "Sometimes"}})");
  Write("content/sdk/SdkFine.json", R"({"description": "fine"})");
  engine::content::ContentErrors problems = app::CollectContentProblems((folder.path() / "content").string());
  std::vector<std::string> scriptProblems;
  // The temporary content folder holds nothing but two scripts, so any complaints about other
  // content are dropped by keeping only files whose name starts with sdk/ (rfind at position 0 is
  // a prefix test).
  for (const auto& p : problems) {
    if (p.file.rfind("sdk/", 0) == 0) scriptProblems.push_back(p.ToString());
  }
  ASSERT_EQ(scriptProblems.size(), 1u) << engine::content::JoinErrors(problems);
  // The file is given relative to the content folder here, while LoadFile reports the path it was
  // handed.
  EXPECT_NE(scriptProblems[0].find("sdk/SdkBroken.json: /network/reachability: unknown value \"Sometimes\""),
            std::string::npos)
      << scriptProblems[0];
}

TEST_F(ScriptFiles, TheFlagReadsTheScriptOrExitsWithTheProblem) {
  std::string good = Write("good.json", R"({"remoteConfig": {"neverReady": true}})");
  app::ParseResult parsed = app::ParseCommandLine({"--headless", "--sdk-script", good});
  ASSERT_TRUE(parsed.run) << parsed.output;
  EXPECT_TRUE(parsed.options.sdkScript.remoteConfig.neverReady);
  EXPECT_EQ(parsed.options.sdkScriptFile, good);

  std::string bad = Write("bad.json", R"({"remoteConfig": {"neverReady": "yes"}})");
  app::ParseResult refused = app::ParseCommandLine({"--headless", "--sdk-script", bad});
  EXPECT_FALSE(refused.run);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("--sdk-script"), std::string::npos) << refused.output;
  // The refusal carries the script's own problem as file, JSON path and message, with the file
  // written as it was passed to the flag.
  EXPECT_NE(refused.output.find(bad + ": /remoteConfig/neverReady: expected a boolean"), std::string::npos)
      << refused.output;

  app::ParseResult missing = app::ParseCommandLine({"--sdk-script", (folder.path() / "none.json").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("cannot open the SDK script"), std::string::npos) << missing.output;
}

}  // namespace
