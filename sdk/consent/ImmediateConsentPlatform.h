#pragma once
// A consent platform that answers at once with a fixed status (obtained, unless told otherwise).
#include "sdk/consent/IConsentPlatform.h"

namespace sdk::consent {

class ImmediateConsentPlatform final : public IConsentPlatform {
 public:
  explicit ImmediateConsentPlatform(ConsentStatus answer = ConsentStatus::Obtained) : answer_(answer) {}
  ConsentStatus status() const override { return status_; }
  void RequestConsentInfoUpdate(const RequestParameters&, FormCallback done) override {
    status_ = answer_;
    if (done) done(std::nullopt);
  }
  void LoadAndShowConsentFormIfRequired(FormCallback done) override {
    if (done) done(std::nullopt);
  }
  void ShowPrivacyOptionsForm(FormCallback done) override {
    if (done) done(std::nullopt);
  }

 private:
  ConsentStatus answer_;
  ConsentStatus status_ = ConsentStatus::Unknown;
};

}  // namespace sdk::consent
