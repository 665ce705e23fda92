/*
 * Plays consent answers from a script through one queue. Where a call changes the status, it
 * queues that change first and the caller's callback second with the same delay, so the callback
 * should already see the new status.
 */
#include "sdk/consent/ScriptedConsentPlatform.h"

#include "engine/core/Log.h"

namespace sdk::consent {

// The starting status is read from the member script_, since the parameter has been moved from by
// then; script_ must stay declared before status_.
ScriptedConsentPlatform::ScriptedConsentPlatform(ConsentScript script, std::shared_ptr<SdkRecords> records)
    : script_(std::move(script)),
      records_(records ? std::move(records) : std::make_shared<SdkRecords>()),
      status_(script_.statusBefore) {}

// Keeps a copy of the error but only the pointer `what`, which must therefore outlive the wait;
// the callers pass string literals.
void ScriptedConsentPlatform::Answer(double seconds, FormCallback done, const ScriptedError& error, const char* what) {
  queue_.After(seconds, [done = std::move(done), error, what] {
    if (error.happens) {
      engine::core::Log::Info(std::string("ScriptedConsentPlatform: ") + what + " failed: " + error.message);
      if (done) done(FormError{error.code, error.message});
      return;
    }
    if (done) done(std::nullopt);
  });
}

void ScriptedConsentPlatform::RequestConsentInfoUpdate(const RequestParameters& parameters, FormCallback done) {
  records_->Record(kService, std::string("RequestConsentInfoUpdate(tagForUnderAgeOfConsent=") +
                                 (parameters.tagForUnderAgeOfConsent ? "true" : "false") + ")");
  ConsentStatus after = script_.statusAfterRequest;
  bool fails = script_.requestError.happens;
  queue_.After(script_.requestSeconds, [this, after, fails] {
    // The status changes as the answer arrives, just before the callback hears of it.
    if (!fails) status_ = after;
  });
  Answer(script_.requestSeconds, std::move(done), script_.requestError, "RequestConsentInfoUpdate");
}

void ScriptedConsentPlatform::LoadAndShowConsentFormIfRequired(FormCallback done) {
  records_->Record(kService, "LoadAndShowConsentFormIfRequired");
  if (status_ != ConsentStatus::Required) {
    Answer(0.0, std::move(done), ScriptedError{}, "LoadAndShowConsentFormIfRequired");
    return;
  }
  // With no scripted error and a form that does not show, `done` still reports success while the
  // status stays Required.
  if (script_.formError.happens || !script_.formShows) {
    Answer(script_.formSeconds, std::move(done), script_.formError, "LoadAndShowConsentFormIfRequired");
    return;
  }
  // Counted at the call, before formSeconds have passed.
  ++formsShown_;
  ConsentStatus after = script_.statusAfterForm;
  queue_.After(script_.formSeconds, [this, after] { status_ = after; });
  Answer(script_.formSeconds, std::move(done), ScriptedError{}, "LoadAndShowConsentFormIfRequired");
}

void ScriptedConsentPlatform::ShowPrivacyOptionsForm(FormCallback done) {
  records_->Record(kService, "ShowPrivacyOptionsForm");
  Answer(script_.privacyOptionsSeconds, std::move(done), script_.privacyOptionsError, "ShowPrivacyOptionsForm");
}

}  // namespace sdk::consent
