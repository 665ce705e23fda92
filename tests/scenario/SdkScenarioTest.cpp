// The real program with each named SDK script of content/sdk: the run goes on whatever the outside
// services answer, the run summary says what they showed, and the ads follow the pacing rules.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "HewnProcess.h"

namespace {

using scenario::ReadJson;
using scenario::RunHewn;
using scenario::TempFolder;

// A bot's run of `levels` levels under `script` (a named script, possibly changed by the test).
nlohmann::json RunWithScript(const TempFolder& folder, const nlohmann::json& script, int levels) {
  const std::string scriptFile = folder.file("script.json");
  scenario::WriteJson(scriptFile, script);
  const int frameCap = levels * 90 * 60;
  auto run = RunHewn({"--headless", "--autoplay", "--levels", std::to_string(levels), "--seed", "1", "--frames",
                      std::to_string(frameCap), "--data-dir", folder.file("data"), "--summary", folder.file("s.json"),
                      "--log-level", "warning", "--sdk-script", scriptFile});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = ReadJson(folder.file("s.json"));
  EXPECT_TRUE(summary.is_object()) << run.output;
  if (summary.is_object()) {
    EXPECT_EQ(summary["levels"].size(), static_cast<size_t>(levels)) << summary["levels"].dump();
  }
  return summary;
}

nlohmann::json NamedScript(const std::string& name) {
  return ReadJson(std::string(HEWN_CONTENT_DIR) + "/sdk/" + name + ".json");
}

double StageAt(const nlohmann::json& summary, const std::string& stage) {
  for (const auto& entry : summary["stages"]) {
    if (entry["name"] == stage) return entry["atSeconds"].get<double>();
  }
  ADD_FAILURE() << "no stage " << stage << " in " << summary["stages"].dump();
  return 1e30;
}

// Events by name in one of the stand-ins' JSON-lines files.
std::map<std::string, int> EventCounts(const TempFolder& folder, const std::string& file) {
  std::map<std::string, int> counts;
  std::ifstream in(folder.file("data/" + file));
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    if (entry.is_object() && entry.contains("event")) ++counts[entry["event"].get<std::string>()];
  }
  return counts;
}

// Eight levels on the default script: an interstitial at a level's start only once three levels are
// completed and fifteen seconds after the last one closed; no ad and no banner before consent is
// settled; every level's start and finish in the analytics file.
TEST(SdkScenario, InterstitialsComeOnlyWhereThePacingAllows) {
  TempFolder folder;
  nlohmann::json summary = RunWithScript(folder, NamedScript("SdkDefault"), 8);
  ASSERT_TRUE(summary.is_object());
  const nlohmann::json& sdk = summary["sdk"];
  const double consentAt = StageAt(summary, "ConsentSettled");
  ASSERT_TRUE(sdk["bannerShown"].get<bool>());
  EXPECT_GE(sdk["bannerShownAtSeconds"].get<double>(), consentAt);

  const nlohmann::json& ads = sdk["adsShown"];
  ASSERT_GE(ads.size(), 2u) << "eight levels leave room for several";
  double lastClosed = -1.0;
  for (const auto& ad : ads) {
    EXPECT_EQ(ad["format"], "INTER") << ad.dump();
    EXPECT_EQ(ad["placement"], "inter_level_start") << ad.dump();
    EXPECT_EQ(ad["result"], "watched") << ad.dump();
    const double shownAt = ad["shownAtSeconds"].get<double>();
    EXPECT_GE(shownAt, consentAt);
    int completedBefore = 0;
    for (const auto& level : summary["levels"]) completedBefore += level["endedAtSeconds"].get<double>() < shownAt;
    EXPECT_GE(completedBefore, 3) << "an interstitial after " << completedBefore << " levels: " << ad.dump();
    if (lastClosed >= 0.0) {
      EXPECT_GE(shownAt - lastClosed, 15.0) << ad.dump();
    }
    ASSERT_TRUE(ad["closedAtSeconds"].is_number()) << ad.dump();
    lastClosed = ad["closedAtSeconds"].get<double>();
  }

  std::map<std::string, int> events = EventCounts(folder, "sdk_game_analytics.jsonl");
  EXPECT_EQ(events["level_start"], 8);
  EXPECT_EQ(events["level_finish"], 8);
  EXPECT_EQ(events["video_ads_started"], static_cast<int>(ads.size()));
  EXPECT_EQ(events["video_ads_watch"], static_cast<int>(ads.size()));
  EXPECT_GE(EventCounts(folder, "sdk_firebase_analytics.jsonl")["purchase"], static_cast<int>(ads.size()))
      << "each impression's revenue reaches Firebase";
}

// The other named scripts, each run with the interstitial allowed after the first level so that two
// levels are enough to meet an ad.
struct ScriptCase {
  const char* script;
  std::function<void(const nlohmann::json& summary)> check;
  // The errors the run logs, in order (each as a part of its line): what the script's failures say.
  std::vector<std::string> errors = {};
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.script; }

class SdkScriptScenario : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(SdkScriptScenario, TheRunGoesOnAndTheSummarySaysWhatTheServicesDid) {
  TempFolder folder;
  nlohmann::json script = NamedScript(GetParam().script);
  ASSERT_TRUE(script.is_object());
  script["remoteConfig"]["values"]["minlvlinter"] = "1";
  script["remoteConfig"]["values"]["intertimer"] = "0";
  nlohmann::json summary = RunWithScript(folder, script, 2);
  ASSERT_TRUE(summary.is_object());
  const nlohmann::json& errors = summary["errors"];
  ASSERT_EQ(errors.size(), GetParam().errors.size()) << errors.dump();
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_NE(errors[i].get<std::string>().find(GetParam().errors[i]), std::string::npos) << errors.dump();
  }
  StageAt(summary, "ConsentSettled");
  GetParam().check(summary);
}

std::vector<std::string> Results(const nlohmann::json& summary) {
  std::vector<std::string> results;
  for (const auto& ad : summary["sdk"]["adsShown"]) results.push_back(ad["result"]);
  return results;
}

const ScriptCase kScriptCases[] = {
    {"SdkDefault",
     [](const nlohmann::json& s) {
       EXPECT_EQ(Results(s), std::vector<std::string>{"watched"});
       EXPECT_EQ(s["sdk"]["remoteConfigReadyAt"], 0.0);
       EXPECT_EQ(s["sdk"]["activation"], "activated");
     }},
    {"SdkRemoteConfigNeverReady",
     [](const nlohmann::json& s) {
       // The values never come, so the test's pacing values do not either: the built-in three levels
       // hold, and two levels see no ad. The start-up waits out the ten seconds, then goes on.
       EXPECT_TRUE(s["sdk"]["remoteConfigReadyAt"].is_null());
       EXPECT_TRUE(s["sdk"]["adsShown"].empty()) << s["sdk"].dump();
       EXPECT_GE(StageAt(s, "RemoteVariablesReceived"), 10.0);
     }},
    {"SdkAdLoadsFail",
     [](const nlohmann::json& s) {
       // Five failed loads at a tenth of a second apart, then a fill: the ad is still shown.
       EXPECT_EQ(Results(s), std::vector<std::string>{"watched"});
     }},
    {"SdkDisplayFailure",
     [](const nlohmann::json& s) {
       // The first show fails to display; the ad is loaded again and shown under the same placement.
       ASSERT_EQ(Results(s), (std::vector<std::string>{"display failed", "watched"}));
       EXPECT_EQ(s["sdk"]["adsShown"][0]["placement"], s["sdk"]["adsShown"][1]["placement"]);
     }},
    {"SdkAdExpires",
     [](const nlohmann::json& s) {
       // Loaded at the start, expired long before the first level ends; reloaded, then shown.
       EXPECT_EQ(Results(s), std::vector<std::string>{"watched"});
     }},
    {"SdkOfflineFirstRun",
     [](const nlohmann::json& s) {
       // Offline: the consent platform is never asked, the ads never initialise, the game is played.
       EXPECT_TRUE(s["sdk"]["consentCalls"].empty()) << s["sdk"].dump();
       EXPECT_TRUE(s["sdk"]["adsShown"].empty()) << s["sdk"].dump();
       EXPECT_FALSE(s["sdk"]["bannerShown"].get<bool>());
       for (const auto& level : s["levels"]) EXPECT_TRUE(level["startSeconds"].is_number()) << level.dump();
     },
     {"InitializeCloudServices: Initialize: No internet connection"}},
    {"SdkConsentFormFails",
     [](const nlohmann::json& s) {
       // The platform says consent is required and its form fails: the gate still opens.
       const auto& calls = s["sdk"]["consentCalls"];
       ASSERT_EQ(calls.size(), 2u) << calls.dump();
       EXPECT_EQ(calls[0].get<std::string>().rfind("RequestConsentInfoUpdate", 0), 0u) << calls.dump();
       EXPECT_EQ(calls[1].get<std::string>().rfind("LoadAndShowConsentFormIfRequired", 0), 0u) << calls.dump();
       EXPECT_EQ(Results(s), std::vector<std::string>{"watched"});
     },
     {"CMP flow error! Code 1. Message: Consent form could not be shown"}},
};

INSTANTIATE_TEST_SUITE_P(Named, SdkScriptScenario, ::testing::ValuesIn(kScriptCases),
                         [](const auto& info) { return std::string(info.param.script); });

}  // namespace
