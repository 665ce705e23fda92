#pragma once
// The privacy consent platform: whether the user has answered the consent notice, and the answer.
#include <functional>

namespace sdk::consent {

enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3, Denied = 4 };

class IConsentPlatform {
 public:
  virtual ~IConsentPlatform() = default;
  // Asks for the current status; `done` runs on the main thread, possibly at once.
  virtual void RequestConsentInfoUpdate(std::function<void(ConsentStatus)> done) = 0;
  virtual ConsentStatus status() const = 0;
};

}  // namespace sdk::consent
