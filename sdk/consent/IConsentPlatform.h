#pragma once
// The consent management platform: whether its own consent form is required, the form itself and the
// privacy options form. Callbacks run on the main thread in a later frame and carry the form error,
// or nothing on success.
#include <functional>
#include <optional>
#include <string>

namespace sdk::consent {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

const char* ToString(ConsentStatus status);

struct FormError {
  int errorCode = 0;
  std::string message;
};

struct RequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

using FormCallback = std::function<void(const std::optional<FormError>& error)>;

class IConsentPlatform {
 public:
  virtual ~IConsentPlatform() = default;
  virtual ConsentStatus status() const = 0;
  // Asks the platform for the current consent information.
  virtual void RequestConsentInfoUpdate(const RequestParameters& parameters, FormCallback done) = 0;
  // Loads the consent form and shows it when the status says it is required; `done` runs when the
  // form is dismissed, or without a form when none is needed.
  virtual void LoadAndShowConsentFormIfRequired(FormCallback done) = 0;
  virtual void ShowPrivacyOptionsForm(FormCallback done) = 0;
};

}  // namespace sdk::consent
