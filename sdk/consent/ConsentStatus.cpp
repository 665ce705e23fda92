/*
 * Turns a consent status into fixed text; a value outside the four enumerators, such as 4, gives
 * "Unknown".
 */
#include "sdk/consent/IConsentPlatform.h"

namespace sdk::consent {

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

}  // namespace sdk::consent
