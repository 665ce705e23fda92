#pragma once
// A consent platform that answers at once with a fixed status (obtained, unless told otherwise).
#include "sdk/consent/IConsentPlatform.h"

namespace sdk::consent {

class ImmediateConsentPlatform final : public IConsentPlatform {
 public:
  explicit ImmediateConsentPlatform(ConsentStatus answer = ConsentStatus::Obtained) : answer_(answer) {}
  void RequestConsentInfoUpdate(std::function<void(ConsentStatus)> done) override {
    status_ = answer_;
    if (done) done(status_);
  }
  ConsentStatus status() const override { return status_; }

 private:
  ConsentStatus answer_;
  ConsentStatus status_ = ConsentStatus::Unknown;
};

}  // namespace sdk::consent
