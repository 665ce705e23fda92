#pragma once
// The consent platform as a script tells it: the status before and after the information update, the
// update's error, whether the form appears when required, its error or the status it leaves, and the
// privacy options form. Answers come in a later frame; every call is logged ("ScriptedConsentPlatform").
#include <memory>

#include "sdk/CallbackQueue.h"
#include "sdk/SdkRecords.h"
#include "sdk/SdkScript.h"
#include "sdk/consent/IConsentPlatform.h"

namespace sdk::consent {

class ScriptedConsentPlatform final : public IConsentPlatform {
 public:
  static constexpr const char* kService = "ScriptedConsentPlatform";

  explicit ScriptedConsentPlatform(ConsentScript script = {}, std::shared_ptr<SdkRecords> records = nullptr);

  ConsentStatus status() const override { return status_; }
  void RequestConsentInfoUpdate(const RequestParameters& parameters, FormCallback done) override;
  // A form only appears while the status is Required; otherwise `done` answers without one.
  void LoadAndShowConsentFormIfRequired(FormCallback done) override;
  void ShowPrivacyOptionsForm(FormCallback done) override;

  int formsShown() const { return formsShown_; }

 private:
  void Answer(double seconds, FormCallback done, const ScriptedError& error, const char* what);

  ConsentScript script_;
  std::shared_ptr<SdkRecords> records_;
  ConsentStatus status_;
  int formsShown_ = 0;
  CallbackQueue queue_;
};

}  // namespace sdk::consent
