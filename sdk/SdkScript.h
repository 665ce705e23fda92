#pragma once
// What the SDK stand-ins answer, and when: one record per service, read from JSON (content/sdk/*.json,
// `hewn --sdk-script FILE`) or built in code by tests. Every field has a default, and the defaults
// together are the prompt script: every answer comes in the next frame, every ad fills, every
// initialisation succeeds. Times are seconds of real time after the call that asks (on the virtual
// clock in headless runs and tests).
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "sdk/ads/IAdMediation.h"
#include "sdk/consent/IConsentPlatform.h"
#include "sdk/firebase/IFirebase.h"
#include "sdk/network/INetwork.h"

namespace sdk {

// An error a call answers with. Written in a script it always happens: reading it sets `happens`, so
// a script names only the errors it wants.
struct ScriptedError {
  bool happens = false;
  int code = 0;
  std::string message;
  template <class V>
  void Reflect(V& v) {
    happens = true;
    v("code", code);
    v("message", message);
  }
};

// One full-screen ad unit (interstitial or rewarded): how its loads and shows go.
struct AdUnitScript {
  double loadSeconds = 0.0;  // from the load call to its answer
  int failFirstLoads = 0;    // the first N loads of the unit fail
  bool failAllLoads = false;
  int loadFailureCode = 204;  // the mediation SDK's "no fill"
  std::string loadFailureMessage = "No Fill";
  // A loaded ad goes stale after this long (0: never). It is then no longer ready and the unit
  // reports a load failure with the expiry code.
  double expireSeconds = 0.0;
  int expiredCode = -5602;
  std::string expiredMessage = "Ad expired";
  int failFirstShows = 0;  // the first N shows of a ready ad fail to display
  int displayFailureCode = -4205;
  std::string displayFailureMessage = "Ad display failed";
  std::string networkName = "ScriptedNetwork";
  double revenue = 0.01;       // paid per impression, in US dollars; negative for a correction
  double watchSeconds = 0.0;   // from displayed to hidden
  bool closedEarly = false;    // the user closes the ad before its end: no reward
  double clickSeconds = -1.0;  // a click this long after displayed (negative: no click)
  std::string rewardLabel = "coins";
  int rewardAmount = 1;

  template <class V>
  void Reflect(V& v) {
    v("loadSeconds", loadSeconds);
    v("failFirstLoads", failFirstLoads);
    v("failAllLoads", failAllLoads);
    v("loadFailureCode", loadFailureCode);
    v("loadFailureMessage", loadFailureMessage);
    v("expireSeconds", expireSeconds);
    v("expiredCode", expiredCode);
    v("expiredMessage", expiredMessage);
    v("failFirstShows", failFirstShows);
    v("displayFailureCode", displayFailureCode);
    v("displayFailureMessage", displayFailureMessage);
    v("networkName", networkName);
    v("revenue", revenue);
    v("watchSeconds", watchSeconds);
    v("closedEarly", closedEarly);
    v("clickSeconds", clickSeconds);
    v("rewardLabel", rewardLabel);
    v("rewardAmount", rewardAmount);
  }
};

struct BannerScript {
  double loadSeconds = 0.0;
  bool fails = false;
  int failureCode = 204;
  std::string failureMessage = "No Fill";
  std::string networkName = "ScriptedNetwork";
  double revenue = 0.001;      // paid when the loaded banner is first shown
  double clickSeconds = -1.0;  // a click this long after it is shown (negative: none)

  template <class V>
  void Reflect(V& v) {
    v("loadSeconds", loadSeconds);
    v("fails", fails);
    v("failureCode", failureCode);
    v("failureMessage", failureMessage);
    v("networkName", networkName);
    v("revenue", revenue);
    v("clickSeconds", clickSeconds);
  }
};

// A callback the SDK sends on its own for a unit id, `seconds` after initialisation: a unit the game
// does not know, or one it never loaded.
struct StrayAdCallback {
  double seconds = 0.0;
  std::string format = "INTER";  // "INTER", "REWARDED" or "BANNER": whose callbacks it goes to
  std::string callback = "loaded";  // loaded, loadFailed, displayed, displayFailed, clicked, hidden,
                                    // revenuePaid or rewardReceived
  std::string unit = "unknown-unit";

  template <class V>
  void Reflect(V& v) {
    v("seconds", seconds);
    v("format", format);
    v("callback", callback);
    v("unit", unit);
  }
};

struct AdsScript {
  double initializeSeconds = 0.0;
  bool initializeSucceeds = true;
  std::string countryCode = "US";
  ads::ConsentDialogState consentDialogState = ads::ConsentDialogState::DoesNotApply;
  // Units by id; a unit not listed follows `otherUnits`, or, with `acceptUnknownUnits` false, is
  // unknown to the SDK: its loads fail with `unknownUnitError` and it is never ready.
  std::map<std::string, AdUnitScript> units;
  AdUnitScript otherUnits;
  bool acceptUnknownUnits = true;
  ScriptedError unknownUnitError{true, -5603, "Unknown ad unit id"};
  BannerScript banner;
  std::vector<StrayAdCallback> strayCallbacks;

  template <class V>
  void Reflect(V& v) {
    v("initializeSeconds", initializeSeconds);
    v("initializeSucceeds", initializeSucceeds);
    v("countryCode", countryCode);
    v("consentDialogState", consentDialogState);
    v("units", units);
    v("otherUnits", otherUnits);
    v("acceptUnknownUnits", acceptUnknownUnits);
    v("unknownUnitError", unknownUnitError);
    v("banner", banner);
    v("strayCallbacks", strayCallbacks);
  }
};

struct ConsentScript {
  consent::ConsentStatus statusBefore = consent::ConsentStatus::Unknown;
  double requestSeconds = 0.0;
  ScriptedError requestError;  // the update fails and the status stays as it was
  consent::ConsentStatus statusAfterRequest = consent::ConsentStatus::Obtained;
  double formSeconds = 0.0;  // from the call to the form's answer (load, show and the user's choice)
  bool formShows = true;     // whether a required form appears; when it does not, nothing changes
  ScriptedError formError;   // the form fails to load or show; the status stays
  consent::ConsentStatus statusAfterForm = consent::ConsentStatus::Obtained;
  double privacyOptionsSeconds = 0.0;
  ScriptedError privacyOptionsError;

  template <class V>
  void Reflect(V& v) {
    v("statusBefore", statusBefore);
    v("requestSeconds", requestSeconds);
    v("requestError", requestError);
    v("statusAfterRequest", statusAfterRequest);
    v("formSeconds", formSeconds);
    v("formShows", formShows);
    v("formError", formError);
    v("statusAfterForm", statusAfterForm);
    v("privacyOptionsSeconds", privacyOptionsSeconds);
    v("privacyOptionsError", privacyOptionsError);
  }
};

struct NetworkScript {
  network::Reachability reachability = network::Reachability::ReachableViaLocalAreaNetwork;
  bool headSucceeds = true;
  double headSeconds = 0.0;  // longer than the request's time-out: failure at the time-out

  template <class V>
  void Reflect(V& v) {
    v("reachability", reachability);
    v("headSucceeds", headSucceeds);
    v("headSeconds", headSeconds);
  }
};

struct RemoteConfigScript {
  double readySeconds = 0.0;  // after start-up (real time since the start of the run)
  bool neverReady = false;
  // Values by key: a string is the raw text, anything else its JSON text.
  std::map<std::string, engine::content::Json> values;
  // A JSON object file of more values (relative to the script's folder); `values` wins.
  std::string valuesFile;

  template <class V>
  void Reflect(V& v) {
    v("readySeconds", readySeconds);
    v("neverReady", neverReady);
    v("values", values);
    v("valuesFile", valuesFile);
  }
};

struct ActivationScript {
  double initSeconds = 0.0;
  bool neverInitializes = false;

  template <class V>
  void Reflect(V& v) {
    v("initSeconds", initSeconds);
    v("neverInitializes", neverInitializes);
  }
};

struct CloudScript {
  double initializeSeconds = 0.0;
  bool fails = false;
  std::string failureText = "Cloud services could not be reached";

  template <class V>
  void Reflect(V& v) {
    v("initializeSeconds", initializeSeconds);
    v("fails", fails);
    v("failureText", failureText);
  }
};

struct FirebaseScript {
  firebase::DependencyStatus dependencyStatus = firebase::DependencyStatus::Available;

  template <class V>
  void Reflect(V& v) {
    v("dependencyStatus", dependencyStatus);
  }
};

struct SdkScript {
  std::string description;
  AdsScript ads;
  ConsentScript consent;
  NetworkScript network;
  RemoteConfigScript remoteConfig;
  ActivationScript activation;
  CloudScript cloud;
  FirebaseScript firebase;

  template <class V>
  void Reflect(V& v) {
    v("description", description);
    v("ads", ads);
    v("consent", consent);
    v("network", network);
    v("remoteConfig", remoteConfig);
    v("activation", activation);
    v("cloud", cloud);
    v("firebase", firebase);
  }

  // Reads a script file. False with the problems (file and JSON path) when the file is missing, not
  // JSON, or any field is wrong; `script` is then left at the defaults. Remote values of
  // `remoteConfig.valuesFile` are merged into `remoteConfig.values`.
  static bool LoadFile(const std::string& file, SdkScript& script, engine::content::ContentErrors& errors);
  static bool LoadJson(const engine::content::Json& json, const std::string& file, SdkScript& script,
                       engine::content::ContentErrors& errors);
};

}  // namespace sdk

namespace engine::content {

template <>
struct EnumNames<sdk::ads::ConsentDialogState> {
  static constexpr std::array names{
      std::pair{"Unknown", sdk::ads::ConsentDialogState::Unknown},
      std::pair{"Applies", sdk::ads::ConsentDialogState::Applies},
      std::pair{"DoesNotApply", sdk::ads::ConsentDialogState::DoesNotApply}};
};

template <>
struct EnumNames<sdk::consent::ConsentStatus> {
  static constexpr std::array names{std::pair{"Unknown", sdk::consent::ConsentStatus::Unknown},
                                    std::pair{"NotRequired", sdk::consent::ConsentStatus::NotRequired},
                                    std::pair{"Required", sdk::consent::ConsentStatus::Required},
                                    std::pair{"Obtained", sdk::consent::ConsentStatus::Obtained}};
};

template <>
struct EnumNames<sdk::network::Reachability> {
  static constexpr std::array names{
      std::pair{"NotReachable", sdk::network::Reachability::NotReachable},
      std::pair{"ReachableViaCarrierDataNetwork", sdk::network::Reachability::ReachableViaCarrierDataNetwork},
      std::pair{"ReachableViaLocalAreaNetwork", sdk::network::Reachability::ReachableViaLocalAreaNetwork}};
};

template <>
struct EnumNames<sdk::firebase::DependencyStatus> {
  static constexpr std::array names{
      std::pair{"Available", sdk::firebase::DependencyStatus::Available},
      std::pair{"UnavailableDisabled", sdk::firebase::DependencyStatus::UnavailableDisabled},
      std::pair{"UnavailableMissing", sdk::firebase::DependencyStatus::UnavailableMissing},
      std::pair{"UnavailableOther", sdk::firebase::DependencyStatus::UnavailableOther}};
};

}  // namespace engine::content
