// The consent platform, network, remote configuration, app activation and cloud stand-ins driven by
// their scripts, and the JSON lines the analytics, revenue, attribution and activation stand-ins write.
#include <fstream>

#include "sdk/Services.h"
#include "sdk/activation/ScriptedAppActivation.h"
#include "sdk/analytics/RecordingGameAnalytics.h"
#include "sdk/attribution/RecordingAttribution.h"
#include "sdk/cloud/ScriptedCloudServices.h"
#include "sdk/consent/ScriptedConsentPlatform.h"
#include "sdk/firebase/RecordingFirebaseAnalytics.h"
#include "sdk/network/ScriptedNetwork.h"
#include "sdk/remoteconfig/ScriptedRemoteConfig.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using sdk::consent::ConsentStatus;
using sdk::consent::FormError;
using Answer = std::optional<std::optional<FormError>>;  // outer: answered at all

class ScriptedServices : public sdk_test::SdkFrames {};

TEST_F(ScriptedServices, ConsentFollowsItsScript) {
  struct Case {
    const char* name;
    sdk::ConsentScript script;
    // Empty means the request is answered without an error, not that it goes unanswered.
    std::optional<int> requestErrorCode;
    ConsentStatus afterRequest;
    std::optional<int> formErrorCode;
    ConsentStatus afterForm;
    int formsShown;
  };
  // The default script: consent is already obtained after the request, so no form is needed.
  sdk::ConsentScript obtained;
  sdk::ConsentScript required;
  required.statusAfterRequest = ConsentStatus::Required;
  // The failing scripts are copies of `required` with one setting changed, so a change to
  // `required` reaches all of them.
  sdk::ConsentScript requestFails = required;
  requestFails.requestError = {true, 2, "offline"};
  sdk::ConsentScript formFails = required;
  formFails.formError = {true, 1, "cannot show"};
  sdk::ConsentScript formDoesNotShow = required;
  formDoesNotShow.formShows = false;
  sdk::ConsentScript declined = required;
  declined.statusAfterForm = ConsentStatus::Required;
  const Case cases[] = {
      {"obtained", obtained, {}, ConsentStatus::Obtained, {}, ConsentStatus::Obtained, 0},
      {"required, then answered", required, {}, ConsentStatus::Required, {}, ConsentStatus::Obtained, 1},
      {"request fails", requestFails, 2, ConsentStatus::Unknown, {}, ConsentStatus::Unknown, 0},
      {"form fails to show", formFails, {}, ConsentStatus::Required, 1, ConsentStatus::Required, 0},
      {"form does not show", formDoesNotShow, {}, ConsentStatus::Required, {}, ConsentStatus::Required, 0},
      {"declined", declined, {}, ConsentStatus::Required, {}, ConsentStatus::Required, 1},
  };
  for (const Case& c : cases) {
    // A new platform for each case, so the status starts as Unknown and no forms have been
    // counted.
    sdk::consent::ScriptedConsentPlatform consent(c.script);
    Answer request, form;
    // Assigning `e` fills the outer optional even when `e` itself is empty. That is how an answer
    // without an error differs from no answer yet.
    consent.RequestConsentInfoUpdate({}, [&](const std::optional<FormError>& e) { request = e; });
    EXPECT_FALSE(request) << c.name << ": never inside the call";
    EXPECT_EQ(consent.status(), ConsentStatus::Unknown) << c.name;
    Frames(1);
    ASSERT_TRUE(request) << c.name;
    EXPECT_EQ(request->has_value(), c.requestErrorCode.has_value()) << c.name;
    // Keeps a failed check above from turning into a read of an empty error.
    if (c.requestErrorCode && request->has_value()) {
      EXPECT_EQ((*request)->errorCode, *c.requestErrorCode) << c.name;
    }
    EXPECT_EQ(consent.status(), c.afterRequest) << c.name;
    // Called in every case, also after a failed request or when consent is already there; it must
    // answer each time, with or without a form.
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>& e) { form = e; });
    Frames(1);
    ASSERT_TRUE(form) << c.name;
    EXPECT_EQ(form->has_value(), c.formErrorCode.has_value()) << c.name;
    // Only an answered form may change the status. A form that fails or does not show leaves it at
    // Required with no form counted, while a declined one also ends at Required but counts as
    // shown.
    EXPECT_EQ(consent.status(), c.afterForm) << c.name;
    EXPECT_EQ(consent.formsShown(), c.formsShown) << c.name;
  }
}

TEST_F(ScriptedServices, ConsentAnswersAtTheirScriptedTimesAndLogsTheCallsInOrder) {
  sdk::ConsentScript script;
  script.requestSeconds = 1.0;
  script.statusAfterRequest = ConsentStatus::Required;
  script.formSeconds = 2.0;
  script.privacyOptionsError = {true, 3, "no options"};
  sdk::consent::ScriptedConsentPlatform consent(script);
  Answer request, form, options;
  consent.RequestConsentInfoUpdate({true}, [&](const std::optional<FormError>& e) { request = e; });
  RunFor(0.95);
  EXPECT_FALSE(request);
  RunFor(0.1);
  EXPECT_TRUE(request);
  consent.LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>& e) { form = e; });
  // The 2 s of the form count from its own call, not from the request: still open at 1.9 s,
  // answered by 2.1 s.
  RunFor(1.9);
  EXPECT_FALSE(form);
  EXPECT_EQ(consent.status(), ConsentStatus::Required) << "the form is still up";
  RunFor(0.2);
  EXPECT_TRUE(form);
  EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
  consent.ShowPrivacyOptionsForm([&](const std::optional<FormError>& e) { options = e; });
  // The privacy options have no scripted delay here, so their error arrives in the next frame.
  Frames(1);
  // Both levels are checked before the double dereference: answered at all, and answered with an
  // error.
  ASSERT_TRUE(options && options->has_value());
  EXPECT_EQ((*options)->message, "no options");
}

TEST_F(ScriptedServices, TheHeadRequestAnswersAfterItsDelayOrFailsAtTheTimeOut) {
  struct Case {
    bool succeeds;
    double delay;
    double timeout;
    bool expected;
    double answeredAfter;
  };
  // In the third case the answer would take 8 s but the time-out is 3 s, so it fails at 3 s
  // although the script says succeed. The first two answer at their own delay, well inside 5 s.
  for (Case c : {Case{true, 0.5, 5.0, true, 0.5}, Case{false, 0.5, 5.0, false, 0.5}, Case{true, 8.0, 3.0, false, 3.0}}) {
    sdk::NetworkScript script;
    script.headSucceeds = c.succeeds;
    script.headSeconds = c.delay;
    // Set to unreachable even in the case where the request succeeds, which shows that neither
    // setting affects the other.
    script.reachability = sdk::network::Reachability::NotReachable;
    sdk::network::ScriptedNetwork network(script);
    std::optional<bool> answer;
    double askedAt = Now(), answeredAt = 0.0;
    network.SendHeadRequest("https://example.com", c.timeout, [&](bool ok) { answer = ok, answeredAt = Now(); });
    RunFor(c.answeredAfter + 0.1);
    ASSERT_TRUE(answer) << c.delay;
    EXPECT_EQ(*answer, c.expected) << c.delay;
    // An answer can be late by at most one frame of 1/60 s, plus a little for rounding.
    EXPECT_NEAR(answeredAt - askedAt, c.answeredAfter, 1.0 / 60.0 + 1e-6) << c.delay;
    EXPECT_EQ(network.reachability(), sdk::network::Reachability::NotReachable) << "reachability is its own switch";
  }
}

TEST_F(ScriptedServices, RemoteConfigIsReadyAtItsTimeOrNeverAndGivesRawText) {
  sdk::RemoteConfigScript script;
  script.readySeconds = 2.0;
  // Text is returned as it stands, without JSON quotes, while the object below it is returned as
  // compact JSON text.
  script.values["interstitial_delay"] = "30";
  script.values["ab_test"] = nlohmann::json{{"group", "b"}};
  auto records = std::make_shared<sdk::SdkRecords>();
  sdk::remoteconfig::ScriptedRemoteConfig config(script, records);
  EXPECT_FALSE(config.IsReady());
  EXPECT_FALSE(config.GetValue("interstitial_delay")) << "no values before it is ready";
  RunFor(2.05);
  EXPECT_TRUE(config.IsReady());
  EXPECT_EQ(config.GetValue("interstitial_delay"), "30");
  EXPECT_EQ(config.GetValue("ab_test"), R"({"group":"b"})");
  EXPECT_FALSE(config.GetValue("missing"));
  ASSERT_TRUE(records->remoteConfigReadyAt);
  // An exact comparison: the record must hold the scripted 2.0, not the 2.05 s that have passed
  // when it is read.
  EXPECT_EQ(*records->remoteConfigReadyAt, 2.0);

  sdk::RemoteConfigScript never;
  never.neverReady = true;
  auto stuckRecords = std::make_shared<sdk::SdkRecords>();
  sdk::remoteconfig::ScriptedRemoteConfig stuck(never, stuckRecords);
  RunFor(5.0);
  EXPECT_FALSE(stuck.IsReady());
  // The ready time stays empty, so a run where the values never came can be told from one where
  // they came late.
  EXPECT_FALSE(stuckRecords->remoteConfigReadyAt);
}

TEST_F(ScriptedServices, ActivationInitialisesLateOrNeverAndRefusesAnEarlyActivation) {
  sdk::ActivationScript slow;
  slow.initSeconds = 3.0;
  auto records = std::make_shared<sdk::SdkRecords>();
  sdk::activation::ScriptedAppActivation activation(slow, records);
  bool initialised = false;
  activation.Init([&] { initialised = true; });
  // Comes before the 3 s initialisation is over. It is refused, neither kept for later nor
  // counted, and the state stays "initialising".
  activation.ActivateApp();
  EXPECT_EQ(records->activationState, "initialising");
  RunFor(3.05);
  EXPECT_TRUE(initialised);
  activation.ActivateApp();
  EXPECT_EQ(activation.activations(), 1) << "the early one was refused";
  EXPECT_EQ(records->activationState, "activated");
  auto lines = sdk_test::ReadJsonLines(activation.file().path());
  // Four lines: Init, the refused activation, Initialized, the accepted activation. The refused
  // call is written too, with accepted set to false.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["call"], "Init");
  EXPECT_EQ(lines[1]["call"], "ActivateApp");
  EXPECT_EQ(lines[1]["accepted"], false);
  EXPECT_EQ(lines[2]["call"], "Initialized");
  EXPECT_EQ(lines[3]["accepted"], true);

  sdk::ActivationScript never;
  never.neverInitializes = true;
  sdk::activation::ScriptedAppActivation stuck(never);
  bool answered = false;
  stuck.Init([&] { answered = true; });
  // Far longer than the 3 s used above, to show that neither the callback nor the state ever
  // comes.
  RunFor(10.0);
  EXPECT_FALSE(answered);
  EXPECT_FALSE(stuck.IsInitialized());
}

TEST_F(ScriptedServices, CloudServicesInitialiseOrFailWithTheirText) {
  // Both outcomes take the same path and the same 1 s; only the final state and the failure text
  // differ.
  for (bool fails : {false, true}) {
    sdk::CloudScript script;
    script.initializeSeconds = 1.0;
    script.fails = fails;
    sdk::cloud::ScriptedCloudServices cloud(script);
    cloud.Initialize("production");
    EXPECT_EQ(cloud.state(), sdk::cloud::ServicesState::Initializing);
    RunFor(1.05);
    EXPECT_EQ(cloud.state(), fails ? sdk::cloud::ServicesState::Failed : sdk::cloud::ServicesState::Initialized);
    // The text is present exactly when initialisation failed.
    EXPECT_EQ(cloud.failureText().empty(), !fails);
  }
}

TEST_F(ScriptedServices, AnalyticsWriteOneTypedLinePerCallInOrder) {
  sdk::analytics::RecordingGameAnalytics analytics;
  analytics.Activate();
  // Each value has an exact C++ type, because the type is written beside the value: string,
  // integer, double and boolean in this order.
  analytics.ReportEvent("level_finish", {{"result", std::string("win")},
                                         {"level_number", 3LL},
                                         {"seconds", 12.5},
                                         {"first_try", true}});
  analytics.Flush();
  auto lines = sdk_test::ReadJsonLines(analytics.file().path());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["call"], "Activate");
  EXPECT_EQ(lines[1]["event"], "level_finish");
  const auto& parameters = lines[1]["parameters"];
  // Parameters are written as a list of name, type and value, so their order is kept and they can
  // be read by index.
  ASSERT_EQ(parameters.size(), 4u);
  const char* names[] = {"result", "level_number", "seconds", "first_try"};
  const char* types[] = {"string", "integer", "double", "boolean"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(parameters[i]["name"], names[i]);
    EXPECT_EQ(parameters[i]["type"], types[i]);
  }
  // The 3 must stay a whole number in the file and not turn into 3.0.
  EXPECT_TRUE(parameters[1]["value"].is_number_integer());
  EXPECT_EQ(parameters[2]["value"], 12.5);
  EXPECT_EQ(lines[2]["flush"], true);
  // Activate and Flush write lines as well, but only reported events are counted here.
  EXPECT_EQ(analytics.events().size(), 1u);
}

TEST_F(ScriptedServices, RevenueAndAttributionWriteTheirOwnFiles) {
  sdk::firebase::RecordingFirebaseAnalytics firebase;
  sdk::attribution::RecordingAttribution attribution;
  // The negative value must reach the file unchanged and still typed as a double.
  firebase.LogEvent("purchase", {{"adUnitIdentifier", std::string("inter-1")}, {"value", -0.5}});
  attribution.Start();
  attribution.SendEvent("af_level", {{"level", "4"}});
  attribution.LogAdRevenue({"ScriptedNetwork", "applovinmax", 0.02, "USD", {{"placement", "level_start"}}});
  // Checked before reading, because a shared file would mix the lines and make the counts below
  // meaningless.
  ASSERT_NE(firebase.file().path(), attribution.file().path());
  auto revenue = sdk_test::ReadJsonLines(firebase.file().path());
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0]["parameters"][1]["value"], -0.5);
  EXPECT_EQ(revenue[0]["parameters"][1]["type"], "double");
  auto lines = sdk_test::ReadJsonLines(attribution.file().path());
  ASSERT_EQ(lines.size(), 3u);
  // Attribution parameters are texts, so the level is compared with "4" and not with the number.
  EXPECT_EQ(lines[1]["parameters"][0]["value"], "4");
  const auto& record = lines[2]["parameters"];
  // The four fixed fields come first and the extra parameters after them, 4 + 1 = 5, which puts
  // revenue at index 2 and placement at index 4.
  ASSERT_EQ(record.size(), 5u);
  EXPECT_EQ(record[2]["name"], "revenue");
  EXPECT_EQ(record[2]["value"], 0.02);
  EXPECT_EQ(record[4]["name"], "placement");
}

TEST_F(ScriptedServices, LinesAppendToWhatAnEarlierRunLeftAndStayWhole) {
  sdk::analytics::RecordingGameAnalytics first;
  first.ReportEvent("a", {});
  {
    // A torn line from a run that died mid-write stays the last thing before the new lines, never merged.
    std::ofstream torn(first.file().path(), std::ios::app);
    // The text has no line end, so the next writer has to begin a new line itself. The enclosing
    // block closes the stream, which gets the text into the file before the second recorder opens
    // it.
    torn << "{\"t\":1,\"call\":\"Rep";
  }
  // Opens the file the first one wrote to, as a later run would, and must add to it without
  // emptying it.
  sdk::analytics::RecordingGameAnalytics second;
  // The value holds a line break and a quote; both must be escaped, or the event would spread over
  // two lines.
  second.ReportEvent("b", {{"name", std::string("x\ny\"z")}});
  std::ifstream in(first.file().path());
  std::vector<std::string> raw;
  for (std::string line; std::getline(in, line);) raw.push_back(line);
  // The first event, the torn piece and the second event. The torn line is not parsed, since it is
  // not valid JSON.
  ASSERT_EQ(raw.size(), 3u);
  auto last = nlohmann::json::parse(raw[2]);
  EXPECT_EQ(last["parameters"][0]["value"], "x\ny\"z");
}

TEST_F(ScriptedServices, TheBundleSharesOneRecordForTheRunSummary) {
  sdk::SdkScript script;
  script.consent.statusAfterRequest = ConsentStatus::Required;
  // All services in the bundle write to the one `records` object, which is what lets a single
  // summary cover consent, activation and configuration.
  sdk::Services services = sdk::MakeScriptedServices(script);
  ASSERT_TRUE(services.records);
  services.consent->RequestConsentInfoUpdate({}, nullptr);
  // The form is required only once the request has been answered, so this frame must run before
  // the form is asked for.
  Frames(1);
  services.consent->LoadAndShowConsentFormIfRequired(nullptr);
  services.activation->Init(nullptr);
  services.remoteConfig->IsReady();
  // Lets the form and the activation answer; without it the summary would not yet say
  // "initialised".
  Frames(1);
  nlohmann::ordered_json summary = services.records->Summary();
  // The calls are listed although both were made without a callback, and the default request shows
  // its age tag as false.
  EXPECT_EQ(summary["consentCalls"], nlohmann::ordered_json::array({"RequestConsentInfoUpdate(tagForUnderAgeOfConsent=false)",
                                                                   "LoadAndShowConsentFormIfRequired"}));
  EXPECT_EQ(summary["activation"], "initialised");
  EXPECT_TRUE(summary["remoteConfigReadyAt"].is_number());
  EXPECT_EQ(summary["adsShown"].size(), 0u);
  EXPECT_EQ(services.consent->status(), ConsentStatus::Obtained);
}

}  // namespace
